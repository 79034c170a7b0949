/*
 * Presents a document's editor blocks as rows for QML. sync() compares the held copy with a new
 * block list by id and reports only the differences, so that delegates survive edits. Block
 * content is read from the held copy, while selection, dragging, hints and drop marks are asked of
 * the RowState callbacks at each read; refreshRowState() tells the views to ask again. Blocks
 * nested in columns have no rows of their own and travel as maps built by dataOf().
 */
#include "block_list_model.h"

#include <QColor>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace orvane {
namespace {

// Gives #aarrggbb with the opacity first, so 0x80FF0000 becomes "#80ff0000". No colour gives an
// empty string, which a view can tell from a real one.
QString colorName(const std::optional<quint32>& color)
{
    return color ? QColor::fromRgba(*color).name(QColor::HexArgb) : QString();
}

// What a kind's view shows of its block besides the id and the kind.
struct BlockFields {
    QVariantMap& out;

    void operator()(const TextBlock& b) const
    {
        out.insert(QStringLiteral("text"), b.text);
        out.insert(QStringLiteral("textType"), static_cast<int>(b.type));
        out.insert(QStringLiteral("checked"), b.checked);
        out.insert(QStringLiteral("wrapsAnywhere"), BlockListModel::wrapsAnywhere(b.text));
    }
    void operator()(const CalloutBlock& b) const
    {
        // A string_view need not end in a zero byte, so its length is passed along.
        const std::string_view variant = calloutVariantName(b.variant);
        out.insert(QStringLiteral("variant"),
                   QString::fromLatin1(variant.data(), static_cast<qsizetype>(variant.size())));
        out.insert(QStringLiteral("text"), b.text);
    }
    void operator()(const CodeBlock& b) const
    {
        out.insert(QStringLiteral("code"), b.code);
        out.insert(QStringLiteral("language"), b.language);
    }
    void operator()(const TableBlock& b) const
    {
        QVariantList rows;
        for (const auto& row : b.cells) {
            // Each table row becomes one entry holding a string list: a table of 2 rows and 3
            // columns gives 2 entries of 3 strings.
            rows.append(QVariant(QStringList(row.begin(), row.end())));
        }
        out.insert(QStringLiteral("cells"), rows);
        out.insert(QStringLiteral("columnCount"), b.columnCount());
    }
    void operator()(const DividerBlock&) const { }
    void operator()(const GalleryBlock& b) const
    {
        QVariantList items;
        for (const GalleryItem& item : b.items) {
            items.append(QVariantMap{{QStringLiteral("id"), item.id},
                                     {QStringLiteral("title"), item.title},
                                     {QStringLiteral("description"), item.description},
                                     {QStringLiteral("color"), colorName(item.color)}});
        }
        out.insert(QStringLiteral("items"), items);
    }
    void operator()(const KanbanBlock& b) const
    {
        QVariantList columns;
        for (const KanbanColumn& column : b.columns) {
            QVariantList cards;
            for (const KanbanCard& card : column.cards) {
                cards.append(QVariantMap{{QStringLiteral("id"), card.id},
                                         {QStringLiteral("title"), card.title},
                                         {QStringLiteral("description"), card.description}});
            }
            columns.append(QVariantMap{{QStringLiteral("id"), column.id},
                                       {QStringLiteral("title"), column.title},
                                       {QStringLiteral("cards"), cards}});
        }
        out.insert(QStringLiteral("title"), b.title);
        out.insert(QStringLiteral("columns"), columns);
    }
    // Adds nothing, so a container's map holds just its id and kind. Its columns are read through
    // ColumnsRole instead.
    void operator()(const ColumnContainerBlock&) const { }
    void operator()(const UnknownBlock& b) const
    {
        out.insert(QStringLiteral("type"), b.type);
        out.insert(QStringLiteral("stored"), b.stored);
    }
};

// Gives one map per layout column, with its blocks and its width ratio, and an empty list for
// other kinds. A container nested inside a column comes out of dataOf() without its own columns,
// so nesting is passed on one level deep.
QVariantList columnsOf(const EditorBlock& block)
{
    QVariantList columns;
    if (const auto* container = block.as<ColumnContainerBlock>()) {
        for (const LayoutColumn& column : container->columns) {
            QVariantList rows;
            for (const EditorBlock& nested : column.blocks) {
                rows.append(BlockListModel::dataOf(nested));
            }
            columns.append(QVariantMap{ { QStringLiteral("blocks"), rows },
                                        { QStringLiteral("widthRatio"), column.widthRatio } });
        }
    }
    return columns;
}

} // namespace

BlockListModel::BlockListModel(RowState rowState, QObject* parent)
    : QAbstractListModel(parent), m_rowState(std::move(rowState))
{
}

// Looks for a run of kLongestWord or more characters without a space, and stops at the first. For
// "ab cde" the run counts 1, 2, 0, 1, 2, 3, so a limit of 3 would be reached at the last letter.
// It counts UTF-16 units, so an emoji may count as two.
bool BlockListModel::wrapsAnywhere(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run >= kLongestWord) {
            return true;
        }
    }
    return false;
}

int BlockListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_blocks.size());
}

QVariantMap BlockListModel::dataOf(const EditorBlock& block)
{
    QVariantMap data{ { QStringLiteral("blockId"), block.id() }, { QStringLiteral("kind"), kindOf(block) } };
    // The visitor writes straight into `data`, adding the kind's own fields to the two set above.
    // The cast hands std::visit the variant that the block is built on.
    std::visit(BlockFields{ data }, static_cast<const EditorBlock::variant&>(block));
    return data;
}

