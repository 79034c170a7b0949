/*
 * Checks how the values of the activity form turn into changes of a stored activity. One path
 * writes the whole form, where an empty field clears the stored one. The other compares the form
 * with the activity's effective values and reports just the groups that differ. Between them sits
 * the anchoring of picked clock times to a date, whose result is what the comparison takes as its
 * times.
 */
#include "editing_support.h"
#include "features/activities/presentation/editing/activity_form_mapping.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using namespace test;
using namespace ActivityFormMapping;

// The moment passed in as "now": it becomes updatedAt on a whole-form save, and its day, 15
// December, anchors times when neither the form nor the activity has a date.
const QDateTime kNow = at(12, 15, 9);

// Every optional field set, override fields included.
Activity full()
{
    Activity a = dailySeries();
    a.endDate = midnight(12, 2);
    a.iconName = "run";
    a.lastCompletedOn = midnight(12, 3);
    a.completedDates = {midnight(12, 3)};
    a.sortOrder = 2;
    a.repeatEndDate = midnight(12, 31);
    a.repeatCount = 5;
    a.monthlyPattern = MonthlyPattern::weekOfMonth;
    a.weekOfMonth = 2;
    a.colorValue = 0xFF00FF00;
    a.notificationMinutesBefore = 15;
    a.rootSeriesId = "r";
    a.originalDueDate = midnight(12, 1);
    // The overrides, like rootSeriesId, originalDueDate and the completion fields, are not reset
    // in the expected record below, so a whole-form save has to leave them as they are.
    a.overrideTitle = "Вечер";
    a.overrideTagIds = QStringList{"t9"};
    return a;
}

TEST(EditingFormMapping, TheWholeFormClearsWhatTheFormLeavesEmptyAndKeepsTheRest)
{
    // The title is padded to show that it is trimmed on save. Pinning is requested without a start
    // time, a combination the save does not keep.
    const ActivityFormValues empty{.title = " Бег ", .periodicity = ActivityPeriodicity::daily,
                                   .pinnedToTimeline = true};
    const Activity saved = full().copyWith(wholeFormChanges(empty, {}, kNow));
    // Built from the same full record, so each field not reassigned below must survive the save,
    // such as sortOrder 2 and the completed day.
    Activity expected = full();
    expected.title = "Бег";
    expected.description = "";
    // The sample series is a habit. The form was not filled from it, so the form's own type
    // replaces the stored one.
    expected.type = ActivityType::task;
    expected.dueDate = std::nullopt;
    expected.endDate = std::nullopt;
    expected.dueTime = std::nullopt;
    expected.endTime = std::nullopt;
    expected.iconName = std::nullopt;
    expected.repeatEndDate = std::nullopt;
    expected.repeatCount = std::nullopt;
    expected.monthlyPattern = std::nullopt;
    expected.weekOfMonth = std::nullopt;
    expected.colorValue = std::nullopt;
    expected.notificationMinutesBefore = std::nullopt;
    expected.pinnedToTimeline = false; // no start time
    expected.updatedAt = kNow;
    EXPECT_EQ(saved, expected);
}

