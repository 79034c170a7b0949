/*
 * Flattens the day list's sections into one list of tiles for a list view, and works out where a
 * dragged tile lands. The sections are first turned into rows, and setting those rows reports the
 * differences from the old ones to the view. Row items send back their measured heights, which are
 * kept by activity id and later summed to find the tiles' centres during a drag.
 */
#include "features/activities/presentation/timeline/timeline_list_rows_model.h"

#include "core/utils/list_rows_change.h"
#include "features/activities/presentation/widgets/activity_day_list.h"

namespace orvane {

int TimelineListRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant TimelineListRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const auto& row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return static_cast<int>(row.kind);
    case CaptionRole:
        return row.caption;
    case FirstRole:
        return row.first;
    case IndexInSectionRole:
        return row.indexInSection;
    case ActivityIdRole:
        return row.activity.id;
    case RowRole:
        return QVariantMap{{"id", row.activity.id},
                           {"activity", QVariant::fromValue(row.activity)},
                           {"done", row.done},
                           {"inProgress", row.inProgress},
                           {"borderStyle", row.borderStyle}};
    case StateRole:
        return QVariant::fromValue(m_state);
    default:
        return {};
    }
}

QHash<int, QByteArray> TimelineListRowsModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {CaptionRole, "caption"},
        {FirstRole, "first"},
        {IndexInSectionRole, "indexInSection"},
        {ActivityIdRole, "activityId"},
        {RowRole, "row"},
        {StateRole, "viewsState"},
    };
}

// The border style is the same for all rows, while done and in-progress are worked out per
// activity. Done is judged on the given day, so a series can be done on one day and open on
// another.
QList<TimelineListRowData> TimelineListRowsModel::rowsOf(const QList<TimelineListSections::Section>& sections,
                                                         const QDate& day,
                                                         const std::function<bool(const Activity&)>& inProgress,
                                                         int borderStyle)
{
    QList<TimelineListRowData> rows;
    for (const auto& section : sections) {
        for (qsizetype i = 0; i < section.entries.size(); ++i) {
            const Activity& a = section.entries.at(i).shown;
            // The caption is copied to all rows of a section; `first` marks the one that starts
            // it.
            rows.append(TimelineListRowData{.kind = section.kind,
                                            .caption = section.title,
                                            .first = i == 0,
                                            .indexInSection = static_cast<int>(i),
                                            .activity = a,
                                            .done = ActivityDayList::isDoneOnDay(a, day),
                                            .inProgress = inProgress(a),
                                            .borderStyle = borderStyle});
        }
    }
    return rows;
}

void TimelineListRowsModel::setRows(QList<TimelineListRowData> rows)
{
    // Read before the change below, which edits m_rows in place.
    const qsizetype oldCount = m_rows.size();
    applyListRowsChange(
        m_rows, std::move(rows),
        [](const auto& a, const auto& b) { return a.kind == b.kind && a.activity.id == b.activity.id; },
        {
            .beginRemove = [this](int first, int last) { beginRemoveRows({}, first, last); },
            .endRemove = [this] { endRemoveRows(); },
            .beginInsert = [this](int first, int last) { beginInsertRows({}, first, last); },
            .endInsert = [this] { endInsertRows(); },
            .changed = [this](int first, int last) { emit dataChanged(index(first), index(last)); },
        });
    if (oldCount != m_rows.size()) {
        emit countChanged();
    }
}

void TimelineListRowsModel::setRowExtent(int row, double height, double tileTop)
{
    if (row < 0 || row >= m_rows.size() || height <= 0) {
        return;
    }
    // No signal is sent: the extents are read when a drop place is asked for.
    m_extents.insert(m_rows.at(row).activity.id, Extent{height, tileTop});
}

TimelineListRowsModel::Extent TimelineListRowsModel::extentOf(int row) const
{
    return m_extents.value(m_rows.at(row).activity.id, Extent{});
}

int TimelineListRowsModel::dropTarget(int row, double dy) const
{
    if (row < 0 || row >= m_rows.size()) {
        return 0;
    }
    const auto kind = m_rows.at(row).kind;
    // Walks back to the section's first row. Rows of one kind lie together, so a change of kind is
    // the section's edge and a tile can't be dropped outside its own section.
    int start = row;
    while (start > 0 && m_rows.at(start - 1).kind == kind) {
        --start;
    }
    // The tiles' centres in the section, from the top of its first row.
    QList<double> centres;
    double top = 0;
    for (int i = start; i < m_rows.size() && m_rows.at(i).kind == kind; ++i) {
        const Extent e = extentOf(i);
        // The centre is that of the tile without its caption. A first row 120 high with its tile
        // 24 down has its centre at 24 + 96 / 2 = 72, and a next row 96 high without a caption at
        // 120 + 48 = 168. Dragging the first by 100 puts it at 172, past the second, so the result
        // is 2.
        centres.append(top + e.tileTop + (e.height - e.tileTop) / 2);
        top += e.height;
    }
    const int from = row - start;
    return static_cast<int>(TimelineListSections::dropTarget(centres, from, centres.at(from) + dy));
}

} // namespace orvane
