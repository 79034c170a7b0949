/*
 * Serves the month calendar to a list view, one row per month, computing a row's values when they
 * are asked for. Row numbers are turned into months relative to the remembered current day, which
 * refresh takes from the controller. When the controller's content changes, refresh either resets
 * the model or announces new cells. A picked day goes back to the controller, which opens it.
 */
#include "features/activities/presentation/timeline/timeline_month_model.h"

#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/activities/presentation/timeline/timeline_month_calendar.h"

namespace orvane {

namespace Calendar = TimelineMonthCalendar;

TimelineMonthModel::TimelineMonthModel(QObject* parent) : QAbstractListModel(parent) { }

void TimelineMonthModel::setController(TimelineController* controller)
{
    if (controller == m_controller) {
        return;
    }
    // Without this the previous controller would go on refreshing the model.
    disconnect(m_follow);
    m_controller = controller;
    if (controller) {
        m_follow = connect(controller, &TimelineController::contentChanged, this, &TimelineMonthModel::refresh);
    }
    emit controllerChanged();
    // Needed for a null controller too: the dots of the old one have to go.
    refresh();
}

int TimelineMonthModel::centerRow()
{
    return Calendar::kCenterRow;
}

QDate TimelineMonthModel::today() const
{
    // The system date stands in while there is no controller or its time isn't valid yet.
    return m_controller && m_controller->now().isValid() ? DayMath::dayOf(m_controller->now())
                                                         : QDate::currentDate();
}

void TimelineMonthModel::refresh()
{
    // Rows are addressed from today's month: a new month moves them all.
    const QDate now = today();
    if (m_today.isValid() && (now.year() != m_today.year() || now.month() != m_today.month())) {
        beginResetModel();
        // Changed inside the reset, so a view that reads the rows again at its end gets the months
        // counted from the new day.
        m_today = now;
        endResetModel();
        return;
    }
    m_today = now;
    // Within one month the titles and grid sizes stay as they are; only today's mark and the dots
    // can differ, so the view is told about the cells alone.
    emit dataChanged(index(0), index(rowCount() - 1), {CellsRole});
}

int TimelineMonthModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Calendar::kRowCount;
}

QVariant TimelineMonthModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= Calendar::kRowCount) {
        return {};
    }
    const QDate month = Calendar::monthOfRow(m_today, index.row());
    switch (role) {
    case MonthRole:
        return DayMath::startOfDay(month);
    case TitleRole:
        return Calendar::title(month);
    case GridRowsRole:
        return Calendar::grid(month).rows;
    case CellsRole: {
        const QList<Activity> noActivities;
        const QList<ActivityException> noExceptions;
        const QList<Activity>& activities = m_controller ? m_controller->activities() : noActivities;
        const QList<ActivityException>& exceptions = m_controller ? m_controller->exceptions() : noExceptions;
        // Scans the activities for the days of this month on each read of the role, so the cost
        // falls on the months a view asks for and not on the whole list.
        const QSet<int> dotted = Calendar::daysWithActivities(activities, exceptions, month);
        QVariantList cells;
        for (const auto& cell : Calendar::cells(month, m_today, dotted)) {
            // An empty cell carries day 0 and an invalid date. For the others `month` is the 1st,
            // so day 15 is 14 days after it.
            cells.append(QVariantMap{{"day", cell.day},
                                     {"date", cell.day > 0 ? DayMath::startOfDay(month.addDays(cell.day - 1))
                                                           : QDateTime()},
                                     {"today", cell.today},
                                     {"weekend", cell.weekend},
                                     {"dot", cell.dot}});
        }
        return cells;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> TimelineMonthModel::roleNames() const
{
    return {{MonthRole, "month"}, {TitleRole, "title"}, {GridRowsRole, "gridRows"}, {CellsRole, "cells"}};
}

void TimelineMonthModel::pick(const QDateTime& day)
{
    if (m_controller) {
        m_controller->openDay(day);
    }
}

} // namespace orvane
