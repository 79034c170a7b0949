/*
 * Serves a flat list of row data to QML views by role and takes in whole new lists without a model
 * reset. The owner hands a full list to setRows, which turns the difference into row removals,
 * insertions and dataChanged ranges. Views then read single values back through data, under the
 * names given by roleNames.
 */
#include "desktop_list_rows_model.h"

#include "core/utils/list_rows_change.h"

namespace orvane {

int DesktopListRowsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant DesktopListRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const auto& row = m_rows.at(index.row());
    switch (role) {
    case ActivityIdRole:
        return row.activityId;
    case TitleRole:
        return row.title;
    case TimeTextRole:
        return row.timeText;
    case CustomColorRole:
        return row.customColor;
    case TypeColorRoleRole:
        return row.typeColorRole;
    case IconNameRole:
        return row.iconName;
    case HasIconNameRole:
        return row.hasIconName;
    case DoneRole:
        return row.done;
    case InProgressRole:
        return row.inProgress;
    case TagsTextRole:
        return row.tagsText;
    case KnowledgeTextRole:
        return row.knowledgeText;
    case PanelRole:
        return QVariant::fromValue(m_panel);
    case GroupRole:
        return row.group;
    case IndexInGroupRole:
        return row.indexInGroup;
    default:
        // Roles outside the enum, Qt::DisplayRole among them, give an empty QVariant.
        return {};
    }
}

QHash<int, QByteArray> DesktopListRowsModel::roleNames() const
{
    // A role needs both an entry here and a case in data: without the entry a delegate can't name
    // it, without the case it reads as undefined.
    return {
        {ActivityIdRole, "activityId"},
        {TitleRole, "title"},
        {TimeTextRole, "timeText"},
        {CustomColorRole, "customColor"},
        {TypeColorRoleRole, "typeColorRole"},
        {IconNameRole, "iconName"},
        {HasIconNameRole, "hasIconName"},
        {DoneRole, "done"},
        {InProgressRole, "inProgress"},
        {TagsTextRole, "tagsText"},
        {KnowledgeTextRole, "knowledgeText"},
        {PanelRole, "panel"},
        {GroupRole, "group"},
        {IndexInGroupRole, "indexInGroup"},
    };
}

void DesktopListRowsModel::setRows(QList<DesktopListRowData> rows)
{
    // Both sizes are taken before the call, since rows is moved from in it. Rows are matched by
    // activityId alone, so one whose title changed is still the same row.
    const qsizetype oldCount = m_rows.size();
    const qsizetype newCount = rows.size();
    applyListRowsChange(
        m_rows, std::move(rows), [](const auto& a, const auto& b) { return a.activityId == b.activityId; },
        {
            .beginRemove = [this](int first, int last) { beginRemoveRows({}, first, last); },
            .endRemove = [this] { endRemoveRows(); },
            .beginInsert = [this](int first, int last) { beginInsertRows({}, first, last); },
            .endInsert = [this] { endInsertRows(); },
            .changed = [this](int first, int last) { emit dataChanged(index(first), index(last)); },
        });
    // Swapping one row for another leaves the count as it was, so countChanged stays silent.
    if (oldCount != newCount) {
        emit countChanged();
    }
}

} // namespace orvane
