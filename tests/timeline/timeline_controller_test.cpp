// The timeline's state as the view sees it: the parent's and the user's
// days counts, scrolling to now and to an activity, the 60-second clock.
#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "features/activities/presentation/timeline/timeline_tag_filter.h"
#include "support/fake_clock.h"
#include "timeline_test_data.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>

namespace orvane {
namespace {

using test::kToday;
using test::timedActivity;

// A controller set up the way a view would do it, with a clock the test can move. The clock is
// declared before the controller and so is destroyed after it, which matters because the
// controller is given its address.
struct Timeline {
    // With shown true, the first scroll to now is let go inside this constructor, before a test
    // can attach a spy. Spies made afterwards therefore count later scrolls alone. Pass false to
    // keep that first scroll waiting. The window width of 1000 gives 50 per hour, which the scroll
    // offsets in the tests rely on.
    explicit Timeline(int days, QDateTime now = QDateTime(kToday, QTime(12, 0)), bool shown = true)
        : clock(std::move(now))
    {
        controller.setClock(&clock);
        controller.setInitialDaysCount(days);
        controller.setWidth(779); // 100 per day at 7 days
        controller.setWindowWidth(1000);
        controller.componentComplete();
        controller.setViewReady(shown);
    }
    test::FakeClock clock;
    TimelineController controller;
};

TEST(TimelineController, UserCountSurvivesRebuildsAndIsReported)
{
    Timeline t(7);
    QSignalSpy chosen(&t.controller, &TimelineController::daysCountChosen);
    // The slider hands over a fraction; 2.6 is rounded to 3 days, and the rounded count is what
    // gets reported.
    t.controller.sliderMoved(2.6);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 3);
    // Rebuilds from new lists and from the clock keep the user's count.
    t.controller.setLists({timedActivity("a", kToday, "09:00")}, {});
    t.controller.tick();
    EXPECT_EQ(t.controller.daysCount(), 3);
    // The parent keeps the reported count: nothing moves, nothing is told.
    t.controller.setInitialDaysCount(3);
    EXPECT_EQ(t.controller.daysCount(), 3);
    // Still the one report from the slider: setting the count already in use must not echo back to
    // the parent.
    EXPECT_EQ(chosen.size(), 1);
}

TEST(TimelineController, ParentCountIsFollowedSilently)
{
    Timeline t(7);
    QSignalSpy chosen(&t.controller, &TimelineController::daysCountChosen);
    // A new count from the parent also moves the view: one jump to the top and one scroll to now,
    // although daysCountChosen stays silent. Reporting it would send the parent its own value
    // back.
    QSignalSpy top(&t.controller, &TimelineController::jumpToTopRequested);
    QSignalSpy scroll(&t.controller, &TimelineController::scrollRequested);
    t.controller.setInitialDaysCount(3);
    EXPECT_EQ(t.controller.daysCount(), 3);
    EXPECT_EQ(t.controller.days().size(), 3);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(top.size(), 1);
    ASSERT_EQ(scroll.size(), 1);
    // The offset is the hour's position less a margin of 140, here 600 - 140 = 460, so that now
    // does not stick to the upper edge.
    EXPECT_DOUBLE_EQ(scroll.at(0).at(0).toDouble(), 12 * 50 - 140);
}

TEST(TimelineController, ScrollsToAnActivity)
{
    Timeline t(7);
    QSignalSpy scroll(&t.controller, &TimelineController::scrollRequested);
    QSignalSpy startChosen(&t.controller, &TimelineController::startDayChosen);

    // The time still lies nine days ahead after the date is removed. Its hour is used for the
    // scroll, 15.5 * 50 - 140 = 635, but its day must not move the timeline.
    Activity undatedTimed = timedActivity("u", kToday.addDays(9), "15:30");
    undatedTimed.dueDate.reset();
    t.controller.scrollToActivity(undatedTimed);
    EXPECT_DOUBLE_EQ(scroll.last().at(0).toDouble(), 15.5 * 50 - 140);
    EXPECT_EQ(scroll.last().at(1).toInt(), TimelineController::kScrollToActivityMs);
    EXPECT_EQ(t.controller.navigation().startDay(), kToday) << "no date: the start day stays";

    // With neither date nor time there is no place of its own to go to, so the offset falls back
    // to the clock's 12:00.
    Activity bare;
    t.controller.scrollToActivity(bare);
    EXPECT_DOUBLE_EQ(scroll.last().at(0).toDouble(), 12 * 50 - 140) << "the current time";

    // A date without a time moves the start day and scrolls to the top of that day, offset 0,
    // rather than to the current time.
    Activity dated = timedActivity("d", kToday.addDays(20), "08:00");
    dated.dueTime.reset();
    t.controller.scrollToActivity(dated);
    EXPECT_EQ(t.controller.navigation().startDay(), kToday.addDays(20));
    EXPECT_DOUBLE_EQ(scroll.last().at(0).toDouble(), 0);
    EXPECT_TRUE(startChosen.isEmpty()) << "the parent is not told";

    // The second argument is the largest offset allowed. Offsets are held between 0 and it, and a
    // negative maximum counts as 0.
    EXPECT_EQ(t.controller.clampOffset(-140, 500), 0);
    EXPECT_EQ(t.controller.clampOffset(900, 500), 500);
    EXPECT_EQ(t.controller.clampOffset(300, -20), 0) << "content shorter than the view";
}

TEST(TimelineController, ScrollsWaitForTheViewAndTheFirstGoesToNow)
{
    {
        // Made out of sight, as in a section not shown yet: the scroll to
        // now waits, and comes once, when the view first shows.
        Timeline t(1, QDateTime(kToday, QTime(12, 0)), false);
        QSignalSpy scroll(&t.controller, &TimelineController::scrollRequested);
        // Both widths change while the scroll waits. The offset must be worked out when the scroll
        // is let go: 12 * 80 - 140 = 820, where the constructor's window would have given 460.
        t.controller.setWidth(500);
        t.controller.setWindowWidth(500); // a narrow window: 80 an hour
        EXPECT_TRUE(scroll.isEmpty());
        t.controller.setViewReady(true);
        ASSERT_EQ(scroll.size(), 1);
        EXPECT_DOUBLE_EQ(scroll.at(0).at(0).toDouble(), 12 * 80 - 140) << "at the hour height of the shown view";
        EXPECT_EQ(scroll.at(0).at(1).toInt(), TimelineController::kScrollToNowMs);
        t.controller.setViewReady(false);
        t.controller.setViewReady(true);
        EXPECT_EQ(scroll.size(), 1) << "shown again: no new scroll";
    }
    {
        // An activity asked for before the view shows replaces the scroll
        // to now.
        Timeline t(7, QDateTime(kToday, QTime(12, 0)), false);
        // The activity has to be in the lists for the lookup by id further down; the first request
        // passes the whole activity as a value instead.
        t.controller.setLists({timedActivity("late", kToday.addDays(2), "20:30")}, {});
        QSignalSpy scroll(&t.controller, &TimelineController::scrollRequested);
        // Only the scroll waits for the view. The start day changes now, so the days are already
        // right when the view appears and the offset, 20.5 * 50 - 140 = 885, is applied.
        t.controller.scrollToActivityValue(QVariant::fromValue(timedActivity("late", kToday.addDays(2), "20:30")));
        EXPECT_EQ(t.controller.navigation().startDay(), kToday.addDays(2)) << "the day moves at once";
        EXPECT_TRUE(scroll.isEmpty());
        t.controller.setViewReady(true);
        ASSERT_EQ(scroll.size(), 1);
        EXPECT_DOUBLE_EQ(scroll.at(0).at(0).toDouble(), 20.5 * 50 - 140);
        EXPECT_EQ(scroll.at(0).at(1).toInt(), TimelineController::kScrollToActivityMs);
        t.controller.scrollToActivityValue(QStringLiteral("late"));
        EXPECT_EQ(scroll.size(), 2) << "by id, at once once shown";
        t.controller.scrollToActivityValue(QStringLiteral("unknown"));
        // A value that is neither an activity nor an id is ignored like an unknown id, without a
        // scroll.
        t.controller.scrollToActivityValue(42);
        EXPECT_EQ(scroll.size(), 2) << "nothing for what it cannot find";
    }
}

TEST(TimelineController, TickFollowsMidnightAndTheStartDayStays)
{
    // Thirty seconds before midnight, so that one tick of a minute crosses into the next day.
    Timeline t(7, QDateTime(kToday, QTime(23, 59, 30)));
    t.controller.setLists({timedActivity("late", kToday, "23:00", "23:30")}, {});
    // Reaching one day by the slider leaves the hour grid in place, which is why a block is
    // expected below; a timeline that starts with one day shows cards.
    t.controller.sliderMoved(1);
    EXPECT_EQ(t.controller.rangeLabel(), "Сегодня");
    ASSERT_EQ(t.controller.blocks().size(), 1);
    // The activity ended at 23:30, before the clock's 23:59:30, so its block is dimmed.
    EXPECT_DOUBLE_EQ(t.controller.blocks()[0].toMap()["opacity"].toDouble(), 0.38);

    // The clock alone changes nothing; the controller reads it again in tick(). The label then
    // turns from "today" into the full date, since the day shown is now yesterday.
    t.clock.set(QDateTime(kToday.addDays(1), QTime(0, 0, 30)));
    t.controller.tick();
    EXPECT_EQ(t.controller.navigation().startDay(), kToday);
    EXPECT_EQ(t.controller.rangeLabel(), "15 декабря 2026");
    EXPECT_FALSE(t.controller.nowLine()["visible"].toBool()) << "today is no longer shown";
}

TEST(TimelineController, StepsReportTheStartDay)
{
    Timeline t(7);
    QSignalSpy startChosen(&t.controller, &TimelineController::startDayChosen);
    t.controller.next();
    ASSERT_EQ(startChosen.size(), 1);
    // One step covers the whole range shown, seven days here, and the day is reported as a date
    // and time at midnight.
    EXPECT_EQ(startChosen.at(0).at(0).toDateTime(), QDateTime(kToday.addDays(7), QTime(0, 0)));
    t.controller.titleTap();
    EXPECT_EQ(t.controller.navigation().startDay(), kToday);
    QSignalSpy view(&t.controller, &TimelineController::viewModeChosen);
    t.controller.listTap();
    ASSERT_EQ(view.size(), 1);
    // The argument is true when the list view is switched on.
    EXPECT_TRUE(view.at(0).at(0).toBool());
}

TEST(TimelineController, HiddenItBuildsNothingAndShownItBuildsOnceFromTheLatestLists)
{
    Timeline t(7);
    t.controller.setActive(false);
    QSignalSpy content(&t.controller, &TimelineController::contentChanged);
    // These four calls would each change what is shown. While inactive they must only be
    // remembered, not built one by one.
    t.controller.setLists({timedActivity("a", kToday, "09:00")}, {});
    t.controller.setWidth(500);
    t.controller.tick();
    t.controller.next();
    EXPECT_TRUE(content.isEmpty());
    EXPECT_TRUE(t.controller.blocks().isEmpty());

    // Undoes the step of next(), so that today, with its one activity, is in the range again when
    // the build happens.
    t.controller.previous();
    t.controller.setActive(true);
    ASSERT_EQ(content.size(), 1);
    ASSERT_EQ(t.controller.blocks().size(), 1);
    EXPECT_EQ(t.controller.blocks()[0].toMap()["id"].toString(), QStringLiteral("a"));
    // Shown again with nothing new: nothing is built.
    t.controller.setActive(false);
    t.controller.setActive(true);
    EXPECT_EQ(content.size(), 1);
}

TEST(TimelineController, TheDayIndexIsMadeAgainOnlyForNewLists)
{
    Timeline t(7);
    t.controller.setLists({timedActivity("a", kToday, "09:00")}, {});
    // The address stands for the index's identity: comparing contents could not tell a kept index
    // from one rebuilt with equal lists.
    const TimelineDayIndex* index = &t.controller.dayIndex();
    // Rebuilds for the layout, the clock or the days keep it.
    t.controller.setWidth(500);
    t.controller.tick();
    t.controller.next();
    EXPECT_EQ(&t.controller.dayIndex(), index);
    t.controller.setLists({timedActivity("a", kToday, "09:00"), timedActivity("b", kToday, "10:00")}, {});
    EXPECT_NE(&t.controller.dayIndex(), index);
    EXPECT_EQ(t.controller.dayIndex().activitiesForDay(kToday).size(), 2);
}

TEST(TimelineController, OnlyTheHourGridMakesBlocks)
{
    Timeline t(1); // the card view
    t.controller.setLists({timedActivity("a", kToday, "09:00", "13:00")}, {});
    EXPECT_TRUE(t.controller.blocks().isEmpty());
    EXPECT_FALSE(t.controller.nowLine()["visible"].toBool());
    EXPECT_EQ(t.controller.progress()["total"].toInt(), 1) << "the card view's header still counts";
    // Picks the hour grid for the single day. The two list taps below then leave and return, and
    // the grid choice has to survive them, or the last check would find cards and no blocks.
    t.controller.pickDisplayMode(1);
    ASSERT_EQ(t.controller.blocks().size(), 1);
    EXPECT_TRUE(t.controller.nowLine()["visible"].toBool());
    t.controller.listTap();
    EXPECT_TRUE(t.controller.blocks().isEmpty()) << "the list shows no grid";
    t.controller.listTap();
    EXPECT_EQ(t.controller.blocks().size(), 1);
}


Activity tagged(Activity a, QStringList tags)
{
    a.tagIds = std::move(tags);
    return a;
}

// Makes an exception for one day of a series, stored under seriesId. movedTo is an "HH:mm" time on
// that same day. The "-deleted" suffix keeps the ids of a removal and a move on one day apart.
ActivityException exceptionOf(const QString& seriesId, const QDate& day, std::optional<QString> movedTo = {},
                              bool deleted = false)
{
    ActivityException e;
    e.id = seriesId + day.toString(Qt::ISODate) + (deleted ? "-deleted" : "");
    e.activityId = seriesId;
    e.originalDate = QDateTime(day, QTime(0, 0));
    if (movedTo) {
        e.overrideDueTime = QDateTime(day, QTime::fromString(*movedTo, QStringLiteral("HH:mm")));
    }
    e.isDeleted = deleted;
    return e;
}

QStringList idsOf(const QList<Activity>& list)
{
    QStringList ids;
    for (const auto& a : list) {
        ids.append(a.id);
    }
    return ids;
}

QStringList idsOf(const QList<ActivityException>& list)
{
    QStringList ids;
    for (const auto& e : list) {
        ids.append(e.id);
    }
    return ids;
}

TEST(TimelineTagFilter, KeepsTheTagsActivitiesAndTheirSeriesExceptions)
{
    Activity plain = tagged(timedActivity("plain", kToday, "09:00"), {"t", "x"});
    Activity other = tagged(timedActivity("other", kToday, "10:00"), {"x"});
    // A member of a series, as records from the server can be: its
    // exceptions are stored under the root series id.
    Activity member = tagged(test::dailyActivity("member", kToday, "11:00"), {"t"});
    // From here on exceptions for this activity are looked up under "root"; one stored under
    // "member" must not match.
    member.rootSeriesId = QStringLiteral("root");
    Activity series = tagged(test::dailyActivity("series", kToday, "12:00"), {"t"});
    Activity untaggedSeries = test::dailyActivity("untagged", kToday, "13:00");
    // The tag given to one occurrence only does not bring its activity in.
    ActivityException taggedOnce = exceptionOf("untagged", kToday);
    taggedOnce.overrideTagIds = QStringList{"t"};
    const QList<Activity> all{plain, other, member, series, untaggedSeries};
    const QList<ActivityException> exceptions{exceptionOf("root", kToday, "15:00"), exceptionOf("member", kToday),
                                              exceptionOf("series", kToday, {}, true), taggedOnce};

    const QList<Activity> shown = TimelineTagFilter::activitiesWithTag(all, "t");
    EXPECT_EQ(idsOf(shown), (QStringList{"plain", "member", "series"}));
    // Entry 0 comes in through the member's root id and entry 2 through the series' own id. Entry
    // 1 is stored under the member's id, and the last belongs to a series that the tag did not
    // select, so both drop out.
    EXPECT_EQ(idsOf(TimelineTagFilter::exceptionsOf(exceptions, shown)),
              (QStringList{idsOf(exceptions)[0], idsOf(exceptions)[2]}))
        << "the member's by its root series id, not its own id";
    EXPECT_TRUE(TimelineTagFilter::activitiesWithTag(all, "none").isEmpty());
}

TEST(TimelineController, TheTagFilterComesBeforeTheDayIndex)
{
    Timeline t(1);
    // The series started three days ago, so it occurs both today and tomorrow, while its
    // exceptions sit under the root id. That lets the test see a move today and a deletion
    // tomorrow pass through the filter.
    Activity member = tagged(test::dailyActivity("member", kToday.addDays(-3), "11:00", "12:00"), {"t"});
    member.rootSeriesId = QStringLiteral("root");
    const QList<Activity> all{tagged(timedActivity("a", kToday, "09:00"), {"t"}),
                              timedActivity("b", kToday, "10:00"), member};
    const QList<ActivityException> exceptions{exceptionOf("root", kToday, "15:00"),
                                              exceptionOf("root", kToday.addDays(1), {}, true)};
    t.controller.setLists(all, exceptions);
    ASSERT_EQ(t.controller.dayIndex().activitiesForDay(kToday).size(), 3);

    t.controller.setTagFilter("t");
    EXPECT_EQ(idsOf(t.controller.activities()), (QStringList{"a", "member"}));
    EXPECT_EQ(t.controller.exceptions().size(), 2);
    const QList<Activity> today = t.controller.dayIndex().activitiesForDay(kToday);
    ASSERT_EQ(today.size(), 2);
    const auto moved = std::find_if(today.begin(), today.end(), [](const Activity& a) { return a.id == "member"; });
    ASSERT_NE(moved, today.end());
    EXPECT_EQ(ActivityEffective::effectiveDueTime(*moved)->time(), QTime(15, 0)) << "moved on the tag's timeline";
    // Without its exception the daily series would show here; the other two activities are for
    // today alone.
    EXPECT_TRUE(t.controller.dayIndex().activitiesForDay(kToday.addDays(1)).isEmpty()) << "deleted there";
    EXPECT_EQ(t.controller.progress()["total"].toInt(), 2) << "the day's header counts the tag's only";

    // New lists go through the filter too; an empty filter shows all again.
    t.controller.setLists(all.mid(1), exceptions);
    // The first activity was cut from the new lists, leaving "b" and "member", of which one
    // carries the tag. The filter set earlier has to apply without being set again.
    EXPECT_EQ(idsOf(t.controller.activities()), QStringList{"member"});
    t.controller.setTagFilter({});
    EXPECT_EQ(idsOf(t.controller.activities()), (QStringList{"b", "member"}));
}

} // namespace
} // namespace orvane
