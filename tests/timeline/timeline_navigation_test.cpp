// The timeline's modes, visible days, days-count changes, steps, the range
// label and the floating pill.
#include "features/activities/presentation/timeline/timeline_navigation.h"
#include "timeline_test_data.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::kToday;
using Mode = TimelineDisplayMode;

TEST(TimelineDaySelection, PerViewAndInitialCount)
{
    struct Case {
        int initial;
        bool force;
        Mode mode;
        int count;
        int visible;
    };
    const QList<Case> cases{
        {1, false, Mode::timeline, 1, 1}, {1, true, Mode::days, 1, 1},   {0, false, Mode::days, 1, 1},
        {3, false, Mode::days, 3, 3},     {15, false, Mode::days, 14, 14}, {30, false, Mode::calendar, 30, 0},
        {7, true, Mode::days, 7, 7},
    };
    for (const auto& c : cases) {
        const TimelineNavigation nav(c.initial, c.force, std::nullopt, kToday);
        EXPECT_EQ(nav.displayMode(), c.mode) << c.initial << " " << c.force;
        EXPECT_EQ(nav.daysCount(), c.count) << c.initial;
        EXPECT_EQ(nav.visibleDays().size(), c.visible) << c.initial;
        EXPECT_EQ(nav.startDay(), kToday);
    }
    // The list view shows the start day alone whatever count is kept.
    TimelineNavigation nav(7, false, kToday.addDays(3), kToday);
    EXPECT_EQ(nav.visibleDays(), (QList<QDate>{kToday.addDays(3), kToday.addDays(4), kToday.addDays(5),
                                               kToday.addDays(6), kToday.addDays(7), kToday.addDays(8),
                                               kToday.addDays(9)}));
    nav.toggleList(kToday);
    EXPECT_EQ(nav.visibleDays(), (QList<QDate>{kToday.addDays(3)}));
    EXPECT_EQ(nav.daysCount(), 7);
}

TEST(TimelineDaysCount, ChangesFromSliderParentAndCalendar)
{
    using Effects = TimelineNavigation::Effects;
    // A count of 1 while the card view is shown changes nothing.
    TimelineNavigation card(1, false, std::nullopt, kToday);
    EXPECT_EQ(card.changeDaysCount(1, {}, kToday, 0), Effects{});
    EXPECT_EQ(card.displayMode(), Mode::timeline);

    // The slider at 1 in the days mode: one column, not the card view.
    TimelineNavigation grid(7, false, std::nullopt, kToday);
    EXPECT_EQ(grid.changeDaysCount(1, {}, kToday, 0), (Effects{true, 1, true, true}));
    EXPECT_EQ(grid.displayMode(), Mode::days);
    EXPECT_EQ(grid.daysCount(), 1);

    // A parent change: not told back, to the top and to now.
    TimelineNavigation parent(7, false, std::nullopt, kToday);
    EXPECT_EQ(parent.changeDaysCount(3, {std::nullopt, true, false}, kToday, 500), (Effects{true, {}, true, true}));
    EXPECT_EQ(parent.daysCount(), 3);
    EXPECT_TRUE(parent.showFloatingNav()) << "recomputed from the offset";

    // Out of range restores the last count; 30 opens the calendar on the
    // first of the month with the pill.
    EXPECT_EQ(parent.changeDaysCount(20, {}, kToday, 0).notifyDaysCount, 3);
    EXPECT_EQ(parent.daysCount(), 3);
    EXPECT_FALSE(parent.showFloatingNav());
    parent.changeDaysCount(30, {}, kToday, 0);
    EXPECT_EQ(parent.displayMode(), Mode::calendar);
    EXPECT_EQ(parent.startDay(), QDate(2026, 12, 1));
    EXPECT_TRUE(parent.showFloatingNav());

    // A calendar day tap: one column on that day, the parent told 1.
    const QDate tapped(2026, 12, 24);
    EXPECT_EQ(parent.changeDaysCount(1, {tapped}, kToday, 0).notifyDaysCount, 1);
    EXPECT_EQ(parent.displayMode(), Mode::days);
    EXPECT_EQ(parent.startDay(), tapped);

    // A parent change while the list shows keeps the list.
    TimelineNavigation list(7, false, std::nullopt, kToday);
    list.toggleList(kToday);
    list.changeDaysCount(3, {std::nullopt, true, false}, kToday, 0);
    EXPECT_EQ(list.viewMode(), TimelineViewMode::list);
}

