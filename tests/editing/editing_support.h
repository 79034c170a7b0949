/*
 * Shared helpers for the editing tests: readable output for the command events, short date
 * builders, sample records and a small replay of commands on a snapshot. The printers sit in the
 * namespace of the event types, because GoogleTest finds PrintTo through argument-dependent
 * lookup; moved into `test` they would no longer be picked up. The builders fix the year at 2026,
 * and the sample records are made from them, so dates written in a test line up with the samples.
 */
#pragma once

#include "features/activities/presentation/editing/activities_command.h"
#include "support/fake_clock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <ostream>

namespace orvane {

// Short forms of the events, so a failed comparison names what differs.
inline void PrintTo(const AddActivityEvent& e, std::ostream* os)
{
    *os << "Add(" << e.activity.id.toStdString() << ")";
}
inline void PrintTo(const UpdateActivityEvent& e, std::ostream* os)
{
    *os << "Update(" << e.activity.id.toStdString() << ")";
}
inline void PrintTo(const DeleteActivityEvent& e, std::ostream* os)
{
    *os << "Delete(" << e.activityId.toStdString() << ")";
}
inline void PrintTo(const BatchUpdateActivitiesEvent& e, std::ostream* os)
{
    *os << "Batch(";
    // Each id is followed by a space, so a batch of a and b prints as "Batch(a b )".
    for (const auto& a : e.activities) {
        *os << a.id.toStdString() << " ";
    }
    *os << ")";
}
// Prints the covered day as well as the id, for example "SaveException(e1 for
// 2026-12-15T00:00:00)", with " deleted" added when the exception removes its occurrence.
inline void PrintTo(const SaveActivityExceptionEvent& e, std::ostream* os)
{
    *os << "SaveException(" << e.exception.id.toStdString() << " for "
        << e.exception.originalDate.toString(Qt::ISODate).toStdString() << (e.exception.isDeleted ? " deleted" : "")
        << ")";
}
inline void PrintTo(const DeleteActivityExceptionEvent& e, std::ostream* os)
{
    *os << "DeleteException(" << e.exceptionId.toStdString() << ")";
}

namespace test {

// Takes no year, only month and day: at(12, 15, 9, 5) is 15 December 2026, 09:05 local time.
inline QDateTime at(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}
// Uses the first moment of the local day, which is not 00:00 in a zone whose clock change skips
// midnight.
inline QDateTime midnight(int month, int day)
{
    return QDate(2026, month, day).startOfDay();
}

// Ids "id-1", "id-2", ... in the order they are asked for.
struct CountingIds {
    // Counts within one object, so a copy goes on from its own number.
    int next = 0;
    QString operator()() { return QStringLiteral("id-%1").arg(++next); }
};

// A daily series "s" from 1 December at 09:00 to 10:00.
inline Activity dailySeries()
{
    // Has neither a repeat end date nor a count, and was created the day before its first
    // occurrence.
    return Activity{
        .id = QStringLiteral("s"),
        .title = QStringLiteral("Бег"),
        .description = QStringLiteral("по парку"),
        .type = ActivityType::habit,
        .priority = ActivityPriority::medium,
        .periodicity = ActivityPeriodicity::daily,
        .dueDate = midnight(12, 1),
        .dueTime = at(12, 1, 9),
        .endTime = at(12, 1, 10),
        .createdAt = at(11, 30, 8),
    };
}

// "m", the occurrence of "s" from 3 December split off onto `day`, 09:00
// to 10:00 there.
inline Activity splitOffDailySeries(const QDate& day)
{
    Activity a = dailySeries();
    a.id = QStringLiteral("m");
    a.periodicity = ActivityPeriodicity::none;
    // Date and times are rebuilt from `day` together, so the start and end move with the due date.
    a.dueDate = day.startOfDay();
    a.dueTime = QDateTime(day, QTime(9, 0));
    a.endTime = QDateTime(day, QTime(10, 0));
    a.rootSeriesId = QStringLiteral("s");
    // Stays 3 December whatever `day` is: it names the occurrence that was replaced, not where the
    // record now lies.
    a.originalDueDate = midnight(12, 3);
    return a;
}

// The lists as a holder would hold them after the events: each event
// applied in order, records replaced by id in place, new ones appended.
inline void applyTo(ActivitiesSnapshot& held, const ActivitiesCommands& commands)
{
    // Replaces the first record with the same id and keeps its position. As adds and updates share
    // it, an add with a known id replaces, and an update with an unknown id appends.
    const auto put = [](auto& list, const auto& record) {
        for (auto& r : list) {
            if (r.id == record.id) {
                r = record;
                return;
            }
        }
        list.append(record);
    };
    // Removes each record with the id; an unknown id changes nothing.
    const auto drop = [](auto& list, const QString& id) {
        list.removeIf([&id](const auto& r) { return r.id == id; });
    };
    for (const auto& command : commands) {
        if (const auto* add = std::get_if<AddActivityEvent>(&command)) {
            put(held.activities, add->activity);
        } else if (const auto* update = std::get_if<UpdateActivityEvent>(&command)) {
            put(held.activities, update->activity);
        } else if (const auto* batch = std::get_if<BatchUpdateActivitiesEvent>(&command)) {
            for (const auto& a : batch->activities) {
                put(held.activities, a);
            }
        } else if (const auto* remove = std::get_if<DeleteActivityEvent>(&command)) {
            // Takes out the activity alone. Its exceptions stay in the snapshot until a command of
            // their own deletes them.
            drop(held.activities, remove->activityId);
        } else if (const auto* save = std::get_if<SaveActivityExceptionEvent>(&command)) {
            put(held.exceptions, save->exception);
        } else if (const auto* gone = std::get_if<DeleteActivityExceptionEvent>(&command)) {
            drop(held.exceptions, gone->exceptionId);
        }
    }
}

// An exception for one day of a series with no overrides set, so a test adds just the ones it is
// about.
inline ActivityException exceptionOf(const QString& id, const QString& series, const QDateTime& day)
{
    ActivityException e;
    e.id = id;
    e.activityId = series;
    e.originalDate = day;
    e.createdAt = at(12, 2, 8);
    e.updatedAt = at(12, 2, 8);
    return e;
}

} // namespace test

} // namespace orvane
