/*
 * Pins down the value behaviour of Activity and ActivityException: copying with changes, equality,
 * and the index and text forms of the enumerations. Most copy tests take a filled record, apply a
 * change set through copyWith() and compare the whole result with a copy edited by hand, so a
 * field lost on the way shows up. They rely on equality covering the fields, which has its own
 * test here.
 */
#include "activity_fixtures.h"

#include "features/activities/domain/entities/activity_exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using test::at;
using test::fullActivity;

TEST(DomainActivity, CopyWithNothingGivenKeepsEveryField)
{
    // An empty change set must give an equal record, updatedAt included: copyWith() does not stamp
    // the time itself, so callers have to pass it.
    const Activity a = fullActivity();
    EXPECT_EQ(a.copyWith({}), a);
    // Absent values count as not given, updatedAt included.
    EXPECT_EQ(a.copyWith({.updatedAt = std::nullopt, .overrideTitle = std::nullopt}), a);
}

TEST(DomainActivity, EachResetFlagClearsExactlyItsField)
{
    // One optional field: flag fills the change set, and clear makes the same change directly on
    // the expected record.
    struct Reset {
        const char* name;
        std::function<void(ActivityChanges&)> flag;
        std::function<void(Activity&)> clear;
    };
    // Each row gives a new value together with the reset flag, so the flag has to win. For
    // colorValue the change set holds both 1 and resetColorValue, and the result must have no
    // colour rather than 1. A new reset flag needs a row of its own here.
    const std::vector<Reset> resets = {
        {"colorValue", [](auto& c) { c.resetColorValue = true; c.colorValue = 1; }, [](auto& a) { a.colorValue.reset(); }},
        {"dueDate", [](auto& c) { c.resetDueDate = true; c.dueDate = at(2030, 1, 1); }, [](auto& a) { a.dueDate.reset(); }},
        {"dueTime", [](auto& c) { c.resetDueTime = true; c.dueTime = at(2030, 1, 1); }, [](auto& a) { a.dueTime.reset(); }},
        {"endDate", [](auto& c) { c.resetEndDate = true; c.endDate = at(2030, 1, 1); }, [](auto& a) { a.endDate.reset(); }},
        {"endTime", [](auto& c) { c.resetEndTime = true; c.endTime = at(2030, 1, 1); }, [](auto& a) { a.endTime.reset(); }},
        {"iconName", [](auto& c) { c.resetIconName = true; c.iconName = "x"; }, [](auto& a) { a.iconName.reset(); }},
        {"lastCompletedOn", [](auto& c) { c.resetLastCompletedOn = true; c.lastCompletedOn = at(2030, 1, 1); }, [](auto& a) { a.lastCompletedOn.reset(); }},
        {"monthlyPattern", [](auto& c) { c.resetMonthlyPattern = true; c.monthlyPattern = MonthlyPattern::dayOfMonth; }, [](auto& a) { a.monthlyPattern.reset(); }},
        {"notificationMinutesBefore", [](auto& c) { c.resetNotificationMinutesBefore = true; c.notificationMinutesBefore = 1; }, [](auto& a) { a.notificationMinutesBefore.reset(); }},
        {"repeatCount", [](auto& c) { c.resetRepeatCount = true; c.repeatCount = 1; }, [](auto& a) { a.repeatCount.reset(); }},
        {"repeatEndDate", [](auto& c) { c.resetRepeatEndDate = true; c.repeatEndDate = at(2030, 1, 1); }, [](auto& a) { a.repeatEndDate.reset(); }},
        {"weekOfMonth", [](auto& c) { c.resetWeekOfMonth = true; c.weekOfMonth = 2; }, [](auto& a) { a.weekOfMonth.reset(); }},
    };
    for (const auto& r : resets) {
        SCOPED_TRACE(r.name);
        // A fresh change set per row keeps the flags from piling up, so a flag that clears a
        // neighbouring field as well is caught by the full comparison.
        ActivityChanges changes;
        r.flag(changes);
        Activity expected = fullActivity();
        r.clear(expected);
        EXPECT_EQ(fullActivity().copyWith(changes), expected);
    }
}

