#include "desktop_list_rows_model.h"

namespace orvane {

int DesktopListRowsModel::rowCount(const QModelIndex& parent) const
{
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
    default:
        return {};
    }
}

QHash<int, QByteArray> DesktopListRowsModel::roleNames() const
{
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
    };
}

void DesktopListRowsModel::setRows(QList<DesktopListRowData> rows)
{
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges) {
        emit countChanged();
    }
}

} // namespace orvane
