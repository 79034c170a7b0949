#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// One listed activity: how it shows on the day (an overridden occurrence with
// its values) and where its stored record sits in the loaded list, so that a
// change starts from the stored record, never from the shown one.
//
// `shown` lies in `holder`'s elements: the loaded list itself, shared and
// never written through here, or the day's made occurrences. The entry keeps
// that list alive, so it may outlive its groups and the loaded list it was
// made from, and no whole activity is copied into it.
struct DayListEntry {
    DayListEntry(QList<Activity> holder, const Activity& shown, qsizetype storedIndex, bool overridden,
                 int startMinute, qint64 createdMs);
    DayListEntry(const DayListEntry&) = default;
    DayListEntry(DayListEntry&&) noexcept = default;
    // An assigned entry is made anew in place: `shown` is bound for life.
    DayListEntry& operator=(const DayListEntry& other);
    DayListEntry& operator=(DayListEntry&& other) noexcept;
    ~DayListEntry() = default;

    QList<Activity> holder; // only ever read: a write would detach it from `shown`
    const Activity& shown;
    qsizetype storedIndex = -1;
    bool overridden = false; // the day has a live exception of its series
    // The sort keys of byTime, read once: minutes of the shown start's day
    // (-1 without a start) and the creation moment on the local clock.
    int startMinute = -1;
    qint64 createdMs = 0;
};

// The activities of one day, as the desktop list and the timeline's list view
// show them.
struct DayListGroups {
    QList<DayListEntry> overdue{};
    QList<DayListEntry> thisDay{};
    QList<DayListEntry> noDate{};
    bool isEmpty() const { return overdue.isEmpty() && thisDay.isEmpty() && noDate.isEmpty(); }
};

namespace ActivityDayList {

// Sorts the loaded activities into the day's groups. Plain activities go by
// their date (dueDate, else dueTime): earlier and not completed is overdue,
// the same day is this day, none is no date. A recurring one is taken once
// per id and listed on the day when it occurs, is not stopped, not completed
// that day and its occurrence was not deleted; it shows with the day's
// overrides. Overdue and this day are ordered by byTime, no date by
// sortOrder; every sort keeps the loaded order of equal keys.
DayListGroups group(const QList<Activity>& activities, const QList<ActivityException>& exceptions,
                    const QDate& day);

// Timed before untimed; timed by minutes of the day; ties by createdAt,
// newer first.
bool byTime(const Activity& a, const Activity& b);

// Whether the activity counts as done on the day: completed, or for a
// recurring one completed on that day.
bool isDoneOnDay(const Activity& activity, const QDate& day);

// "HH:mm", with " → HH:mm" when it ends; empty without a start.
QString timeText(const Activity& shown);

// Up to three names joined by ", ", then " +" and how many more; "—" for none.
QString previewText(const QStringList& names);

// The full list to store after moving the undated entry at `from` to `to`
// (a position counted before the entry is taken out): every other loaded
// activity in loaded order, then the undated ones in their new order. None
// when the move is out of range.
std::optional<QList<Activity>> reorderNoDate(const QList<Activity>& activities, const QList<DayListEntry>& noDate,
                                             qsizetype from, qsizetype to);
// The same over the whole loaded list `full` when the groups were made from
// a part of it (`shown`): the other activities of `full` keep their order
// ahead of the moved ones, so no two undated records end up with one
// sortOrder.
std::optional<QList<Activity>> reorderNoDate(const QList<Activity>& full, const QList<Activity>& shown,
                                             const QList<DayListEntry>& noDate, qsizetype from, qsizetype to);

} // namespace ActivityDayList
} // namespace orvane
