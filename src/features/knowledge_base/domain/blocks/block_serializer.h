#pragma once

#include "features/knowledge_base/domain/blocks/block_id_generator.h"
#include "features/knowledge_base/domain/blocks/editor_block_model.h"

#include <QString>

namespace orvane {

// How stored content was read.
enum class ContentReading {
    blockDocument, // the JSON block document, read whole
    olderText, // plain text with inline table markers
    // Well-formed JSON that is not a block document: read as older text, so
    // the user sees the stored text, but it must not be written back unread.
    wrongShape,
    // A block document nested deeper than the reader goes: the containers
    // below the bound (and table cells nested too deeply to keep) were left
    // out, so writing it back would lose them.
    tooDeep,
};

struct BlockReading {
    EditorDocument document{};
    ContentReading how = ContentReading::blockDocument;

    // Whether writing the document back keeps everything the content held.
    bool isFaithful() const { return how == ContentReading::blockDocument || how == ContentReading::olderText; }
};

// The one reader and writer of a knowledge item's stored content: compact
// JSON {"version","blocks"} with a fixed key order, and, on reading only, the
// older plain text with inline table markers. Neither direction throws.
class BlockSerializer {
public:
    // Containers nested deeper than this are left out on reading, so that a
    // hostile or damaged document cannot exhaust the stack.
    static constexpr int kMaxContainerDepth = 32;

    static QString serialize(const EditorDocument& document);

    static EditorDocument deserialize(const QString& content, const BlockIdSource& newId);
    static BlockReading read(const QString& content, const BlockIdSource& newId);
};

} // namespace orvane
