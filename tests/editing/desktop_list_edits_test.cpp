/*
 * Tests the edits made from a row of the desktop day list. Each call receives the held snapshot
 * and an activity id, usually with a day, and returns commands, which the tests unpack or replay
 * on a copy. An edit starts from the stored record and not from the occurrence as shown; when the
 * day has an exception, time and tag changes are saved into that exception instead of the series.
 * Completion comes back as a pair, one list of commands to apply and one to undo.
 */
#include "editing_support.h"

#include "features/activities/presentation/section/desktop_list_edits.h"
#include "features/activities/presentation/widgets/activity_day_list.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::at;
using test::midnight;
using Field = DesktopListEdits::TimeField;

// The day whose row is edited. The records mostly carry dates early in December, so a mix-up of
// the viewed day and the stored date becomes visible.
const QDate kDay(2026, 12, 15);

class DesktopListEditsTest : public testing::Test {
protected:
    // Must stay declared before `edits`: members are initialised in declaration order, and `edits`
    // is built from this clock.
    test::FakeClock clock{at(12, 15, 9, 5)};
    DesktopListEdits edits{clock, test::CountingIds{}};

    // An activity with no date, no times and no recurrence; the tests add just what they need.
    static Activity plain(const char* id)
    {
        return Activity{.id = QString::fromUtf8(id), .title = QStringLiteral("Дело"), .createdAt = at(12, 1)};
    }

    // Unpacks a result that must be exactly one update. It uses EXPECT because ASSERT cannot be
    // used in a function that returns a value; on a mismatch the test goes on with an empty
    // activity instead of reading through a null pointer.
    static Activity updated(const ActivitiesCommands& commands)
    {
        EXPECT_EQ(commands.size(), 1);
        const auto* update = commands.isEmpty() ? nullptr : std::get_if<UpdateActivityEvent>(&commands.first());
        EXPECT_NE(update, nullptr);
        return update ? update->activity : Activity{};
    }

    // The series "s" whose occurrence of the day has its own time and title.
    ActivitiesSnapshot overriddenSeries() const
    {
        Activity series = test::dailySeries();
        series.tagIds = {QStringLiteral("t1")};
        // Differs from the series in times, 11:00 to 12:00 against 09:00 to 10:00, and in title.
        // It sets no tags, so the day's tags still come from the series.
        ActivityException e = test::exceptionOf(QStringLiteral("e1"), QStringLiteral("s"), midnight(12, 15));
        e.overrideDueTime = at(12, 15, 11);
        e.overrideEndTime = at(12, 15, 12);
        e.overrideTitle = QStringLiteral("Долгий бег");
        // The series sits at index 1, and the completion test reads it there by position.
        return {{plain("other"), series}, {e}};
    }
};

// One use of the time menu: the times held before, the field edited, the moment the picker opens
// on, the time picked, and the times stored afterwards.
struct TimeCase {
    const char* name;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    Field field;
    QDateTime pickerOpensOn;
    QTime picked;
    std::optional<QDateTime> storedStart;
    std::optional<QDateTime> storedEnd;
};