TEST(EditingFormMapping, TimesAnchorOnTheStartDate)
{
    struct Case {
        const char* name;
        std::optional<QDateTime> date;
        std::optional<Activity> activity;
        AnchoredTimes expected;
    };
    // Has no dueDate; its day, 20 December, is found only in dueTime.
    const Activity undated{.id = "u", .title = "Звонок", .dueTime = at(12, 20, 8), .createdAt = at(12, 1, 8)};
    // Shows the order in which the day is looked for: the form's date, then the day held in the
    // existing activity's start, then today. For the undated activity, 07:05 therefore lands on 20
    // December and not on the 15th.
    const std::vector<Case> cases{
        {"a new activity without a date: today", std::nullopt, std::nullopt, {at(12, 15, 7, 5), at(12, 15, 23)}},
        {"the form's date, the end date does not move the end", midnight(12, 3), std::nullopt,
         {at(12, 3, 7, 5), at(12, 3, 23)}},
        {"an existing activity whose date lives in its start keeps it", std::nullopt, undated,
         {at(12, 20, 7, 5), at(12, 20, 23)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The end date of 28 December is present in each case, yet both times land on the start's
        // day. The picked start of 07:05:30 comes out as 07:05, without its seconds.
        const ActivityFormValues form{.selectedDate = c.date,
                                      .selectedEndDate = midnight(12, 28),
                                      .selectedTime = QTime(7, 5, 30),
                                      .selectedEndTime = QTime(23, 0)};
        const AnchoredTimes times = anchorTimes(form, c.activity, kNow);
        EXPECT_EQ(times.start, c.expected.start);
        EXPECT_EQ(times.end, c.expected.end);
    }
}

TEST(EditingFormMapping, ChangedGroups)
{
    // `edit` changes a form and times that begin equal to the activity. An empty `expected` means
    // that no group counts as changed.
    struct Case {
        const char* name;
        std::function<void(ActivityFormValues&, AnchoredTimes&)> edit;
        OccurrenceChange expected;
    };
    // Times are compared by clock time: 9 December 09:00 against 1 December 09:00 is no change.
    // When one of the two does change, the group carries both, so clearing the end reports the
    // start of 09:00 together with an empty end.
    const std::vector<Case> cases{
        {"nothing", [](ActivityFormValues&, AnchoredTimes&) {}, {}},
        {"the same time on another date is no change",
         [](ActivityFormValues&, AnchoredTimes& t) { t.start = at(12, 9, 9); }, {}},
        {"status, periodicity, recurrence, dates and flags are not compared",
         [](ActivityFormValues& f, AnchoredTimes&) {
             f.status = ActivityStatus::completed;
             f.periodicity = ActivityPeriodicity::weekly;
             f.repeatCount = 4;
             f.selectedDate = midnight(12, 5);
             f.showInList = false;
         },
         {}},
        {"a cleared end time changes the times",
         [](ActivityFormValues&, AnchoredTimes& t) { t.end = std::nullopt; },
         {.times = OccurrenceChange::Times{at(12, 1, 9), std::nullopt}}},
        {"reordered tags are a change", [](ActivityFormValues& f, AnchoredTimes&) { f.tagIds = {"t2", "t1"}; },
         {.tagIds = QStringList{"t2", "t1"}}},
        {"the title is compared trimmed, the effective value counts",
         [](ActivityFormValues& f, AnchoredTimes&) { f.title = " Вечер "; }, {}},
        {"each other group",
         [](ActivityFormValues& f, AnchoredTimes&) {
             // For the optional fields the change has two levels: the outer one says that the
             // group changed, the inner one holds the new value. An empty inner value therefore
             // means "changed to none", which differs from a group that is absent.
             f.notificationMinutesBefore = std::nullopt;
             f.iconName = "book";
             f.description = "по лесу";
             f.type = ActivityType::event;
             f.priority = ActivityPriority::critical;
             f.colorValue = std::nullopt;
             f.knowledgeItemIds = {"k1"};
         },
         {.notificationMinutesBefore = std::optional<int>{}, .iconName = std::optional<QString>("book"),
          .description = QString("по лесу"), .type = ActivityType::event, .priority = ActivityPriority::critical,
          .colorValue = std::optional<qint64>{}, .knowledgeItemIds = QStringList{"k1"}}},
    };
    // The stored title is "Бег" and the override "Вечер". The form opens with "Вечер" and counts
    // as unchanged, because the comparison uses the effective title.
    Activity a = dailySeries();
    a.overrideTitle = "Вечер";
    a.tagIds = {"t1", "t2"};
    a.iconName = "run";
    a.colorValue = 0xFF00FF00;
    a.notificationMinutesBefore = 15;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityFormValues form{.title = "Вечер", .description = a.description, .type = a.type,
                                .priority = a.priority, .iconName = a.iconName, .tagIds = a.tagIds,
                                .colorValue = a.colorValue, .notificationMinutesBefore = 15};
        // Taken straight from the activity, so the times differ only where a case edits them.
        AnchoredTimes times{a.dueTime, a.endTime};
        c.edit(form, times);
        EXPECT_EQ(changedGroups(effectiveValues(a), form, times), c.expected);
    }
}

} // namespace
} // namespace orvane
