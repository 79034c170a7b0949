// Reads arbitrary bytes as a knowledge item's stored content. Reading never
// throws or crashes, and whatever it reads is written in a form that reads
// back as a block document and writes again to the same text.
#include "features/knowledge_base/domain/blocks/block_serializer.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int next = 0;
    const orvane::BlockIdSource ids = [&next] { return QString::number(++next); };
    const QString content = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const orvane::BlockReading first = orvane::BlockSerializer::read(content, ids);
    const QString written = orvane::BlockSerializer::serialize(first.document);
    const orvane::BlockReading second = orvane::BlockSerializer::read(written, ids);
    if (second.how != orvane::ContentReading::blockDocument
        || orvane::BlockSerializer::serialize(second.document) != written) {
        std::abort();
    }
    return 0;
}
