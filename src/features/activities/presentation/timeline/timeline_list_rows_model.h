#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/activities/presentation/timeline/timeline_list_sections.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane {

// One tile of the timeline's list; the first tile of a section carries the
// section's caption.
struct TimelineListRowData {
    TimelineListSections::Kind kind = TimelineListSections::Kind::day;
    QString caption;
    bool first = false;
    int indexInSection = 0;
    Activity activity; // as shown that day
    bool done = false;
    bool inProgress = false;
    int borderStyle = 0;

    bool operator==(const TimelineListRowData&) const = default;
};

// The rows of the timeline's list: every section's tiles in order, so a
// list view makes only the rows in view. A new list is applied as ranges
// and in-place updates. The drop place of a dragged tile comes from the
// heights the rows' items report, an estimate standing in for rows never
// made.
class TimelineListRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the day views' state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        CaptionRole,
        FirstRole,
        IndexInSectionRole,
        ActivityIdRole,
        // {id, activity, done, inProgress, borderStyle}, as a tile reads it
        RowRole,
        StateRole, // the object the rows report to, so a delegate needs no outer id
    };

    // The height of a row's item before it is first made.
    static constexpr double kEstimatedHeight = 96;

    explicit TimelineListRowsModel(QObject* state, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_state(state)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_rows.size()); }
    const QList<TimelineListRowData>& rows() const { return m_rows; }
    void setRows(QList<TimelineListRowData> rows);
    // Day, overdue, undated, as the list shows them.
    static QList<TimelineListRowData> rowsOf(const QList<TimelineListSections::Section>& sections, const QDate& day,
                                             const std::function<bool(const Activity&)>& inProgress, int borderStyle);

    // A row's item has its height: `height` in all, its tile starting
    // `tileTop` below the item's top (below the caption).
    Q_INVOKABLE void setRowExtent(int row, double height, double tileTop);
    // Where in its section the tile of `row`, dragged `dy` down from its
    // place, lands: a place counted before it is taken out.
    Q_INVOKABLE int dropTarget(int row, double dy) const;

signals:
    void countChanged();

private:
    struct Extent {
        double height = kEstimatedHeight;
        double tileTop = 0;
    };
    Extent extentOf(int row) const;

    QObject* m_state = nullptr;
    QList<TimelineListRowData> m_rows;
    // By activity id: kept while rows move.
    QHash<QString, Extent> m_extents;
};

} // namespace orvane