TEST(DomainActivity, CopyWithSetsGivenFieldsAndNeverTheFixedOnes)
{
    const Activity a = fullActivity();
    // Empty and zero values count as given, because only an absent optional means "keep". So ""
    // replaces the description, the empty lists clear the tags and completed dates, and 0 replaces
    // the 5 override reminder minutes. The values differ from those of fullActivity(), otherwise a
    // field that was not copied over would go unnoticed.
    const Activity b = a.copyWith({
        .title = "Новое",
        .description = "",
        .type = ActivityType::habit,
        .status = ActivityStatus::completed,
        .priority = ActivityPriority::low,
        .periodicity = ActivityPeriodicity::weekly,
        .dueDate = at(2027, 1, 1),
        .endDate = at(2027, 1, 2),
        .dueTime = at(2027, 1, 1, 6, 0),
        .endTime = at(2027, 1, 1, 7, 0),
        .iconName = "book",
        .tagIds = QStringList{},
        .knowledgeItemIds = QStringList{"k9"},
        .updatedAt = at(2027, 1, 1, 1, 0),
        .lastCompletedOn = at(2027, 1, 1),
        .completedDates = QList<QDateTime>{},
        .repeatDays = QList<int>{7},
        .repeatEndDate = at(2027, 6, 1),
        .repeatInterval = 3,
        .repeatCount = 4,
        .monthlyPattern = MonthlyPattern::lastDayOfMonth,
        .weekOfMonth = 1,
        .pinnedToTimeline = false,
        .showOnTimeline = true,
        .showInList = true,
        .showInCategories = true,
        .colorValue = 0xFF000000,
        .notificationMinutesBefore = 30,
        .overrideDueTime = at(2027, 1, 1, 8, 0),
        .overrideEndTime = at(2027, 1, 1, 9, 0),
        .overrideNotificationMinutesBefore = 0,
        .overrideTitle = "o",
        .overrideIconName = "i",
    });
    EXPECT_EQ(b.title, "Новое");
    EXPECT_EQ(b.description, "");
    EXPECT_EQ(b.status, ActivityStatus::completed);
    EXPECT_EQ(b.dueDate, at(2027, 1, 1));
    // The source has two tags, so an empty result can only come from the empty list passed in.
    EXPECT_TRUE(b.tagIds.isEmpty());
    EXPECT_EQ(b.repeatDays, QList<int>{7});
    EXPECT_EQ(b.repeatInterval, 3);
    EXPECT_EQ(b.monthlyPattern, MonthlyPattern::lastDayOfMonth);
    EXPECT_EQ(b.overrideNotificationMinutesBefore, 0);
    EXPECT_EQ(b.overrideIconName, "i");
    // The fields copyWith cannot set.
    EXPECT_EQ(b.id, a.id);
    EXPECT_EQ(b.createdAt, a.createdAt);
    EXPECT_EQ(b.sortOrder, a.sortOrder);
    EXPECT_EQ(b.rootSeriesId, a.rootSeriesId);
    EXPECT_EQ(b.originalDueDate, a.originalDueDate);
    // Five of the override values can go through the change set, namely the two times, the
    // reminder, the title and the icon. These six are carried over from the source.
    EXPECT_EQ(b.overrideDescription, a.overrideDescription);
    EXPECT_EQ(b.overrideType, a.overrideType);
    EXPECT_EQ(b.overridePriority, a.overridePriority);
    EXPECT_EQ(b.overrideColorValue, a.overrideColorValue);
    EXPECT_EQ(b.overrideTagIds, a.overrideTagIds);
    EXPECT_EQ(b.overrideKnowledgeItemIds, a.overrideKnowledgeItemIds);
}

