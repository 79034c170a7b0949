/*
 * Builds, copies and inspects the values of the block document. The factories take their ids from
 * the newId source, one call for each block or column they create, and return plain values that
 * the caller places in a document. Blocks of different kinds are reached through std::visit, and
 * nested ones by recursion through the columns of a container.
 */
#include "features/knowledge_base/domain/blocks/editor_block_model.h"

#include <algorithm>
#include <utility>

namespace orvane {

TextBlock TextBlock::copyWith(const Changes& changes) const
{
    TextBlock copy = *this;
    // An absent change differs from an empty one: a given empty string clears the text, while no
    // value keeps it.
    copy.text = changes.text.value_or(text);
    copy.type = changes.type.value_or(type);
    copy.checked = changes.checked.value_or(checked);
    return copy;
}

int TableBlock::columnCount() const
{
    // Only the first row counts: rows of 3 and 1 cells give 3, and a table without rows gives 0.
    return cells.empty() ? 0 : static_cast<int>(cells.front().size());
}

TableBlock TableBlock::empty(const BlockIdSource& newId)
{
    return TableBlock{newId(), {{QString(), QString()}, {QString(), QString()}}};
}

GalleryBlock GalleryBlock::empty(const BlockIdSource& newId)
{
    return GalleryBlock{newId(), {}};
}

KanbanBlock KanbanBlock::empty(const BlockIdSource& newId)
{
    KanbanBlock board;
    board.id = newId();
    // The board takes four ids in all: its own first, then one for each column from left to right.
    for (const char* title : {"К выполнению", "В процессе", "Готово"}) {
        board.columns.push_back(KanbanColumn{newId(), QString::fromUtf8(title), {}});
    }
    return board;
}

ColumnContainerBlock ColumnContainerBlock::fromTwoBlocks(const EditorBlock& first, const EditorBlock& second,
                                                         const BlockIdSource& newId)
{
    ColumnContainerBlock container;
    container.id = newId();
    // The blocks are copied with the ids they have; only the container and its two columns get new
    // ones.
    container.columns.push_back(LayoutColumn{newId(), {first}, 1.0});
    container.columns.push_back(LayoutColumn{newId(), {second}, 1.0});
    return container;
}

const QString& EditorBlock::id() const
{
    // Every kind in the variant needs an id member of type QString, or this visit does not
    // compile.
    return std::visit([](const auto& block) -> const QString& { return block.id; }, *this);
}

void EditorBlock::setId(QString id)
{
    std::visit([&id](auto& block) { block.id = std::move(id); }, *this);
}

EditorDocument EditorDocument::copyWith(std::vector<EditorBlock> newBlocks) const
{
    return EditorDocument{version, std::move(newBlocks)};
}

EditorBlock blockForInsert(InsertBlockType type, const BlockIdSource& newId)
{
    switch (type) {
    case InsertBlockType::table:
        return TableBlock::empty(newId);
    case InsertBlockType::calloutInfo:
        return CalloutBlock{newId(), CalloutVariant::info, {}};
    case InsertBlockType::calloutWarning:
        return CalloutBlock{newId(), CalloutVariant::warning, {}};
    case InsertBlockType::calloutSuccess:
        return CalloutBlock{newId(), CalloutVariant::success, {}};
    case InsertBlockType::calloutError:
        return CalloutBlock{newId(), CalloutVariant::error, {}};
    case InsertBlockType::code:
        return CodeBlock{newId(), {}, {}};
    case InsertBlockType::divider:
        return DividerBlock{newId()};
    case InsertBlockType::gallery:
        return GalleryBlock::empty(newId);
    case InsertBlockType::kanban:
        return KanbanBlock::empty(newId);
    }
    // Reached only by a value outside the enumeration, since every enumerator returns above.
    return DividerBlock{newId()};
}

TextBlock emptyParagraph(const BlockIdSource& newId)
{
    return TextBlock{newId(), {}, TextBlockType::paragraph, false};
}

int containerDepth(const EditorBlock& block)
{
    const auto* container = block.as<ColumnContainerBlock>();
    if (container == nullptr) {
        return 0;
    }
    // Starts at 0, so a container with no columns or only empty ones has depth 1. If one of its
    // columns holds a container of plain text blocks, the inner call returns 1 and the outer one
    // 2.
    int deepest = 0;
    for (const LayoutColumn& column : container->columns) {
        for (const EditorBlock& nested : column.blocks) {
            deepest = std::max(deepest, containerDepth(nested));
        }
    }
    return deepest + 1;
}

} // namespace orvane
