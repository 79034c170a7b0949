// The horizontal strip: which activities a day shows, where its blocks and
// rows go, the opening scroll, the loading of more days and the days built
// near the view.
#include "features/activities/domain/entities/activity_exception.h"
#include "features/activities/presentation/timeline/horizontal_timeline_controller.h"
#include "features/activities/presentation/timeline/horizontal_timeline_layout.h"
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "support/fake_clock.h"
#include "timeline_test_data.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vector>

namespace orvane {
namespace {

namespace Strip = HorizontalTimelineLayout;
using test::dailyActivity;
using test::kToday;
using test::timedActivity;

QStringList idsOf(const QList<Activity>& list)
{
    QStringList ids;
    for (const auto& a : list) {
        ids.append(a.id);
    }
    return ids;
}

// An exception is tied to one occurrence by the series id and the start of the original day. The
// caller then makes it a deletion or sets the overrides.
ActivityException exceptionOn(const QString& id, const QString& series, const QDate& day)
{
    ActivityException e;
    e.id = id;
    e.activityId = series;
    e.originalDate = day.startOfDay();
    return e;
}

// Builds one index over activities that each differ in a single respect, then asks it for three
// neighbouring days. The Monday and Wednesday lists show that whatever changed the series on
// Tuesday stays on Tuesday.
TEST(HorizontalTimelineDays, ShowsTheActivitiesOfEachDay)
{
    const QDate tuesday = kToday;
    const QDate monday = kToday.addDays(-1);
    Activity done = timedActivity("done", tuesday, "08:00");
    done.status = ActivityStatus::completed;
    Activity untimed = timedActivity("untimed", tuesday, "08:00");
    untimed.dueTime = std::nullopt;
    Activity hidden = timedActivity("hidden", tuesday, "08:00");
    hidden.showOnTimeline = false;
    Activity seriesDone = dailyActivity("seriesDone", monday.addDays(-5), "07:00");
    // Completion of a series is kept per day: seriesDone drops out on Tuesday but is still listed
    // on Monday and Wednesday.
    seriesDone.completedDates = {tuesday.startOfDay()};
    // Due on Monday, starting on Tuesday: shown on Tuesday only.
    Activity dueMonday = timedActivity("dueMonday", tuesday, "12:00");
    dueMonday.dueDate = monday.startOfDay();
    Activity early = timedActivity("early", tuesday, "09:00");
    early.createdAt = QDateTime(QDate(2025, 1, 1), QTime(8, 0));
    Activity sameB = timedActivity("sameB", tuesday, "10:00");
    Activity sameA = timedActivity("sameA", tuesday, "10:00");
    Activity series = dailyActivity("s", monday.addDays(-5), "06:00");
    // sameB stands ahead of early and sameA here, so the expected Tuesday order can only come from
    // sorting and not from the order of input.
    const QList<Activity> activities{done, untimed, hidden, seriesDone, dueMonday, sameB, early, sameA, series};
    ActivityException gone = exceptionOn("x1", "s", monday);
    gone.isDeleted = true;
    ActivityException moved = exceptionOn("x2", "s", tuesday);
    moved.overrideTitle = QString("Бег вечером");
    // Moves the occurrence from 06:00 to 19:00, which is why "s" comes last on Tuesday but first
    // on Wednesday.
    moved.overrideDueTime = QDateTime(tuesday, QTime(19, 0));
    // With startOnly a one-off activity appears only on the day it starts, which keeps dueMonday
    // out of Monday's list.
    const TimelineDayIndex index(activities, {gone, moved}, TimelineDayIndex::PlainDays::startOnly);

    struct Case {
        const char* name;
        QDate day;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"Tuesday: done, untimed, hidden and the series done that day are left out; equal starts by creation, then "
         "id; the live exception moves its occurrence",
         tuesday, {"early", "sameA", "sameB", "dueMonday", "s"}},
        {"Monday: the deleted exception hides the occurrence, the due date alone shows nothing", monday, {"seriesDone"}},
        {"Wednesday: both series as stored", tuesday.addDays(1), {"s", "seriesDone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(index.timedActivitiesForDay(c.day)), c.expected);
        // The count is a separate call from the list, and the two must agree for the same day.
        EXPECT_EQ(index.timedCountForDay(c.day), c.expected.size());
    }
    const QList<Activity> shown = index.timedActivitiesForDay(tuesday);
    EXPECT_EQ(shown.last().title, "Бег вечером") << "the exception retitles its own day only";
    EXPECT_EQ(index.timedActivitiesForDay(tuesday.addDays(1)).first().title, "s");
    // The vertical grid also shows a one-off on its due date's day.
    EXPECT_TRUE(idsOf(TimelineDayIndex(activities, {gone, moved}).timedActivitiesForDay(monday)).contains("dueMonday"));
}

// A day is 1200 wide and an hour 50. With 7 days loaded before the start day, x is (offset + 7) *
// 1200 + start / 60 * 50, and y is 90 + row * 50. At offset 0, 10:00 lands at 8400 + 500 = 8900.
TEST(HorizontalTimelineLayout, BlocksAndRows)
{
    struct Case {
        const char* name;
        int offset;
        int row;
        int start;
        std::optional<int> length; // minutes
        Strip::Block expected;
    };
    // The cut at the strip's end comes before the minimum width. At 21:15 on the last day 2.75
    // hours remain, so the width is 137.5. At 23:50 only about 8.3 remain, which is raised to
    // 12.5, so that block reaches slightly past the end.
    const std::vector<Case> cases{
        {"10:00 to 11:20 on the start day", 0, 0, 600, 80, {7 * 1200 + 500, 90, 80.0 / 60 * 50}},
        {"no end is 120 wide", 1, 2, 9 * 60, std::nullopt, {8 * 1200 + 450, 190, 120}},
        {"23:00 to 01:00 runs into the next day", -7, 1, 23 * 60, 120, {23 * 50, 140, 100}},
        {"21:15 to 01:15 on the last day stops at the strip's end", 7, 0, 21 * 60 + 15, 240,
         {14 * 1200 + 21.25 * 50, 90, 2.75 * 50}},
        {"23:50 to 02:00 on the last day keeps a quarter hour", 7, 0, 23 * 60 + 50, 130,
         {14 * 1200 + (23 + 50.0 / 60) * 50, 90, 12.5}},
        {"five minutes is raised to a quarter hour", 0, 0, 600, 5, {7 * 1200 + 500, 90, 12.5}},
        {"the same start and end is a quarter hour", 0, 0, 600, 0, {7 * 1200 + 500, 90, 12.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Strip::block(c.offset, 7, 7, c.row, c.start, c.length), c.expected);
    }
    // An empty strip still has two rows. The height is 110 + 50 * rows, so two rows give 210.
    EXPECT_EQ(Strip::rows(0), 2);
    EXPECT_EQ(Strip::rows(3), 3);
    EXPECT_DOUBLE_EQ(Strip::contentHeight(2), 210);
    // The start day counts as well: 7 + 1 + 7 = 15 days of 1200 make 18000, and 57 + 1 + 57 = 115
    // days make 138000.
    EXPECT_DOUBLE_EQ(Strip::contentWidth(7, 7), 18000);
    EXPECT_DOUBLE_EQ(Strip::contentWidth(57, 57), 138000);
}

TEST(HorizontalTimelineLayout, LoadsNearEitherEndAndKeepsTheDaysInView)
{
    // The largest scroll offset: fifteen days of content less a view 1000 wide.
    const double max = 18000 - 1000;
    struct Case {
        const char* name;
        double offset;
        Strip::Load expected;
    };
    // The threshold is 5 * 1200 = 6000 from either end and is strict: exactly 6000 loads nothing,
    // 5999 does.
    const std::vector<Case> cases{
        {"just under five days from the left", 5999, Strip::Load::before},
        {"five days from the left", 6000, Strip::Load::none},
        {"the middle", 8000, Strip::Load::none},
        {"five days from the right", max - 6000, Strip::Load::none},
        {"less than five days from the right", max - 5999, Strip::Load::after},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Strip::loadFor(c.offset, max), c.expected);
    }
    // Five days added on the left push the content right by 6000, so the offset grows by the same
    // amount to keep the same days in view.
    EXPECT_DOUBLE_EQ(Strip::offsetAfterLoadBefore(5000), 11000);
    // The opening scroll: the current hour less 200, kept in range.
    EXPECT_DOUBLE_EQ(Strip::openingOffset(7, 10, max), 7 * 1200 + 500 - 200);
    // Hour 2 gives 100 - 200 = -100, raised to 0. In the next check hour 23 gives 8400 + 1150 -
    // 200 = 9350, cut to the maximum of 8000.
    EXPECT_DOUBLE_EQ(Strip::openingOffset(0, 2, max), 0);
    EXPECT_DOUBLE_EQ(Strip::openingOffset(7, 23, 8000), 8000);
}

// A controller set up the way QML would do it: properties first, then componentComplete(). The
// start day is today, the time 10:40 and the view 1000 wide, so the largest scroll offset is
// 17000.
struct StripFixture {
    explicit StripFixture(QDateTime now = QDateTime(kToday, QTime(10, 40))) : clock(std::move(now))
    {
        controller.setClock(&clock);
        controller.setStartDay(kToday.startOfDay());
        controller.setViewWidth(1000);
        controller.componentComplete();
    }
    // Reads the offsets of the days currently built, relative to the start day, in the
    // controller's order.
    QList<int> builtOffsets() const
    {
        QList<int> offsets;
        for (const auto& day : controller.days()) {
            offsets.append(day.toMap().value("offset").toInt());
        }
        return offsets;
    }
    // Declared before the controller, which is given a pointer to it. Members are destroyed in
    // reverse order, so the clock outlives the controller.
    test::FakeClock clock;
    HorizontalTimelineController controller;
};

// The row count comes from the busiest loaded day, whereas blocks exist only for days built near
// the view.
TEST(HorizontalTimelineController, EmptyStripAndRows)
{
    StripFixture t;
    EXPECT_EQ(t.controller.rows(), 2);
    EXPECT_DOUBLE_EQ(t.controller.contentWidth(), 18000);
    EXPECT_DOUBLE_EQ(t.controller.contentHeight(), 210);
    EXPECT_TRUE(t.controller.blocks().isEmpty());

    // Three on one day and one on another: three rows, the lone one on row 0.
    t.controller.setLists({timedActivity("a", kToday, "09:00", "10:00"), timedActivity("b", kToday, "11:00"),
                           timedActivity("c", kToday, "12:00"), timedActivity("d", kToday.addDays(1), "15:00")},
                          {});
    EXPECT_EQ(t.controller.rows(), 3);
    EXPECT_DOUBLE_EQ(t.controller.contentHeight(), 260);
    // Brings the next day's column into view, so that the block of "d" gets built.
    t.controller.setViewX(8 * 1200);
    const auto blocks = t.controller.blocks();
    // Looked up by id because today's column is built too, so the list also holds the blocks of a,
    // b and c.
    const auto d = std::find_if(blocks.cbegin(), blocks.cend(),
                                [](const QVariant& b) { return b.toMap().value("id") == "d"; });
    ASSERT_NE(d, blocks.cend());
    EXPECT_DOUBLE_EQ(d->toMap().value("y").toDouble(), 90);
    EXPECT_DOUBLE_EQ(d->toMap().value("x").toDouble(), 8 * 1200 + 750);
    // A day far from the view counts for the rows but is not built.
    t.controller.setLists({timedActivity("far1", kToday.addDays(-6), "09:00"),
                           timedActivity("far2", kToday.addDays(-6), "10:00"),
                           timedActivity("far3", kToday.addDays(-6), "11:00")},
                          {});
    // The view is still at 9600 while the day six days back starts at 1200, so its three
    // activities count for the rows without being drawn.
    EXPECT_EQ(t.controller.rows(), 3);
    EXPECT_TRUE(t.controller.blocks().isEmpty());
}

// The strip draws one block per activity in the column of its start day,
// as long as the activity lasts: an end on the next day, or one before the
// start, runs on into the next day's column, which gets no block of its own.
TEST(HorizontalTimelineController, TimesOverMidnightRunIntoTheNextDay)
{
    // left is measured from the start of the day's column and width is the duration at 50 per
    // hour, both worked out by hand.
    struct Case {
        const char* name;
        QTime start;
        QDateTime end;
        double left;
        double width;
    };
    const QDate tomorrow = kToday.addDays(1);
    // An end before the start on the same day is read as the next day: 18:00 to 16:00 lasts 22
    // hours and is 1100 wide. Equal times are not read as a full day; they get the quarter-hour
    // minimum of 12.5.
    const std::vector<Case> cases{
        {"10:00 to 12:00 on the day", QTime(10, 0), QDateTime(kToday, QTime(12, 0)), 500, 100},
        {"22:00 to 02:00 the next day", QTime(22, 0), QDateTime(tomorrow, QTime(2, 0)), 1100, 200},
        {"21:15 to 01:15 stored on the same day", QTime(21, 15), QDateTime(kToday, QTime(1, 15)), 1062.5, 200},
        {"21:00 to midnight", QTime(21, 0), QDateTime(tomorrow, QTime(0, 0)), 1050, 150},
        {"18:00 to 16:00 on the same day", QTime(18, 0), QDateTime(kToday, QTime(16, 0)), 900, 22 * 50},
        {"the same start and end", QTime(9, 0), QDateTime(kToday, QTime(9, 0)), 450, 12.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StripFixture t;
        Activity a = timedActivity(QStringLiteral("a"), kToday, c.start.toString(u"HH:mm"));
        // Set directly so that the end keeps its exact date, since the same clock time can be
        // stored on either day.
        a.endTime = c.end;
        t.controller.setLists({a}, {});
        t.controller.setViewX(7 * 1200);
        // Makes sure the next day's column is built; otherwise finding no block there would prove
        // nothing.
        ASSERT_EQ(t.builtOffsets(), (QList<int>{-1, 0, 1}));
        const auto blocks = t.controller.blocks();
        ASSERT_EQ(blocks.size(), 1) << "one block, none on the next day";
        const auto block = blocks.first().toMap();
        EXPECT_EQ(block.value("dayOffset").toInt(), 0);
        EXPECT_DOUBLE_EQ(block.value("x").toDouble(), 7 * 1200 + c.left);
        EXPECT_DOUBLE_EQ(block.value("width").toDouble(), c.width);
    }
}

// The days touched by the view are built plus one on either side, limited to the days that are
// loaded.
TEST(HorizontalTimelineController, BuildsOnlyTheDaysNearTheView)
{
    StripFixture t;
    // The view covers 8700 to 9700 and so crosses the day boundary at 9600, which puts two days in
    // view.
    t.controller.setViewX(7 * 1200 + 300);
    EXPECT_EQ(t.builtOffsets(), (QList<int>{-1, 0, 1, 2})) << "the day before, the two in view, the day after";
    t.controller.setViewX(0);
    // At the left edge no earlier day is loaded, so only the day in view and the one after it are
    // built.
    EXPECT_EQ(t.builtOffsets(), (QList<int>{-7, -6}));
    const auto first = t.controller.days().first().toMap();
    EXPECT_EQ(first.value("label").toString(), "8 дек.");
    EXPECT_DOUBLE_EQ(first.value("x").toDouble(), 0);
    t.controller.setViewX(6 * 1200);
    EXPECT_EQ(t.builtOffsets(), (QList<int>{-2, -1, 0}));
    EXPECT_EQ(t.controller.days()[2].toMap().value("label").toString(), "Сегодня");
}

// Follows the order the controller depends on: the view becomes ready, the opening scroll is
// requested, its end is reported, and only then does scrolling load more days.
TEST(HorizontalTimelineController, OpensOnTheCurrentHourOnceTheViewIsLaidOut)
{
    StripFixture t;
    QSignalSpy scroll(&t.controller, &HorizontalTimelineController::scrollRequested);
    QSignalSpy jump(&t.controller, &HorizontalTimelineController::jumpRequested);
    // Before the opening scroll has ended nothing loads, even at the end.
    t.controller.scrolled(0, 17000);
    EXPECT_EQ(t.controller.daysBefore(), 7);
    EXPECT_TRUE(scroll.isEmpty()) << "no laid-out view yet";
    t.controller.setViewReady(true);
    ASSERT_EQ(scroll.size(), 1);
    // Aims at the whole hour: at 10:40 the target is 8400 + 500 - 200 = 8700, with the minutes
    // ignored.
    EXPECT_DOUBLE_EQ(scroll[0][0].toDouble(), 7 * 1200 + 10 * 50 - 200);
    EXPECT_EQ(scroll[0][1].toInt(), 600);
    // A view that is laid out again must not be thrown back to the current hour.
    t.controller.setViewReady(false);
    t.controller.setViewReady(true);
    EXPECT_EQ(scroll.size(), 1) << "only once";
    // From here on, scrolled() may load days.
    t.controller.openingScrollEnded();
    ASSERT_TRUE(t.controller.initialScrollDone());

    // Near the left end: five days more on the left, and the same days in view.
    t.controller.scrolled(5000, 17000);
    EXPECT_EQ(t.controller.daysBefore(), 12);
    // 12 + 1 + 7 = 20 days of 1200. The view's largest offset is now 23000, the value passed to
    // the next scrolled().
    EXPECT_DOUBLE_EQ(t.controller.contentWidth(), 24000);
    ASSERT_EQ(jump.size(), 1);
    EXPECT_DOUBLE_EQ(jump[0][0].toDouble(), 11000);
    EXPECT_TRUE(t.controller.isLoadingMore());
    t.controller.scrolled(100, 23000);
    EXPECT_EQ(t.controller.daysBefore(), 12) << "no load while one settles";
    // Created after the load has begun, so it records only what follows. wait() then runs the
    // event loop until loading settles.
    QSignalSpy settled(&t.controller, &HorizontalTimelineController::loadingChanged);
    ASSERT_TRUE(settled.wait());
    EXPECT_FALSE(t.controller.isLoadingMore());
    // Near the right end: five days more on the right, the offset kept.
    t.controller.scrolled(23000 - 1000 - 100, 23000);
    EXPECT_EQ(t.controller.daysAfter(), 12);
    // Days added on the right don't move the ones in view, so no second jump is requested.
    EXPECT_EQ(jump.size(), 1);
    ASSERT_TRUE(settled.wait());
    // No load during a drag.
    t.controller.setFrozen(true);
    // An offset of 100 would load days on the left if the strip weren't frozen. The maximum is now
    // 25 * 1200 - 1000 = 29000.
    t.controller.scrolled(100, 29000);
    EXPECT_EQ(t.controller.daysBefore(), 12);
    t.controller.setFrozen(false);
}

TEST(HorizontalTimelineController, NowMarkerOnlyForTodayAsStartDay)
{
    StripFixture t;
    auto marker = t.controller.nowMarker();
    ASSERT_TRUE(marker.value("visible").toBool());
    // Unlike the opening scroll, the marker includes the minutes: 10:40 is 533.33 into the day.
    // The 5 taken off shifts it left of that point.
    EXPECT_DOUBLE_EQ(marker.value("x").toDouble(), 7 * 1200 + (10 + 40 / 60.0) * 50 - 5);
    EXPECT_DOUBLE_EQ(marker.value("y").toDouble(), 84);
    // The height follows the rows: the two rows of an empty strip give 100, plus 26.
    EXPECT_DOUBLE_EQ(marker.value("height").toDouble(), 2 * 50 + 26);
    // Another start day: no marker, even with today loaded; the opening
    // scroll still aims at the current hour of the start day's column.
    StripFixture other;
    // Today is then two days before the start day, still among the seven loaded on the left.
    other.controller.setStartDay(kToday.addDays(2).startOfDay());
    EXPECT_FALSE(other.controller.nowMarker().value("visible").toBool());
    QSignalSpy scroll(&other.controller, &HorizontalTimelineController::scrollRequested);
    other.controller.setViewReady(true);
    ASSERT_EQ(scroll.size(), 1);
    // The start day sits at 7 * 1200 whatever its date, so the target is the same 8700 as when it
    // is today.
    EXPECT_DOUBLE_EQ(scroll[0][0].toDouble(), 7 * 1200 + 10 * 50 - 200);
    // The minute's tick moves the marker.
    t.clock.advanceMs(20 * 60 * 1000);
    t.controller.tick();
    EXPECT_DOUBLE_EQ(t.controller.nowMarker().value("x").toDouble(), 7 * 1200 + 11 * 50 - 5);
}

} // namespace
} // namespace orvane
