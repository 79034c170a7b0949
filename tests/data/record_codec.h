#pragma once

#include "core/data/record_adapters.h"
#include "lodex/adapters/builtin_adapters.h"
#include "lodex/format/binary_reader_impl.h"
#include "lodex/format/binary_writer_impl.h"
#include "lodex/registry/type_registry_impl.h"

#include <memory>

namespace orvane::test {

// A registry with the built-in and the seven record adapters, and the
// encoder and decoder over it.
class RecordCodec {
public:
    RecordCodec()
    {
        lodex::registerBuiltinAdapters(m_registry);
        registerRecordAdapters(m_registry);
    }

    template <typename Record>
    QByteArray encode(const std::shared_ptr<Record>& record) const
    {
        lodex::BinaryWriterImpl writer(&m_registry);
        writer.write(lodex::Value::object(record));
        return writer.toBytes();
    }

    template <typename Record>
    QByteArray frame(const QString& key, const std::shared_ptr<Record>& record) const
    {
        lodex::BinaryWriterImpl writer(&m_registry);
        writer.writeFrame(lodex::Frame(lodex::Key(key), lodex::Value::object(record)));
        return writer.toBytes();
    }

    // Throws what the adapter throws for a record it cannot read.
    template <typename Record>
    std::shared_ptr<Record> decode(const QByteArray& bytes) const
    {
        lodex::BinaryReaderImpl reader(bytes, &m_registry);
        const lodex::Value value = reader.read();
        const auto* record = value.objectIf<std::shared_ptr<Record>>();
        return record ? *record : nullptr;
    }

    const lodex::TypeRegistryImpl& registry() const { return m_registry; }

private:
    lodex::TypeRegistryImpl m_registry;
};

} // namespace orvane::test
