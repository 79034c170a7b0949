#pragma once

#include <QDate>
#include <QString>

namespace orvane::ReminderIds {

// 32-bit FNV-1a over the UTF-8 bytes: the same number in every run, unlike
// qHash, which is seeded per process. Reminders planned in one run must be
// found and cancelled by id in the next.
quint32 stableHash(const QString& text);

// abs(hash as a signed 32-bit value) mod 0x7FFFFFFF: a non-negative 31-bit id.
int fromText(const QString& text);

// The id of a one-off activity's reminder.
int oneOff(const QString& activityId);

// The key of one occurrence: id + "_" + year, month and day unpadded
// (a1 on 5 March 2025 gives "a1_202535").
QString occurrenceKey(const QString& activityId, const QDate& date);
int occurrence(const QString& activityId, const QDate& date);

} // namespace orvane::ReminderIds
