/*
 * Checks the desktop activities layout as plain values: a start state goes through a list of
 * actions, one reduction at a time, and the tests read the mode, day count, start day, content key
 * and date label that come out. The current time is handed in, so no result depends on the day of
 * the run. Later tests build a layout directly to check label texts and the slider's range, then
 * check a separate calculation that shares a row's width among the list columns.
 */
#include "features/activities/presentation/section/activities_desktop_layout.h"
#include "features/activities/presentation/section/desktop_list_columns.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using Layout = ActivitiesDesktopLayout;
using Mode = navigation::DesktopDisplayMode;

const QDateTime kNow(QDate(2027, 3, 5), QTime(14, 30));

// Applies the actions from left to right. reduced() returns a new layout, so the result must be
// assigned back for the next action to build on it.
Layout run(const std::vector<Layout::Action>& actions)
{
    Layout layout{.startDay = kNow};
    for (const auto& action : actions) {
        layout = layout.reduced(action, kNow);
    }
    return layout;
}

TEST(ActivitiesDesktopLayoutActions, StartsInTimelineModeOnToday)
{
    const Layout layout = run({});
    EXPECT_EQ(layout.content(), Layout::Content::horizontalTimeline);
    EXPECT_EQ(layout.contentKey(), QStringLiteral("desktop_jump_timeline_1"));
}

// Two counts are kept: daysCount is the one shown now, lastDaysCount the one that days mode comes
// back to after a detour through another mode.
TEST(ActivitiesDesktopLayoutActions, DaysModeOffersTheLastCountAgain)
{
    EXPECT_EQ(run({Layout::ModeChosen{Mode::days}}).daysCount, 7);
    const Layout slid = run({Layout::ModeChosen{Mode::days}, Layout::SliderMoved{10}, Layout::DaysCountSet{10},
                             Layout::ModeChosen{Mode::timeline}, Layout::ModeChosen{Mode::days}});
    EXPECT_EQ(slid.daysCount, 10);
    const Layout fromTimeline = run({Layout::ModeChosen{Mode::days}, Layout::TimelineDaysCountChanged{10},
                                     Layout::ModeChosen{Mode::list}, Layout::ModeChosen{Mode::days}});
    EXPECT_EQ(fromTimeline.daysCount, 10);
    // 1 and 30 from the timeline leave the remembered count.
    EXPECT_EQ(run({Layout::TimelineDaysCountChanged{1}, Layout::TimelineDaysCountChanged{30}}).lastDaysCount, 7);
    // Choosing the current mode again resets its count.
    EXPECT_EQ(run({Layout::ModeChosen{Mode::days}, Layout::TimelineDaysCountChanged{1}, Layout::ModeChosen{Mode::days}})
                  .daysCount,
              7);
}

