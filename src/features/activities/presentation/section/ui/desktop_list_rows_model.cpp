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
    case GroupRole:
        return row.group;
    case IndexInGroupRole:
        return row.indexInGroup;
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
        {GroupRole, "group"},
        {IndexInGroupRole, "indexInGroup"},
    };
}

void DesktopListRowsModel::setRows(QList<DesktopListRowData> rows)
{
    const qsizetype oldCount = m_rows.size();
    const qsizetype newCount = rows.size();
    // The rows before and after the changed stretch keep their activities.
    qsizetype head = 0;
    while (head < oldCount && head < newCount && m_rows.at(head).activityId == rows.at(head).activityId) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < oldCount - head && tail < newCount - head
           && m_rows.at(oldCount - 1 - tail).activityId == rows.at(newCount - 1 - tail).activityId) {
        ++tail;
    }
    const qsizetype gone = oldCount - head - tail;
    const qsizetype come = newCount - head - tail;
    if (gone > 0) {
        beginRemoveRows({}, static_cast<int>(head), static_cast<int>(head + gone - 1));
        m_rows.remove(head, gone);
        endRemoveRows();
    }
    if (come > 0) {
        beginInsertRows({}, static_cast<int>(head), static_cast<int>(head + come - 1));
        m_rows.insert(head, come, DesktopListRowData{});
        std::move(rows.begin() + head, rows.begin() + head + come, m_rows.begin() + head);
        endInsertRows();
    }
    // The kept rows: each run of changed ones is reported once.
    const auto update = [&](qsizetype from, qsizetype to) {
        qsizetype first = -1;
        for (qsizetype i = from; i <= to; ++i) {
            const bool changed = i < to && !(m_rows.at(i) == rows.at(i));
            if (changed) {
                m_rows[i] = std::move(rows[i]);
                if (first < 0) {
                    first = i;
                }
            } else if (first >= 0) {
                emit dataChanged(index(static_cast<int>(first)), index(static_cast<int>(i - 1)));
                first = -1;
            }
        }
    };
    update(0, head);
    update(newCount - tail, newCount);
    if (oldCount != newCount) {
        emit countChanged();
    }
}

} // namespace orvane
