// The month calendar: each month's grid, the months both ways from the
// current one, the dots of days with activities and a tapped day.
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "features/activities/presentation/timeline/timeline_month_calendar.h"
#include "features/activities/presentation/timeline/timeline_month_model.h"
#include "support/fake_clock.h"
#include "timeline_test_data.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace orvane {
namespace {

namespace Calendar = TimelineMonthCalendar;
using test::dailyActivity;
using test::kToday;
using test::timedActivity;

// Checks the grid's three numbers against known months, then the cell list built from them: the
// 1st and the last day sit where lead and days put them, and the padding around them fills whole
// weeks.
TEST(TimelineMonthCalendar, GridStartsOnMonday)
{
    struct Case {
        QDate month;
        // lead counts the blank cells before the 1st in a week that begins on Monday, and rows is
        // lead plus days rounded up to whole weeks. May 2021 has 5 + 31 = 36 cells, one more than
        // five weeks hold, so it needs 6 rows, while February 2021 fits exactly in 4.
        int lead, days, rows;
    };
    const Case cases[] = {
        {QDate(2021, 2, 1), 0, 28, 4},  // starts on a Monday
        {QDate(2021, 5, 1), 5, 31, 6},  // on a Saturday
        {QDate(2021, 8, 1), 6, 31, 6},  // on a Sunday
        {QDate(2024, 2, 1), 3, 29, 5},  // a leap February
        {QDate(2026, 12, 1), 1, 31, 5}, // on a Tuesday
    };
    for (const auto& c : cases) {
        const auto g = Calendar::grid(c.month);
        EXPECT_EQ(g.lead, c.lead) << c.month.toString().toStdString();
        EXPECT_EQ(g.days, c.days) << c.month.toString().toStdString();
        EXPECT_EQ(g.rows, c.rows) << c.month.toString().toStdString();
        const auto cells = Calendar::cells(c.month, kToday, {});
        // Stops the test on a wrong size, since the lines below index into the list. The tail is
        // padded too: December 2026 has 1 + 31 = 32 used cells but 35 in all.
        ASSERT_EQ(cells.size(), c.rows * 7);
        EXPECT_EQ(cells[c.lead].day, 1);
        EXPECT_EQ(cells[c.lead + c.days - 1].day, c.days);
        // A blank cell carries day 0. A month that starts on a Monday has none before the 1st, and
        // index -1 would be out of range.
        if (c.lead > 0) {
            EXPECT_EQ(cells[c.lead - 1].day, 0);
        }
    }
}

TEST(TimelineMonthCalendar, MonthListRunsBothWaysFromTheCurrentMonth)
{
    // Rows are months counted from the one that holds today, so 12 rows back is the same month a
    // year earlier and 11 rows back crosses into January. Row 0 lies 500 years, or 6000 months,
    // before the centre; the last row lies 5999 months after it, because the centre row itself
    // takes one place in the second half.
    const std::pair<int, QDate> cases[] = {
        {Calendar::kCenterRow, QDate(2026, 12, 1)},
        {Calendar::kCenterRow - 1, QDate(2026, 11, 1)},
        {Calendar::kCenterRow + 1, QDate(2027, 1, 1)},
        {Calendar::kCenterRow - 12, QDate(2025, 12, 1)},
        {Calendar::kCenterRow - 11, QDate(2026, 1, 1)},
        {0, QDate(1526, 12, 1)},
        {Calendar::kRowCount - 1, QDate(2526, 11, 1)},
    };
    for (const auto& [row, month] : cases) {
        EXPECT_EQ(Calendar::monthOfRow(kToday, row), month) << row;
    }
    EXPECT_EQ(Calendar::title(QDate(2026, 12, 1)), QString::fromUtf8("Декабрь 2026"));
    EXPECT_EQ(Calendar::title(QDate(2021, 5, 1)), QString::fromUtf8("Май 2021"));
}

TEST(TimelineMonthCalendar, DotsMarkDaysWithActivities)
{
    const QDate month(2026, 12, 1);
    // The due date and the due time name different days here. Only the 3rd may get a dot, so a
    // lookup that went by the time would wrongly mark the 4th.
    Activity split = timedActivity("split", QDate(2026, 12, 3), "09:00");
    split.dueTime = QDateTime(QDate(2026, 12, 4), QTime(9, 0));
    // With no due date the day comes from the due time, which puts the dot on the 7th.
    Activity timeOnly = timedActivity("timeOnly", QDate(2026, 12, 7), "09:00");
    timeOnly.dueDate.reset();
    // Neither completion nor being kept out of the list removes a dot: both the 20th and the 21st
    // are expected below.
    Activity done = timedActivity("done", QDate(2026, 12, 20), "09:00");
    done.status = ActivityStatus::completed;
    Activity hidden = timedActivity("hidden", QDate(2026, 12, 21), "09:00");
    hidden.showInList = false;
    // The series has no end, so inside this month it covers the 28th to the 31st, and a day in
    // March of the next year still counts as having an activity.
    const auto daily = dailyActivity("daily", QDate(2026, 12, 28), "07:00");
    const auto dotted = Calendar::daysWithActivities({split, timeOnly, done, hidden, daily}, {}, month);
    EXPECT_EQ(dotted, (QSet<int>{3, 7, 20, 21, 28, 29, 30, 31}));
    EXPECT_FALSE(Calendar::hasActivities({split}, {}, QDate(2026, 12, 4))) << "the due date wins over the time";
    EXPECT_TRUE(Calendar::hasActivities({daily}, {}, QDate(2027, 3, 1)));

    const auto cells = Calendar::cells(month, kToday, dotted);
    // Turns a day of the month into its index: the lead of 1 plus day - 1, so the 15th is cell 15
    // and the 3rd is cell 3.
    const auto cellOf = [&](int day) { return cells[Calendar::grid(month).lead + day - 1]; };
    // After the day number the flags are today, weekend and dot, in that order. The four days
    // chosen set each flag at least once and show that weekend and dot can be set together.
    EXPECT_EQ(cellOf(15), (Calendar::Cell{15, true, false, false}));
    EXPECT_EQ(cellOf(19), (Calendar::Cell{19, false, true, false})); // a Saturday
    EXPECT_EQ(cellOf(20), (Calendar::Cell{20, false, true, true}));  // a Sunday with a dot
    EXPECT_EQ(cellOf(3), (Calendar::Cell{3, false, false, true}));
}

ActivityException exceptionOf(const QString& series, const QDate& day, bool deleted)
{
    // Builds either a deletion or an override of one occurrence. The suffix on a deletion's id
    // keeps the two apart when a case holds both for the same series and day.
    ActivityException e;
    e.id = series + QStringLiteral("-") + day.toString(Qt::ISODate) + (deleted ? QStringLiteral("-x") : QString());
    e.activityId = series;
    e.originalDate = day.startOfDay();
    e.isDeleted = deleted;
    if (!deleted) {
        e.overrideTitle = QStringLiteral("moved");
        // The override stays on the occurrence's own day and changes just the hour, so the day
        // must keep its dot.
        e.overrideDueTime = QDateTime(day, QTime(18, 0));
    }
    return e;
}

// A day whose occurrence was deleted has no dot, as its day list and
// timeline show nothing of it; an overridden occurrence, another series'
// deletion and a one-off split off the series keep theirs.
TEST(TimelineMonthCalendar, ADeletedOccurrenceLeavesItsDayWithoutADot)
{
    const QDate month(2026, 12, 1);
    const QDate tenth(2026, 12, 10);
    const auto daily = dailyActivity("daily", QDate(2026, 12, 8), "07:00");
    // The one-off names the series as its root but has an id of its own. A deletion is matched by
    // activityId, so the one for "daily" must not hide it, and the 10th keeps a dot through it
    // alone.
    auto split = timedActivity("split", tenth, "12:00");
    split.rootSeriesId = QStringLiteral("daily");
    struct Case {
        const char* name;
        QList<Activity> activities;
        QList<ActivityException> exceptions;
        QSet<int> undotted; // of the series' days, the 8th to the 31st
    };
    const Case cases[] = {
        {"no exception", {daily}, {}, {}},
        {"deleted", {daily}, {exceptionOf("daily", tenth, true)}, {10}},
        {"deleted beside a live one", {daily},
         {exceptionOf("daily", tenth, false), exceptionOf("daily", tenth, true)}, {10}},
        {"overridden only", {daily}, {exceptionOf("daily", tenth, false)}, {}},
        {"another series' day deleted", {daily}, {exceptionOf("other", tenth, true)}, {}},
        {"the day before deleted", {daily}, {exceptionOf("daily", tenth.addDays(-1), true)}, {9}},
        {"a split-off one-off that day", {daily, split}, {exceptionOf("daily", tenth, true)}, {}},
        {"deleted in the next month", {daily}, {exceptionOf("daily", QDate(2027, 1, 10), true)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSet<int> expected;
        // The series begins on the 8th, so no earlier day is expected. With {10} left out the set
        // is 8, 9 and 11 to 31, 23 days.
        for (int d = 8; d <= 31; ++d) {
            if (!c.undotted.contains(d)) {
                expected.insert(d);
            }
        }
        EXPECT_EQ(Calendar::daysWithActivities(c.activities, c.exceptions, month), expected);
        // The single-day question has to agree with the month's set. It is asked about the 10th in
        // each case, so the case that deletes the 9th expects true here.
        EXPECT_EQ(Calendar::hasActivities(c.activities, c.exceptions, tenth), !c.undotted.contains(10));
    }
}

// The month rows over a timeline of 30 days from the fake today, showing
// these activities.
struct MonthRows {
    explicit MonthRows(const QList<Activity>& activities)
    {
        // The clock and the days count go in before componentComplete(), as QML sets properties
        // before it completes an object. The model is attached last, to a controller that already
        // holds its lists.
        controller.setClock(&clock);
        controller.setInitialDaysCount(30);
        controller.componentComplete();
        controller.setLists(activities, {});
        model.setController(&controller);
    }

    // Members are destroyed in reverse order, so the clock, whose address the controller was
    // given, outlives it, and the model goes before the controller it was attached to.
    test::FakeClock clock{QDateTime(kToday, QTime(12, 0))};
    TimelineController controller;
    TimelineMonthModel model;
};

// The rows the view binds to follow a deletion held by the timeline.
TEST(TimelineMonthModel, ADeletedOccurrenceTakesTheDotOffItsCell)
{
    const auto daily = dailyActivity("daily", QDate(2026, 12, 8), "07:00");
    MonthRows rows({daily});
    TimelineController& controller = rows.controller;
    TimelineMonthModel& model = rows.model;
    const QModelIndex centre = model.index(TimelineMonthModel::centerRow());
    // December 2026 starts on a Tuesday: the 10th is cell 1 + 9.
    const auto dotOn = [&](int day) {
        return model.data(centre, TimelineMonthModel::CellsRole).toList()[1 + day - 1].toMap().value("dot").toBool();
    };
    // Without a dot at the start, its absence after the deletion would prove nothing.
    ASSERT_TRUE(dotOn(10));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The activity is the same as before and just the exception is new, so the signal and the lost
    // dot can come from nothing but the deletion. The neighbours on the 9th and 11th show that one
    // cell alone is affected.
    controller.setLists({daily}, {exceptionOf("daily", QDate(2026, 12, 10), true)});
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_FALSE(dotOn(10));
    EXPECT_TRUE(dotOn(9));
    EXPECT_TRUE(dotOn(11));
    EXPECT_TRUE(controller.dayIndex().activitiesForDay(QDate(2026, 12, 10)).isEmpty())
        << "the timeline holds nothing that day either";
}

TEST(TimelineMonthModel, RowsFollowTheTimelineAndATapOpensTheDay)
{
    MonthRows rows({timedActivity("a", QDate(2026, 12, 3), "09:00")});
    TimelineController& controller = rows.controller;
    TimelineMonthModel& model = rows.model;

    ASSERT_EQ(model.rowCount(), Calendar::kRowCount);
    const QModelIndex centre = model.index(TimelineMonthModel::centerRow());
    EXPECT_EQ(model.data(centre, TimelineMonthModel::TitleRole).toString(), QString::fromUtf8("Декабрь 2026"));
    EXPECT_EQ(model.data(model.index(TimelineMonthModel::centerRow() - 1), TimelineMonthModel::TitleRole).toString(),
              QString::fromUtf8("Ноябрь 2026"));
    const auto cells = model.data(centre, TimelineMonthModel::CellsRole).toList();
    // Five weeks of seven cells. The check guards the indexing below, where the lead of 1 plus day
    // - 1 gives 1 + 2 for the 3rd and 1 + 3 for the 4th.
    ASSERT_EQ(cells.size(), 35);
    EXPECT_TRUE(cells[1 + 2].toMap().value("dot").toBool()) << "the 3rd";
    EXPECT_FALSE(cells[1 + 3].toMap().value("dot").toBool()) << "the 4th";

    // New activities reach the rows already built.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The new list replaces the old one, and its activity falls on the 4th, a cell read above as
    // having no dot.
    controller.setLists({timedActivity("b", QDate(2026, 12, 4), "09:00")}, {});
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(model.data(centre, TimelineMonthModel::CellsRole).toList()[1 + 3].toMap().value("dot").toBool());

    QSignalSpy startDay(&controller, &TimelineController::startDayChosen);
    QSignalSpy count(&controller, &TimelineController::daysCountChosen);
    // The controller starts with 30 days. A tapped day must bring it to the days mode with one
    // column on that day, and each of the two choices must be announced exactly once.
    model.pick(QDateTime(QDate(2026, 12, 24), QTime(0, 0)));
    EXPECT_EQ(controller.displayMode(), static_cast<int>(TimelineDisplayMode::days));
    EXPECT_EQ(controller.daysCount(), 1);
    EXPECT_EQ(controller.startDay().date(), QDate(2026, 12, 24));
    ASSERT_EQ(startDay.size(), 1);
    EXPECT_EQ(startDay.at(0).at(0).toDateTime().date(), QDate(2026, 12, 24));
    ASSERT_EQ(count.size(), 1);
    EXPECT_EQ(count.at(0).at(0).toInt(), 1);
}

} // namespace
} // namespace orvane