TEST_F(DesktopListEditsTest, TimeMenuKeepsTheDateAndStartsFromTheStoredRecord)
{
    // The picker opens on the edited time if there is one; an end without a value falls back on
    // the start, and with neither it is midnight of the viewed day. The picked time then keeps the
    // date of that moment: an end at 01:00 on 4 December set to 02:00 stays on the 4th, although
    // the start is on the 3rd.
    const std::vector<TimeCase> cases{
        {"startOnUntimed", {}, {}, Field::start, midnight(12, 15), QTime(8, 30), at(12, 15, 8, 30), {}},
        {"startKeepsItsDate", at(12, 3, 9), {}, Field::start, at(12, 3, 9), QTime(10, 15), at(12, 3, 10, 15), {}},
        {"endWithNeither", {}, {}, Field::end, midnight(12, 15), QTime(18, 0), {}, at(12, 15, 18)},
        {"endFromStart", at(12, 3, 9), {}, Field::end, at(12, 3, 9), QTime(9, 45), at(12, 3, 9), at(12, 3, 9, 45)},
        {"endOnEnd", at(12, 3, 9), at(12, 4, 1), Field::end, at(12, 4, 1), QTime(2, 0), at(12, 3, 9), at(12, 4, 2)},
    };
    for (const auto& c : cases) {
        Activity a = plain("a");
        // Differs from the viewed day on purpose: a change of time must leave the due date at 3
        // December.
        a.dueDate = midnight(12, 3);
        a.dueTime = c.start;
        a.endTime = c.end;
        // The edited record is second in the list, so it has to be found by its id.
        const ActivitiesSnapshot held{{plain("b"), a}, {}};
        EXPECT_EQ(edits.pickerTime(held, "a", kDay, c.field), c.pickerOpensOn) << c.name;
        const Activity stored = updated(edits.setTime(held, "a", kDay, c.field, c.picked));
        EXPECT_EQ(stored.dueTime, c.storedStart) << c.name;
        EXPECT_EQ(stored.endTime, c.storedEnd) << c.name;
        EXPECT_EQ(stored.dueDate, midnight(12, 3)) << c.name;
        EXPECT_EQ(stored.updatedAt, clock.now()) << c.name;
    }
    Activity timed = plain("a");
    timed.dueDate = midnight(12, 3);
    timed.dueTime = at(12, 3, 9);
    timed.endTime = at(12, 3, 10);
    // Clearing removes start and end together and leaves the due date.
    const Activity cleared = updated(edits.clearTime({{timed}, {}}, "a", kDay));
    EXPECT_EQ(cleared.dueTime, std::nullopt);
    EXPECT_EQ(cleared.endTime, std::nullopt);
    EXPECT_EQ(cleared.dueDate, midnight(12, 3));
    // An invalid QTime stands for a cancelled picker. That and an id missing from the snapshot
    // both give an empty command list, with no error.
    EXPECT_TRUE(edits.setTime({{timed}, {}}, "a", kDay, Field::start, QTime()).isEmpty()) << "cancelled";
    EXPECT_TRUE(edits.setTime({{timed}, {}}, "gone", kDay, Field::start, QTime(8, 0)).isEmpty());
}

TEST_F(DesktopListEditsTest, OverriddenOccurrenceChangesGoThroughItsException)
{
    const ActivitiesSnapshot held = overriddenSeries();
    // The occurrence's own 11:00 on this day, not the series' 09:00 of 1 December.
    EXPECT_EQ(edits.pickerTime(held, "s", kDay, Field::start), at(12, 15, 11));

    const auto moved = edits.setTime(held, "s", kDay, Field::start, QTime(7, 0));
    ASSERT_EQ(moved.size(), 1);
    const auto* saved = std::get_if<SaveActivityExceptionEvent>(&moved.first());
    ASSERT_NE(saved, nullptr);
    // The same id shows that the existing exception is rewritten and no second one is made for the
    // day. Its end and title have to come through unchanged.
    EXPECT_EQ(saved->exception.id, QStringLiteral("e1"));
    EXPECT_EQ(saved->exception.overrideDueTime, at(12, 15, 7));
    EXPECT_EQ(saved->exception.overrideEndTime, at(12, 15, 12));
    EXPECT_EQ(saved->exception.overrideTitle, QStringLiteral("Долгий бег"));

    // "Убрать время" leaves the row without a time, not with the series'.
    ActivitiesSnapshot cleared = held;
    // Replayed on a copy and read back through the day list's grouping, so the check is on what
    // the row shows and not on how the exception records the removal.
    test::applyTo(cleared, edits.clearTime(held, "s", kDay));
    const DayListGroups groups = ActivityDayList::group(cleared.activities, cleared.exceptions, kDay);
    const auto row = std::find_if(groups.thisDay.begin(), groups.thisDay.end(),
                                  [](const DayListEntry& e) { return e.shown.id == QStringLiteral("s"); });
    // A fatal check, because the iterator is dereferenced right below.
    ASSERT_NE(row, groups.thisDay.end());
    EXPECT_EQ(ActivityDayList::timeText(row->shown), QString());
    EXPECT_EQ(row->shown.title, QStringLiteral("Долгий бег"));

    const auto tagged = edits.toggleTag(held, "s", kDay, QStringLiteral("t2"));
    ASSERT_EQ(tagged.size(), 1);
    const auto* tagSave = std::get_if<SaveActivityExceptionEvent>(&tagged.first());
    ASSERT_NE(tagSave, nullptr);
    // The exception had no tags of its own, so the toggle starts from the series' t1 and stores
    // the complete resulting list, not just the added tag.
    EXPECT_EQ(tagSave->exception.overrideTagIds, (QStringList{"t1", "t2"}));

    // Another day has no exception: the stored series changes, and nothing
    // of the overridden day reaches it.
    const Activity series = updated(edits.toggleTag(held, "s", kDay.addDays(1), QStringLiteral("t1")));
    EXPECT_EQ(series.title, QStringLiteral("Бег"));
    EXPECT_EQ(series.dueTime, at(12, 1, 9));
    // t1 was the series' only tag, so switching it off leaves an empty list.
    EXPECT_TRUE(series.tagIds.isEmpty());
    const Activity linked = updated(edits.toggleKnowledge(held, "s", kDay.addDays(1), QStringLiteral("k1")));
    EXPECT_EQ(linked.knowledgeItemIds, QStringList{"k1"});
}