TEST(DomainActivity, EqualityIsOverEveryFieldInOrder)
{
    const Activity a = fullActivity();
    Activity b = a;
    EXPECT_EQ(a, b);
    // Each change starts again from a, so every inequality has a single cause.
    b.tagIds = {"t2", "t1"};
    EXPECT_NE(a, b) << "tag order counts";
    b = a;
    b.completedDates.append(at(2026, 5, 4));
    EXPECT_NE(a, b);
    b = a;
    // Here a list that was present becomes absent, so equality has to look at whether the optional
    // holds a value and not only at its content.
    b.overrideKnowledgeItemIds.reset();
    EXPECT_NE(a, b);
    // Date-times compare by instant, not by representation.
    b = a;
    b.createdAt = a.createdAt.toUTC();
    EXPECT_EQ(a, b);
}

TEST(DomainActivity, EnumerationsHaveTheirIndexAndTextForm)
{
    // The text form is the enumeration's name, a dot and the value's name, spelled exactly as in
    // the code. Renaming a value changes this text.
    EXPECT_EQ(toString(ActivityType::habit), "ActivityType.habit");
    EXPECT_EQ(toString(ActivityStatus::notStarted), "ActivityStatus.notStarted");
    EXPECT_EQ(toString(ActivityPriority::critical), "ActivityPriority.critical");
    EXPECT_EQ(toString(ActivityPeriodicity::custom), "ActivityPeriodicity.custom");
    EXPECT_EQ(toString(MonthlyPattern::lastDayOfMonth), "MonthlyPattern.lastDayOfMonth");
    // The indexes are fixed here by number, so renumbering the values fails the test.
    EXPECT_EQ(enumIndex(ActivityPeriodicity::weekends), 3);
    EXPECT_EQ(enumIndex(ActivityStatus::cancelled), 3);
    // Indexes outside the range give no value instead of being clamped. For the periodicity 7 is
    // the last valid index and 8 the first invalid one; for the monthly pattern 3 is already too
    // high, and negative numbers are refused as well.
    EXPECT_EQ(enumFromIndex<ActivityPeriodicity>(7), ActivityPeriodicity::custom);
    EXPECT_FALSE(enumFromIndex<ActivityPeriodicity>(8).has_value());
    EXPECT_FALSE(enumFromIndex<ActivityType>(-1).has_value());
    EXPECT_EQ(enumFromIndex<MonthlyPattern>(1), MonthlyPattern::weekOfMonth);
    EXPECT_FALSE(enumFromIndex<MonthlyPattern>(3).has_value());
}

TEST(DomainActivityException, CopyWithReplacesOnlyTimes)
{
    // The title and the deletion mark are set away from an untouched record, so a copy that loses
    // them differs from the original.
    const ActivityException e{
        .id = "e1",
        .activityId = "a1",
        .originalDate = at(2026, 6, 3),
        .overrideDueTime = at(2026, 6, 3, 9, 0),
        .overrideEndTime = at(2026, 6, 3, 10, 0),
        .overrideTitle = "t",
        .isDeleted = true,
        .createdAt = at(2026, 6, 1),
        .updatedAt = at(2026, 6, 1),
    };
    EXPECT_EQ(e.copyWith({}), e);
    // The end time is not given and stays at 10:00 even though the start moves to 11:00.
    // copyWith() neither checks the order of the two times nor shifts one along with the other.
    const auto c = e.copyWith({.overrideDueTime = at(2026, 6, 3, 11, 0), .updatedAt = at(2026, 6, 2)});
    ActivityException expected = e;
    expected.overrideDueTime = at(2026, 6, 3, 11, 0);
    expected.updatedAt = at(2026, 6, 2);
    EXPECT_EQ(c, expected);
    // The end time can be changed alone as well, without a new start or a new updatedAt.
    EXPECT_EQ(e.copyWith({.overrideEndTime = at(2026, 6, 3, 12, 0)}).overrideEndTime, at(2026, 6, 3, 12, 0));
}

} // namespace
} // namespace orvane