QString BlockListModel::kindOf(const EditorBlock& block)
{
    // A name's position must equal its type's position in the variant, since index() picks it. The
    // assertion below catches a missing or extra name, but not two that are swapped.
    static const char* const kNames[] = { "text",    "callout", "code",    "table",  "divider",
                                          "gallery", "kanban",  "columns", "unknown" };
    static_assert(std::size(kNames) == std::variant_size_v<EditorBlock::variant>);
    return QString::fromLatin1(kNames[block.index()]);
}

QVariant BlockListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    const EditorBlock& block = m_blocks[static_cast<std::size_t>(row)];
    // Null for blocks other than text. The text roles then fall back to an empty string, paragraph
    // and false, so a delegate can bind them for any kind.
    const auto* text = block.as<TextBlock>();
    switch (role) {
    case BlockIdRole:
        return block.id();
    case KindRole:
        return kindOf(block);
    case TextRole:
        return text != nullptr ? text->text : QString();
    case TextTypeRole:
        return static_cast<int>(text != nullptr ? text->type : TextBlockType::paragraph);
    case CheckedRole:
        return text != nullptr && text->checked;
    case WrapsAnywhereRole:
        return text != nullptr && wrapsAnywhere(text->text);
    case ColumnsRole:
        return columnsOf(block);
    case BlockRole:
        return dataOf(block);
    case ShowsHintRole:
        return m_rowState.showsHint(row);
    case HandleVisibleRole:
        return m_rowState.handleVisible(row);
    case SelectedRole:
        return m_rowState.selected(row);
    case DraggingRole:
        return m_rowState.dragging(row);
    case EdgeTargetsRole:
        return m_rowState.edgeTargets(row);
    case DropTargetRole:
        return m_rowState.dropTarget(row);
    default:
        return {};
    }
}

// Names such as text, textType, checked and wrapsAnywhere match the keys of dataOf(), so a row and
// a nested block can be read alike. Renaming one means changing both places.
QHash<int, QByteArray> BlockListModel::roleNames() const
{
    return {
        { BlockIdRole, "blockId" },
        { KindRole, "kind" },
        { TextRole, "text" },
        { TextTypeRole, "textType" },
        { CheckedRole, "checked" },
        { ColumnsRole, "columns" },
        { BlockRole, "block" },
        { ShowsHintRole, "showsHint" },
        { HandleVisibleRole, "handleVisible" },
        { SelectedRole, "selected" },
        { DraggingRole, "dragging" },
        { EdgeTargetsRole, "edgeTargets" },
        { DropTargetRole, "dropTarget" },
        { WrapsAnywhereRole, "wrapsAnywhere" },
    };
}

int BlockListModel::indexOf(const QString& blockId) const
{
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks[i].id() == blockId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// After step i, rows 0 to i equal the first i + 1 new blocks, provided ids are unique. From [A, B,
// C] to [C, A, D]: B is removed, C moves from row 1 to row 0, A stays, and D is inserted at row 2.
void BlockListModel::sync(const std::vector<EditorBlock>& blocks)
{
    QSet<QString> wanted;
    for (const EditorBlock& block : blocks) {
        wanted.insert(block.id());
    }
    // Bottom up, so that an erased row does not shift those still to be checked.
    for (int i = rowCount() - 1; i >= 0; --i) {
        if (!wanted.contains(m_blocks[static_cast<std::size_t>(i)].id())) {
            beginRemoveRows({}, i, i);
            m_blocks.erase(m_blocks.begin() + i);
            endRemoveRows();
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const int row = static_cast<int>(i);
        const int found = indexOf(blocks[i].id());
        if (found < 0) {
            beginInsertRows({}, row, row);
            m_blocks.insert(m_blocks.begin() + row, blocks[i]);
            endInsertRows();
            continue;
        }
        if (found != row) {
            // Rows before i are in place already, so the row comes from below.
            beginMoveRows({}, found, found, {}, row);
            // Taken out before the erase, which would destroy it. Since found is greater than row,
            // the erase leaves the insert position unchanged.
            EditorBlock moved = std::move(m_blocks[static_cast<std::size_t>(found)]);
            m_blocks.erase(m_blocks.begin() + found);
            m_blocks.insert(m_blocks.begin() + row, std::move(moved));
            endMoveRows();
        }
        // Equal blocks send no signal, so their delegates are not disturbed. A block may keep its
        // id and change its kind, hence KindRole below; the id itself is the same by now.
        if (!(m_blocks[i] == blocks[i])) {
            m_blocks[i] = blocks[i];
            const QModelIndex changed = index(row);
            emit dataChanged(changed, changed, { KindRole, TextRole, TextTypeRole, CheckedRole, ColumnsRole, BlockRole, WrapsAnywhereRole });
        }
    }
}

// Row state lives outside the model and sync() does not announce it, so this must be called after
// the selection, drag or hint state changes. It names only those roles, which spares the views
// from reading block content again.
void BlockListModel::refreshRowState()
{
    // With no rows, index(0) and index(-1) would both be invalid.
    if (m_blocks.empty()) {
        return;
    }
    emit dataChanged(index(0), index(rowCount() - 1),
                     { ShowsHintRole, HandleVisibleRole, SelectedRole, DraggingRole, EdgeTargetsRole, DropTargetRole });
}

} // namespace orvane