TEST(TimelineModes, PicksAndTheListDot)
{
    TimelineNavigation nav(1, false, kToday.addDays(5), kToday);
    auto effects = nav.pickDisplayMode(Mode::days, kToday, 0);
    EXPECT_EQ(nav.displayMode(), Mode::days);
    EXPECT_EQ(nav.daysCount(), 7) << "the last count, initially 7";
    EXPECT_EQ(nav.startDay(), kToday);
    EXPECT_EQ(effects.notifyDaysCount, 7);
    EXPECT_TRUE(effects.scrollToNow);

    // Leaving the list: no scroll to now.
    nav.toggleList(kToday);
    EXPECT_FALSE(nav.pickDisplayMode(Mode::days, kToday, 0).scrollToNow);
    EXPECT_EQ(nav.viewMode(), TimelineViewMode::timeline);

    // The card view without forceDaysMode stays the card view.
    effects = nav.pickDisplayMode(Mode::timeline, kToday, 0);
    EXPECT_EQ(nav.displayMode(), Mode::timeline);
    EXPECT_EQ(nav.daysCount(), 1);
    EXPECT_FALSE(effects.jumpToTop);
    TimelineNavigation forced(7, true, std::nullopt, kToday);
    forced.pickDisplayMode(Mode::timeline, kToday, 0);
    EXPECT_EQ(forced.displayMode(), Mode::days);
    EXPECT_EQ(forced.daysCount(), 1);

    // Out of the calendar the pill follows the offset again, in the card
    // view too, where the count change does nothing.
    for (const Mode mode : {Mode::timeline, Mode::days}) {
        for (const double offset : {0.0, 81.0}) {
            SCOPED_TRACE(static_cast<int>(mode));
            SCOPED_TRACE(offset);
            TimelineNavigation calendar(30, false, std::nullopt, kToday);
            calendar.changeDaysCount(30, {}, kToday, 0);
            ASSERT_TRUE(calendar.showFloatingNav());
            calendar.pickDisplayMode(mode, kToday, offset);
            EXPECT_EQ(calendar.displayMode(), mode);
            EXPECT_EQ(calendar.showFloatingNav(), offset > 80);
        }
    }

    // The list dot in the month calendar: today's list, days mode, one day,
    // and no count for the parent.
    TimelineNavigation month(30, false, std::nullopt, kToday);
    effects = month.toggleList(kToday);
    EXPECT_EQ(month.viewMode(), TimelineViewMode::list);
    EXPECT_EQ(month.displayMode(), Mode::days);
    EXPECT_EQ(month.daysCount(), 1);
    EXPECT_EQ(month.startDay(), kToday);
    EXPECT_FALSE(effects.notifyDaysCount);
}

TEST(TimelineSteps, ByCalendarDays)
{
    TimelineNavigation nav(7, false, kToday, kToday);
    nav.shiftDays(nav.stepDays());
    EXPECT_EQ(nav.startDay(), kToday.addDays(7));
    nav.toggleList(kToday);
    nav.shiftDays(-nav.stepDays());
    EXPECT_EQ(nav.startDay(), kToday.addDays(6));
    // Across the spring clock change and a leap day: always the next date.
    TimelineNavigation spring(1, true, QDate(2028, 2, 28), kToday);
    spring.shiftDays(1);
    EXPECT_EQ(spring.startDay(), QDate(2028, 2, 29));
    TimelineNavigation clockChange(14, false, QDate(2027, 3, 20), kToday);
    clockChange.shiftDays(clockChange.stepDays());
    EXPECT_EQ(clockChange.startDay(), QDate(2027, 4, 3));
}

// The pill's label and its brief form for a narrow window.
TEST(TimelineRangeLabel, Table)
{
    struct Case {
        int days;
        QDate start;
        bool list;
        QString label;
        QString brief;
    };
    const QList<Case> cases{
        {1, kToday, false, "Сегодня", "Сегодня"},
        {1, QDate(2026, 12, 16), false, "16 декабря 2026", "16 дек."},
        {3, QDate(2026, 12, 14), false, "14–16 декабря 2026", "14–16 дек."},
        {7, QDate(2026, 12, 18), false, "18–24 декабря 2026", "18–24 дек."},
        {7, QDate(2026, 12, 28), false, "28 дек. – 3 янв. 2027", "28 дек. – 3 янв."},
        {7, kToday, true, "Сегодня", "Сегодня"},
        {7, QDate(2026, 12, 1), true, "1 декабря 2026", "1 дек."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.days) + " " + c.start.toString(Qt::ISODate).toStdString());
        TimelineNavigation nav(c.days, true, c.start, kToday);
        if (c.list) {
            nav.toggleList(kToday);
        }
        EXPECT_EQ(nav.rangeLabel(kToday), c.label);
        EXPECT_EQ(nav.briefRangeLabel(kToday), c.brief);
    }
}

TEST(TimelinePill, HysteresisAt113And80)
{
    TimelineNavigation nav(7, false, std::nullopt, kToday);
    struct Step {
        double offset;
        bool shown;
        bool changed;
    };
    const QList<Step> steps{{100, false, false}, {113, false, false}, {113.5, true, true}, {90, true, false},
                            {80.5, true, false}, {80, false, true},   {100, false, false}, {200, true, true}};
    for (const auto& s : steps) {
        EXPECT_EQ(nav.onScroll(s.offset, true), s.changed) << s.offset;
        EXPECT_EQ(nav.showFloatingNav(), s.shown) << s.offset;
    }
    EXPECT_FALSE(nav.onScroll(0, false)) << "not attached";
    EXPECT_TRUE(nav.showFloatingNav());
    // The calendar keeps it whatever the offset.
    TimelineNavigation month(30, false, std::nullopt, kToday);
    month.changeDaysCount(30, {}, kToday, 0);
    EXPECT_FALSE(month.onScroll(0, true));
    EXPECT_TRUE(month.showFloatingNav());
}

} // namespace
} // namespace orvane
