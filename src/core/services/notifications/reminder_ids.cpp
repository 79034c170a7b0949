/*
 * Turns an activity's id, alone or joined with a date, into the non-negative integer that
 * identifies its reminder.
 */
#include "core/services/notifications/reminder_ids.h"

#include <cstdlib>

namespace orvane::ReminderIds {

quint32 stableHash(const QString& text)
{
    quint32 hash = 2166136261u;
    for (char c : text.toUtf8()) {
        hash ^= static_cast<quint8>(c);
        hash *= 16777619u;
    }
    return hash;
}

int fromText(const QString& text)
{
    // Widened to 64 bits first because the absolute value of -2147483648 does not fit an int; here
    // it is 2147483648, and the remainder gives 1.
    const auto signedHash = static_cast<qint64>(static_cast<qint32>(stableHash(text)));
    return static_cast<int>(std::llabs(signedHash) % 0x7FFFFFFF);
}

int oneOff(const QString& activityId)
{
    return fromText(activityId);
}

QString occurrenceKey(const QString& activityId, const QDate& date)
{
    return activityId + QLatin1Char('_') + QString::number(date.year()) + QString::number(date.month())
        + QString::number(date.day());
}

int occurrence(const QString& activityId, const QDate& date)
{
    return fromText(occurrenceKey(activityId, date));
}

} // namespace orvane::ReminderIds