TEST(ActivitiesDesktopLayoutActions, ChevronsStepByTheViewInCalendarDays)
{
    struct Case {
        const char* name;
        std::vector<Layout::Action> setUp;
        QDate afterNext;
        QDate afterPrevious;
    };
    // Timeline and list move by 1 day, days mode by its 7 (5 + 7 = 12 March, 7 back = 26
    // February), and the month calendar stays put. The two list cases show that its step is not
    // inherited from the mode before it.
    const std::vector<Case> cases{
        {"timeline", {}, QDate(2027, 3, 6), QDate(2027, 3, 4)},
        {"days", {Layout::ModeChosen{Mode::days}}, QDate(2027, 3, 12), QDate(2027, 2, 26)},
        {"listAfterDays", {Layout::ModeChosen{Mode::days}, Layout::ModeChosen{Mode::list}}, QDate(2027, 3, 6),
         QDate(2027, 3, 4)},
        {"calendar", {Layout::ModeChosen{Mode::calendar}}, QDate(2027, 3, 5), QDate(2027, 3, 5)},
        {"listAfterCalendar", {Layout::ModeChosen{Mode::calendar}, Layout::ModeChosen{Mode::list}}, QDate(2027, 3, 6),
         QDate(2027, 3, 4)},
    };
    for (const auto& c : cases) {
        const Layout base = run(c.setUp);
        // Both steps start from the same base, which reduced() leaves untouched.
        EXPECT_EQ(base.reduced(Layout::Next{}, kNow).startDay.date(), c.afterNext) << c.name;
        EXPECT_EQ(base.reduced(Layout::Previous{}, kNow).startDay.date(), c.afterPrevious) << c.name;
    }
    // Across the spring clock change the time of day stays: calendar days.
    Layout spring{.startDay = QDateTime(QDate(2027, 3, 27), QTime(14, 30))};
    // The two steps pass 28 March, when European clocks go forward. In such a zone, adding 48
    // hours would give 15:30 instead of 14:30.
    spring = spring.reduced(Layout::Next{}, kNow).reduced(Layout::Next{}, kNow);
    EXPECT_EQ(spring.startDay, QDateTime(QDate(2027, 3, 29), QTime(14, 30)));
    EXPECT_EQ(run({Layout::Next{}, Layout::Next{}, Layout::Today{}}).startDay, kNow);
}

TEST(ActivitiesDesktopLayoutActions, TimelineListSwitchFlipsThePanelButNotInCalendar)
{
    // Days mode opens with the vertical timeline, so the first switch brings up the list. The mode
    // stays days, while the key takes its name from the panel.
    const Layout days = run({Layout::ModeChosen{Mode::days}, Layout::TimelineViewModeChanged{true}});
    EXPECT_EQ(days.content(), Layout::Content::listPanel);
    EXPECT_EQ(days.displayMode, Mode::days);
    EXPECT_EQ(days.contentKey(), QStringLiteral("desktop_jump_list_7"));
    // A second switch with the same true goes back to the timeline: the action flips the panel,
    // and its value does not set it.
    EXPECT_EQ(run({Layout::ModeChosen{Mode::days}, Layout::TimelineViewModeChanged{true},
                   Layout::TimelineViewModeChanged{true}})
                  .content(),
              Layout::Content::verticalTimeline);
    const Layout calendar = run({Layout::ModeChosen{Mode::calendar}, Layout::TimelineViewModeChanged{true}});
    EXPECT_EQ(calendar.content(), Layout::Content::verticalTimeline);
    EXPECT_EQ(calendar.contentKey(), QStringLiteral("desktop_jump_calendar_30"));
    // Setting 30 days from list mode turns it into calendar mode and brings the timeline back.
    const Layout thirty = run({Layout::ModeChosen{Mode::list}, Layout::DaysCountSet{30}});
    EXPECT_EQ(thirty.displayMode, Mode::calendar);
    EXPECT_TRUE(thirty.showTimeline);
    EXPECT_EQ(run({Layout::TimelineStartDayChanged{QDateTime(QDate(2027, 4, 1), QTime(9, 0))}}).startDay.date(),
              QDate(2027, 4, 1));
}

// A tap on a month day: the timeline reports the day, then the count 1.
TEST(ActivitiesDesktopLayoutActions, AMonthDayTapShowsThatDayInsideTheCalendarMode)
{
    const DateFormatter russian(DateFormatter::Language::Russian);
    const QDateTime tapped(QDate(2027, 3, 12), QTime(0, 0));
    // The mode stays calendar while the count drops from 30 to 1, so the count is what tells an
    // opened day from the month. The 1 is not remembered, which leaves 7 for days mode.
    const Layout day = run({Layout::ModeChosen{Mode::calendar}, Layout::TimelineStartDayChanged{tapped},
                            Layout::TimelineDaysCountChanged{1}});
    EXPECT_EQ(day.displayMode, Mode::calendar);
    EXPECT_EQ(day.content(), Layout::Content::verticalTimeline);
    EXPECT_EQ(day.contentKey(), QStringLiteral("desktop_jump_calendar_1"));
    EXPECT_EQ(day.startDay, tapped);
    EXPECT_EQ(day.lastDaysCount, 7);
    EXPECT_EQ(day.dateLabel(kNow.date(), russian), QStringLiteral("12 марта 2027"));

    const Layout following = day.reduced(Layout::Next{}, kNow);
    EXPECT_EQ(following.startDay.date(), QDate(2027, 3, 13)) << "one day on, like any single day";
    // Choosing the calendar while already in it leads back from the single day to the month.
    const Layout month = following.reduced(Layout::ModeChosen{Mode::calendar}, kNow);
    EXPECT_EQ(month.daysCount, Layout::kCalendarDays);
    EXPECT_EQ(month.dateLabel(kNow.date(), russian), QStringLiteral("Календарь"));
}

