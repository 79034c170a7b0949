// The timeline's state as the view sees it: the parent's and the user's
// days counts, scrolling to now and to an activity, the 60-second clock.
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "support/fake_clock.h"
#include "timeline_test_data.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace orvane {
namespace {

using test::kToday;
using test::timedActivity;

struct Timeline {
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
    EXPECT_EQ(chosen.size(), 1);
}

TEST(TimelineController, ParentCountIsFollowedSilently)
{
    Timeline t(7);
    QSignalSpy chosen(&t.controller, &TimelineController::daysCountChosen);
    QSignalSpy top(&t.controller, &TimelineController::jumpToTopRequested);
    QSignalSpy scroll(&t.controller, &TimelineController::scrollRequested);
    t.controller.setInitialDaysCount(3);
    EXPECT_EQ(t.controller.daysCount(), 3);
    EXPECT_EQ(t.controller.days().size(), 3);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(top.size(), 1);
    ASSERT_EQ(scroll.size(), 1);
    EXPECT_DOUBLE_EQ(scroll.at(0).at(0).toDouble(), 12 * 50 - 140);
}

TEST(TimelineController, ScrollsToAnActivity)
{
    Timeline t(7);
    QSignalSpy scroll(&t.controller, &TimelineController::scrollRequested);
    QSignalSpy startChosen(&t.controller, &TimelineController::startDayChosen);

    Activity undatedTimed = timedActivity("u", kToday.addDays(9), "15:30");
    undatedTimed.dueDate.reset();
    t.controller.scrollToActivity(undatedTimed);
    EXPECT_DOUBLE_EQ(scroll.last().at(0).toDouble(), 15.5 * 50 - 140);
    EXPECT_EQ(scroll.last().at(1).toInt(), TimelineController::kScrollToActivityMs);
    EXPECT_EQ(t.controller.navigation().startDay(), kToday) << "no date: the start day stays";

    Activity bare;
    t.controller.scrollToActivity(bare);
    EXPECT_DOUBLE_EQ(scroll.last().at(0).toDouble(), 12 * 50 - 140) << "the current time";

    Activity dated = timedActivity("d", kToday.addDays(20), "08:00");
    dated.dueTime.reset();
    t.controller.scrollToActivity(dated);
    EXPECT_EQ(t.controller.navigation().startDay(), kToday.addDays(20));
    EXPECT_DOUBLE_EQ(scroll.last().at(0).toDouble(), 0);
    EXPECT_TRUE(startChosen.isEmpty()) << "the parent is not told";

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
        t.controller.setLists({timedActivity("late", kToday.addDays(2), "20:30")}, {});
        QSignalSpy scroll(&t.controller, &TimelineController::scrollRequested);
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
        t.controller.scrollToActivityValue(42);
        EXPECT_EQ(scroll.size(), 2) << "nothing for what it cannot find";
    }
}

TEST(TimelineController, TickFollowsMidnightAndTheStartDayStays)
{
    Timeline t(7, QDateTime(kToday, QTime(23, 59, 30)));
    t.controller.setLists({timedActivity("late", kToday, "23:00", "23:30")}, {});
    t.controller.sliderMoved(1);
    EXPECT_EQ(t.controller.rangeLabel(), "Сегодня");
    ASSERT_EQ(t.controller.blocks().size(), 1);
    EXPECT_DOUBLE_EQ(t.controller.blocks()[0].toMap()["opacity"].toDouble(), 0.38);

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
    EXPECT_EQ(startChosen.at(0).at(0).toDateTime(), QDateTime(kToday.addDays(7), QTime(0, 0)));
    t.controller.titleTap();
    EXPECT_EQ(t.controller.navigation().startDay(), kToday);
    QSignalSpy view(&t.controller, &TimelineController::viewModeChosen);
    t.controller.listTap();
    ASSERT_EQ(view.size(), 1);
    EXPECT_TRUE(view.at(0).at(0).toBool());
}

TEST(TimelineController, HiddenItBuildsNothingAndShownItBuildsOnceFromTheLatestLists)
{
    Timeline t(7);
    t.controller.setActive(false);
    QSignalSpy content(&t.controller, &TimelineController::contentChanged);
    t.controller.setLists({timedActivity("a", kToday, "09:00")}, {});
    t.controller.setWidth(500);
    t.controller.tick();
    t.controller.next();
    EXPECT_TRUE(content.isEmpty());
    EXPECT_TRUE(t.controller.blocks().isEmpty());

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
    t.controller.pickDisplayMode(1);
    ASSERT_EQ(t.controller.blocks().size(), 1);
    EXPECT_TRUE(t.controller.nowLine()["visible"].toBool());
    t.controller.listTap();
    EXPECT_TRUE(t.controller.blocks().isEmpty()) << "the list shows no grid";
    t.controller.listTap();
    EXPECT_EQ(t.controller.blocks().size(), 1);
}

} // namespace
} // namespace orvane
