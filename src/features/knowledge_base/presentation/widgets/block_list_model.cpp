#include "block_list_model.h"

#include <QSet>
#include <QVariantList>
#include <QVariantMap>

namespace orvane {
namespace {

QVariantMap nestedRow(const EditorBlock& block)
{
    QVariantMap row{ { QStringLiteral("blockId"), block.id() }, { QStringLiteral("kind"), BlockListModel::kindOf(block) } };
    if (const auto* text = block.as<TextBlock>()) {
        row.insert(QStringLiteral("text"), text->text);
        row.insert(QStringLiteral("textType"), static_cast<int>(text->type));
        row.insert(QStringLiteral("checked"), text->checked);
        row.insert(QStringLiteral("wrapsAnywhere"), BlockListModel::wrapsAnywhere(text->text));
    }
    return row;
}

QVariantList columnsOf(const EditorBlock& block)
{
    QVariantList columns;
    if (const auto* container = block.as<ColumnContainerBlock>()) {
        for (const LayoutColumn& column : container->columns) {
            QVariantList rows;
            for (const EditorBlock& nested : column.blocks) {
                rows.append(nestedRow(nested));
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

QString BlockListModel::kindOf(const EditorBlock& block)
{
    static const char* const kNames[] = { "text", "callout", "code", "table", "divider", "gallery", "kanban", "columns" };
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

QHash<int, QByteArray> BlockListModel::roleNames() const
{
    return {
        { BlockIdRole, "blockId" },
        { KindRole, "kind" },
        { TextRole, "text" },
        { TextTypeRole, "textType" },
        { CheckedRole, "checked" },
        { ColumnsRole, "columns" },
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

void BlockListModel::sync(const std::vector<EditorBlock>& blocks)
{
    QSet<QString> wanted;
    for (const EditorBlock& block : blocks) {
        wanted.insert(block.id());
    }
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
            EditorBlock moved = std::move(m_blocks[static_cast<std::size_t>(found)]);
            m_blocks.erase(m_blocks.begin() + found);
            m_blocks.insert(m_blocks.begin() + row, std::move(moved));
            endMoveRows();
        }
        if (!(m_blocks[i] == blocks[i])) {
            m_blocks[i] = blocks[i];
            const QModelIndex changed = index(row);
            emit dataChanged(changed, changed, { KindRole, TextRole, TextTypeRole, CheckedRole, ColumnsRole, WrapsAnywhereRole });
        }
    }
}

void BlockListModel::refreshRowState()
{
    if (m_blocks.empty()) {
        return;
    }
    emit dataChanged(index(0), index(rowCount() - 1),
                     { ShowsHintRole, HandleVisibleRole, SelectedRole, DraggingRole, EdgeTargetsRole, DropTargetRole });
}

} // namespace orvane