struct LabelCase {
    // Becomes part of the GoogleTest test name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    Mode mode;
    int days;
    QDate start;
    const char* russian;
    const char* english;
};

class ActivitiesModeBarLabel : public testing::TestWithParam<LabelCase> { };

TEST_P(ActivitiesModeBarLabel, ReadsTheRangeInView)
{
    const auto& c = GetParam();
    // The start carries a time of day, yet 5 March at 14:30 must still read as today.
    const Layout layout{.displayMode = c.mode, .daysCount = c.days, .startDay = QDateTime(c.start, QTime(14, 30))};
    const QDate today = kNow.date();
    EXPECT_EQ(layout.dateLabel(today, DateFormatter(DateFormatter::Language::Russian)), QString::fromUtf8(c.russian));
    EXPECT_EQ(layout.dateLabel(today, DateFormatter(DateFormatter::Language::English)), QString::fromUtf8(c.english));
}

// The last day is the first plus the count minus 1: 7 days from 28 March end on 3 April. A range
// inside one month names it once, a range over two shortens both names, and the year shown is that
// of the last day, so 3 days from 31 December 2026 read 2027. In calendar mode a count of 30 gives
// the mode's name, and 1 gives the date.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivitiesModeBarLabel,
    testing::Values(LabelCase{"TodayInTimeline", Mode::timeline, 1, QDate(2027, 3, 5), "Сегодня", "Today"},
                    LabelCase{"OtherDay", Mode::timeline, 1, QDate(2027, 3, 6), "6 марта 2027", "6 March 2027"},
                    LabelCase{"OneDayInDays", Mode::days, 1, QDate(2027, 3, 5), "Сегодня", "Today"},
                    LabelCase{"SameMonth", Mode::days, 7, QDate(2027, 3, 3), "3–9 марта 2027", "3–9 March 2027"},
                    LabelCase{"AcrossMonths", Mode::days, 7, QDate(2027, 3, 28), "28 мар. – 3 апр. 2027",
                              "28 Mar – 3 Apr 2027"},
                    LabelCase{"AcrossYears", Mode::days, 3, QDate(2026, 12, 31), "31 дек. – 2 янв. 2027",
                              "31 Dec – 2 Jan 2027"},
                    LabelCase{"ListKeepsTheDaysSpan", Mode::list, 7, QDate(2027, 3, 3), "3–9 марта 2027",
                              "3–9 March 2027"},
                    LabelCase{"Calendar", Mode::calendar, 30, QDate(2027, 3, 5), "Календарь", "Calendar"},
                    LabelCase{"DayOpenedFromTheCalendar", Mode::calendar, 1, QDate(2027, 3, 12), "12 марта 2027",
                              "12 March 2027"},
                    LabelCase{"TodayOpenedFromTheCalendar", Mode::calendar, 1, QDate(2027, 3, 5), "Сегодня",
                              "Today"}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST(ActivitiesModeBarDays, SliderShowsTheLastCountClamped)
{
    const DateFormatter russian(DateFormatter::Language::Russian);
    EXPECT_EQ((Layout{.lastDaysCount = 10}.daysText(russian)), QStringLiteral("10 дн."));
    // The slider runs from 1 to 14, so a remembered count outside that range moves to the nearer
    // end.
    EXPECT_EQ((Layout{.lastDaysCount = 30}.sliderDays()), 14);
    EXPECT_EQ((Layout{.lastDaysCount = 0}.sliderDays()), 1);
}

TEST(ActivitiesListColumns, TitleKeepsRoomWhileTheOtherColumnsGiveWay)
{
    using Columns = DesktopListColumns;
    // Adds the five columns and the fixed spacing, so a sum equal to the row width means neither a
    // gap nor an overflow.
    const auto sum = [](const Columns& c) {
        return c.title + c.time + c.tags + c.knowledge + c.actions + 2 * Columns::kPadding + Columns::kCircle
               + Columns::kCircleGap + Columns::kTimeGap + 2 * Columns::kLinksGap;
    };
    // Full columns and spacing take 805 together, which leaves a row of 1005 exactly 200 for the
    // title; a wider row gives its surplus to the title. At 1004 the title keeps its 200 and the
    // other columns give up the missing pixel. At 410 the title gets a share of the 322 that
    // remain after subtracting 88.
    struct Case {
        double rowWidth;
        double title; // negative: only checked to fill the row
        bool fullColumns;
    };
    // 810 is the row of a 1000-wide window beside the floating navigation,
    // 410 that of a 600-wide one.
    const Case cases[] = {
        {1400, 1400 - 805, true},
        {1005, 200, true},
        {1004, 200, false},
        {810, 200, false},
        {410, (410 - 88) * Columns::kMaxTitleShare, false},
        {0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowWidth);
        const Columns columns = Columns::forWidth(c.rowWidth);
        EXPECT_DOUBLE_EQ(columns.title, c.title);
        EXPECT_EQ(columns.time == Columns::kFullTime && columns.tags == Columns::kFullTags
                      && columns.knowledge == Columns::kFullKnowledge && columns.actions == Columns::kFullActions,
                  c.fullColumns);
        // A row of 0 cannot match the sum, which still counts the fixed spacing.
        if (c.rowWidth > 0) {
            EXPECT_DOUBLE_EQ(sum(columns), c.rowWidth) << "the columns fill the row exactly";
        }
        EXPECT_LE(columns.time, Columns::kFullTime);
        // Tags and knowledge get equal widths, so the gradual check below follows only the tags.
        EXPECT_DOUBLE_EQ(columns.tags, columns.knowledge);
        EXPECT_GE(columns.time, 0);
        EXPECT_GE(columns.actions, std::min(Columns::kMinActions, c.rowWidth));
        // The time text stays whole while the row has room for it.
        EXPECT_GE(columns.time, std::min(Columns::kMinTime, c.rowWidth - sum(Columns{.title = 0, .time = 0, .tags = 0,
                                                                                     .knowledge = 0, .actions = 0})
                                                               - columns.title - columns.actions));
    }
    // A row of a 620-wide window: the time column keeps its whole text.
    EXPECT_DOUBLE_EQ(Columns::forWidth(530).time, Columns::kMinTime);
    // Shrinking is gradual: one pixel less never takes more than a pixel
    // from any column.
    for (double w = 300; w < 1100; w += 1) {
        const Columns wide = Columns::forWidth(w + 1);
        const Columns narrow = Columns::forWidth(w);
        for (const auto& [a, b] : {std::pair{wide.title, narrow.title}, std::pair{wide.time, narrow.time},
                                   std::pair{wide.tags, narrow.tags}, std::pair{wide.actions, narrow.actions}}) {
            // ASSERT ends the test at the first bad width instead of repeating the failure for
            // hundreds of others. This half also rules out a column that shrinks as the row grows.
            ASSERT_GE(a, b) << w;
            ASSERT_LE(a - b, 1.0 + 1e-9) << w;
        }
    }
}

} // namespace
} // namespace orvane