TEST_F(DesktopListEditsTest, LinksToggleEveryOccurrenceOrAppend)
{
    Activity a = plain("a");
    a.tagIds = {"t1", "t2", "t1"};
    // Switching a tag off removes both copies of t1. Switching one on appends it and leaves
    // existing duplicates alone.
    EXPECT_EQ(updated(edits.toggleTag({{a}, {}}, "a", kDay, "t1")).tagIds, QStringList{"t2"});
    EXPECT_EQ(updated(edits.toggleTag({{a}, {}}, "a", kDay, "t3")).tagIds, (QStringList{"t1", "t2", "t1", "t3"}));
}

TEST_F(DesktopListEditsTest, CompletionAndItsUndoStartFromTheStoredRecord)
{
    const ActivitiesSnapshot held = overriddenSeries();
    const auto series = edits.toggleComplete(held, "s", kDay);
    ASSERT_TRUE(series.has_value());
    const Activity done = updated(series->apply);
    // A series records completion as the midnight of the day, while its status stays notStarted.
    EXPECT_EQ(done.completedDates, QList<QDateTime>{midnight(12, 15)});
    EXPECT_EQ(done.title, QStringLiteral("Бег")) << "the occurrence's title stays out of the series";
    EXPECT_EQ(done.status, ActivityStatus::notStarted);
    // The undo writes back the whole earlier record, which is why it can be compared with the
    // series at index 1.
    EXPECT_EQ(updated(series->undo), held.activities.at(1));

    // With the day already among the completed ones, the same toggle takes it out again.
    const ActivitiesSnapshot again{{done}, held.exceptions};
    EXPECT_TRUE(updated(edits.toggleComplete(again, "s", kDay)->apply).completedDates.isEmpty());

    const Activity task = plain("a");
    const auto plainDone = edits.toggleComplete({{task}, {}}, "a", kDay);
    // An activity that does not repeat is completed through its status, not through a list of
    // days.
    EXPECT_EQ(updated(plainDone->apply).status, ActivityStatus::completed);
    EXPECT_EQ(updated(plainDone->undo), task);
    const Activity completed = updated(plainDone->apply);
    EXPECT_EQ(updated(edits.toggleComplete({{completed}, {}}, "a", kDay)->apply).status, ActivityStatus::notStarted);
}

TEST_F(DesktopListEditsTest, InProgressTogglesButNotForACompletedPlainActivity)
{
    Activity a = plain("a");
    EXPECT_EQ(updated(edits.toggleInProgress({{a}, {}}, "a")).status, ActivityStatus::inProgress);
    a.status = ActivityStatus::inProgress;
    EXPECT_EQ(updated(edits.toggleInProgress({{a}, {}}, "a")).status, ActivityStatus::notStarted);
    a.status = ActivityStatus::completed;
    // A completed plain activity yields no command, so this toggle cannot reopen it.
    EXPECT_TRUE(edits.toggleInProgress({{a}, {}}, "a").isEmpty());
    // No day is passed here: the status goes onto the series record itself, and the title of the
    // overridden day does not leak into it.
    const Activity series = updated(edits.toggleInProgress(overriddenSeries(), "s"));
    EXPECT_EQ(series.status, ActivityStatus::inProgress);
    EXPECT_EQ(series.title, QStringLiteral("Бег"));
}

} // namespace
} // namespace orvane
