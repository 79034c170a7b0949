/*
 * Builds the local-time date-times and Activity records that the domain tests start from. The
 * record builders go through at() or startOfDay(), so the instants depend on the zone the test
 * process runs in. series() gives a sparse record for the test to adjust, while fullActivity()
 * gives a dense one for checking copies and comparisons. The ZONED macros add the build's
 * DOMAIN_ZONE to a suite name.
 */
#pragma once

#include "features/activities/domain/entities/activity.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// Suites that run in several zones get the zone in their name, so each
// binary's tests stay distinct in ctest.
#ifndef DOMAIN_ZONE
#define DOMAIN_ZONE Utc
#endif
// The detour lets DOMAIN_ZONE expand before ## sees it, because ## pastes its operands unexpanded.
// With the default zone, ZONED(DomainOccurrence) becomes DomainOccurrenceUtc; pasting directly
// would give DomainOccurrenceDOMAIN_ZONE in every zone.
#define ZONED(name) ZONED_JOIN(name, DOMAIN_ZONE)
#define ZONED_JOIN(name, zone) ZONED_JOIN2(name, zone)
#define ZONED_JOIN2(name, zone) name##zone

namespace orvane::test {

inline QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// startOfDay() gives the first moment that exists on that day, which is later than 00:00 where a
// clock change skips midnight. Use it rather than at() when the expected value is the start of a
// day.
inline QDateTime midnight(int y, int m, int d)
{
    return QDate(y, m, d).startOfDay();
}

// A plain series starting on the given local day.
inline Activity series(ActivityPeriodicity periodicity, QDate start)
{
    return Activity{
        .id = QStringLiteral("a1"),
        .title = QStringLiteral("Series"),
        .periodicity = periodicity,
        .dueDate = start.startOfDay(),
        .createdAt = start.startOfDay(),
    };
}

// Every field set, optionals included, so a dropped field shows.
inline Activity fullActivity()
{
    // Each override differs from the plain field it shadows, for example 5 against 15 reminder
    // minutes, so a mix-up of the two shows as well. The id and rootSeriesId differ too, which
    // separates a match by one from a match by the other.
    return Activity{
        .id = QStringLiteral("id-1"),
        .title = QStringLiteral("Бег"),
        .description = QStringLiteral("утром"),
        .type = ActivityType::task,
        .status = ActivityStatus::inProgress,
        .priority = ActivityPriority::high,
        .periodicity = ActivityPeriodicity::monthly,
        .dueDate = at(2026, 5, 1),
        .endDate = at(2026, 5, 2),
        .dueTime = at(2026, 5, 1, 7, 30),
        .endTime = at(2026, 5, 1, 8, 15),
        .iconName = QStringLiteral("directions_run"),
        .tagIds = {QStringLiteral("t1"), QStringLiteral("t2")},
        .knowledgeItemIds = {QStringLiteral("k1")},
        .createdAt = at(2026, 4, 1, 12, 0),
        .updatedAt = at(2026, 4, 2, 12, 0),
        .lastCompletedOn = at(2026, 5, 3),
        .completedDates = {at(2026, 5, 3)},
        .sortOrder = 4,
        .repeatDays = {1, 3},
        .repeatEndDate = at(2026, 12, 31),
        .repeatInterval = 2,
        .repeatCount = 10,
        .monthlyPattern = MonthlyPattern::weekOfMonth,
        .weekOfMonth = -1,
        .pinnedToTimeline = true,
        .showOnTimeline = false,
        .showInList = false,
        .showInCategories = false,
        .colorValue = 0xFF112233,
        .notificationMinutesBefore = 15,
        .rootSeriesId = QStringLiteral("root-1"),
        .originalDueDate = at(2026, 5, 8),
        .overrideDueTime = at(2026, 5, 8, 9, 0),
        .overrideEndTime = at(2026, 5, 8, 10, 0),
        .overrideNotificationMinutesBefore = 5,
        .overrideTitle = QStringLiteral("Бег (перенос)"),
        .overrideIconName = QStringLiteral("star"),
        .overrideDescription = QStringLiteral("другое"),
        .overrideType = ActivityType::event,
        .overridePriority = ActivityPriority::critical,
        .overrideColorValue = 0xFF445566,
        .overrideTagIds = QStringList{QStringLiteral("t3")},
        .overrideKnowledgeItemIds = QStringList{QStringLiteral("k2")},
    };
}

} // namespace orvane::test
