// The rules of the date and time pickers (the grid of a month from Monday,
// the range, clamping, Russian names, the 24-hour clock) and how a caller
// awaits them through the overlay host.
#include "core/widgets/date_picker.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/time_picker.h"

#include "support/await_task.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

TEST(UiDatePicker, GridStartsOnTheMondayOnOrBeforeTheFirst)
{
    struct Case {
        int year;
        int month;
        QDate firstCell;
    };
    const Case cases[] = {
        { 2026, 12, d(2026, 11, 30) }, // the 1st is a Tuesday
        { 2027, 3, d(2027, 3, 1) }, // the 1st is a Monday
        { 2024, 9, d(2024, 8, 26) }, // the 1st is a Sunday: six days back
        { 2024, 2, d(2024, 1, 29) }, // leap February
        { 2100, 12, d(2100, 11, 29) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DatePicker::firstCell(c.year, c.month), c.firstCell) << c.year << "-" << c.month;
        // A grid not starting on Monday would put the days under the wrong names, since
        // weekdayNames begins with Monday too.
        EXPECT_EQ(DatePicker::firstCell(c.year, c.month).dayOfWeek(), Qt::Monday);
    }

    DatePicker picker;
    // Attached before the dates are set, so the model changes they cause are checked as well; a
    // broken model rule ends the run at once.
    QAbstractItemModelTester tester(&picker, QAbstractItemModelTester::FailureReportingMode::Fatal);
    picker.setToday(d(2026, 12, 15));
    picker.setInitialDate(d(2026, 12, 15));
    // Six full weeks whatever the month. Row 0 is 30 November here, so row n is n December up to
    // row 31, and row 41 is 10 January.
    ASSERT_EQ(picker.rowCount(), 42);
    const auto at = [&](int row, int role) { return picker.data(picker.index(row), role); };
    EXPECT_EQ(at(0, DatePicker::DateRole).toString(), "2026-11-30");
    EXPECT_FALSE(at(0, DatePicker::InMonthRole).toBool());
    EXPECT_FALSE(at(0, DatePicker::SelectableRole).toBool()); // the neighbour month's day is not offered
    EXPECT_EQ(at(1, DatePicker::DayRole).toInt(), 1);
    EXPECT_TRUE(at(1, DatePicker::InMonthRole).toBool());
    EXPECT_TRUE(at(15, DatePicker::SelectedRole).toBool());
    EXPECT_TRUE(at(15, DatePicker::TodayRole).toBool());
    EXPECT_FALSE(at(16, DatePicker::TodayRole).toBool());
    EXPECT_EQ(at(41, DatePicker::DateRole).toString(), "2027-01-10");
}

TEST(UiDatePicker, InitialDateIsClampedIntoTheRange)
{
    struct Case {
        QDate initial;
        QDate first;
        QDate last;
        QDate chosen;
    };
    const QDate today = d(2026, 12, 15);
    const Case cases[] = {
        { d(2027, 1, 10), d(2026, 12, 1), d(2100, 1, 1), d(2027, 1, 10) }, // inside
        { d(2026, 11, 2), d(2026, 12, 1), d(2100, 1, 1), d(2026, 12, 1) }, // before the first day
        { d(2101, 5, 5), d(2026, 12, 1), d(2100, 1, 1), d(2100, 1, 1) }, // after the last day
        { QDate(), d(2027, 2, 1), QDate(), d(2027, 2, 1) }, // none: today, moved into the range
        { QDate(), QDate(), QDate(), today }, // none and no range: today
        { d(1850, 1, 1), QDate(), QDate(), DatePicker::kEarliest }, // no bound is the widest range
        { d(2026, 12, 1), d(2026, 12, 1), d(2026, 12, 1), d(2026, 12, 1) }, // a one-day range
    };
    for (const Case& c : cases) {
        DatePicker picker;
        // Today is set first because a missing initial date falls back to it, and the range then
        // clamps it: 15 December 2026 becomes 1 February 2027 when that is the first day.
        picker.setToday(today);
        picker.setRange(c.first, c.last);
        picker.setInitialDate(c.initial);
        EXPECT_EQ(picker.selectedDate(), c.chosen) << qPrintable(c.initial.toString(Qt::ISODate));
        // The shown month follows the clamped day, not the one asked for, so the picker opens
        // where its chosen day can be seen.
        EXPECT_EQ(picker.shownMonth(), c.chosen.month());
        EXPECT_EQ(picker.shownYear(), c.chosen.year());
    }
    // Narrowing the range afterwards moves the chosen day with it.
    DatePicker picker;
    picker.setToday(today);
    picker.setInitialDate(d(2026, 12, 20));
    // Only the lower bound moves here. 20 December falls before it, so the choice goes to 5
    // January and the shown month goes along.
    picker.setFirstDate(d(2027, 1, 5));
    EXPECT_EQ(picker.selectedDate(), d(2027, 1, 5));
    EXPECT_EQ(picker.shownMonth(), 1);
}

TEST(UiDatePicker, OnlyDaysOfTheShownMonthInsideTheRangeAreChosen)
{
    DatePicker picker;
    picker.setRange(d(2026, 12, 10), d(2027, 1, 20));
    picker.setInitialDate(d(2026, 12, 15));
    // Created after the initial date is set, so it counts only the changes made by the calls to
    // select below.
    QSignalSpy chosen(&picker, &DatePicker::selectedDateChanged);
    // December 2026 starts at row 1 (Tuesday the 1st).
    EXPECT_FALSE(picker.select(9)); // the 9th: before the first day
    EXPECT_TRUE(picker.select(10)); // the 10th itself
    EXPECT_EQ(picker.selectedDate(), d(2026, 12, 10));
    EXPECT_FALSE(picker.select(0)); // 30 November, of the grid only
    // Rows run from 0 to 41; the indexes just outside are refused rather than read.
    EXPECT_FALSE(picker.select(-1));
    EXPECT_FALSE(picker.select(42));
    // Of the five calls only the accepted one signals a change.
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(picker.resultText(), "2026-12-10");

    // The months reachable are those with a day in the range.
    EXPECT_FALSE(picker.canShowPrevious());
    // At the edge of the range a step is ignored: December holds the first allowed day, so the
    // shown month stays.
    picker.showPreviousMonth();
    EXPECT_EQ(picker.shownMonth(), 12);
    EXPECT_TRUE(picker.canShowNext());
    picker.showNextMonth();
    EXPECT_EQ(picker.shownMonth(), 1);
    EXPECT_EQ(picker.shownYear(), 2027);
    EXPECT_FALSE(picker.canShowNext());
    picker.showNextMonth();
    EXPECT_EQ(picker.shownMonth(), 1);
    // January 2027 starts on a Friday: row 4 is the 1st, row 23 the 20th.
    EXPECT_TRUE(picker.select(23));
    EXPECT_EQ(picker.selectedDate(), d(2027, 1, 20));
    // Row 24 is the 21st, in the shown month but one day past the range.
    EXPECT_FALSE(picker.select(24));
    // The chosen day stays chosen while another month is shown.
    picker.showPreviousMonth();
    EXPECT_EQ(picker.selectedDate(), d(2027, 1, 20));
}

// Russian needs two forms of a month's name: the title stands alone and takes the nominative
// (Март), while a name after a day number takes the genitive (5 марта).
TEST(UiDatePicker, NamesAreRussianWithTheMonthInTheNominative)
{
    DatePicker picker;
    EXPECT_EQ(picker.weekdayNames(),
        (QStringList { "Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс" }));
    struct Case {
        QDate date;
        const char* month;
        const char* selected;
    };
    const Case cases[] = {
        { d(2027, 3, 5), "Март 2027", "5 марта 2027" },
        { d(2026, 5, 1), "Май 2026", "1 мая 2026" },
        { d(2026, 12, 31), "Декабрь 2026", "31 декабря 2026" },
    };
    for (const Case& c : cases) {
        // No range is set, so these dates pass unclamped, and one call changes both the title and
        // the chosen day's text.
        picker.setInitialDate(c.date);
        EXPECT_EQ(picker.monthTitle(), QString::fromUtf8(c.month));
        EXPECT_EQ(picker.selectedText(), QString::fromUtf8(c.selected));
    }
}

TEST(UiTimePicker, TwentyFourHourClockClampedToTheDay)
{
    TimePicker picker;
    EXPECT_EQ(picker.timeText(), "00:00");
    struct Case {
        int hour;
        int minute;
        const char* text;
    };
    const Case cases[] = {
        { 7, 5, "07:05" },
        { 13, 0, "13:00" }, // not 1 PM
        { 23, 59, "23:59" },
        { 24, 60, "23:59" }, // past the wheels' ends
        { -1, -5, "00:00" },
    };
    for (const Case& c : cases) {
        // Hour and minute are clamped separately and nothing carries over: 24 and 60 give 23:59,
        // not 01:00 of the next day. Both are set in each case, so no case depends on the one
        // before.
        picker.setHour(c.hour);
        picker.setMinute(c.minute);
        EXPECT_EQ(picker.timeText(), QString::fromLatin1(c.text)) << c.hour << ":" << c.minute;
        EXPECT_TRUE(picker.time().isValid());
    }
    // Seconds are dropped, as the picker has only hours and minutes, and an invalid time becomes
    // midnight.
    picker.setTime(QTime(18, 45, 30));
    EXPECT_EQ(picker.time(), QTime(18, 45));
    picker.setTime(QTime());
    EXPECT_EQ(picker.time(), QTime(0, 0));
    // The wheels' rows are the clock's: 24 hours from "00", 60 minutes.
    const QStringList hours = TimePicker::hourLabels();
    // A label's row equals its value, so row 7 must read "07"; an added or missing row would shift
    // the times after it.
    ASSERT_EQ(hours.size(), 24);
    EXPECT_EQ(hours.first(), "00");
    EXPECT_EQ(hours.at(7), "07");
    EXPECT_EQ(hours.last(), "23");
    const QStringList minutes = TimePicker::minuteLabels();
    ASSERT_EQ(minutes.size(), 60);
    EXPECT_EQ(minutes.at(5), "05");
    EXPECT_EQ(minutes.last(), "59");
}

using test::await;

// The cast is unchecked, so the index must be that of an entry already shown. Closed entries still
// hold their places in the test below, which is why its indexes go up from 0 to 3.
OverlayEntry* entryAt(OverlayHost& host, int index)
{
    return static_cast<OverlayEntry*>(host.entries()->at(index));
}

TEST(UiDateTimePickerHost, DialogWhenWideSheetWhenNarrowAndNoneOnDismiss)
{
    OverlayHost host;
    // 600 px is the narrowest width tried that gives a dialog; at 599 the same call gives a sheet.
    host.setSize({ 600, 800 });
    DatePickerRequest endDate;
    endDate.initialDate = d(2026, 11, 1);
    endDate.firstDate = d(2026, 12, 1);
    endDate.lastDate = d(2100, 1, 1);
    endDate.today = d(2026, 12, 15);
    endDate.title = QStringLiteral("Дата окончания");
    // The holder has two layers: the outer value appears when the awaited call finishes, and the
    // inner one is empty if nothing was picked.
    auto date = await(showDatePicker(host, endDate));
    OverlayEntry* dialog = entryAt(host, 0);
    EXPECT_EQ(dialog->kind(), OverlayEntry::Dialog);
    // The tolerance leaves room for alpha kept in whole steps: 115 of 255 is 0.451.
    EXPECT_NEAR(dialog->barrierColor().alphaF(), 0.45, 0.005);
    EXPECT_TRUE(dialog->barrierDismissible());
    // The panel is handed the grid, already clamped into the range.
    auto* grid = dialog->findChild<DatePicker*>();
    // The lines below use the pointer, so the test must stop here if the panel has no grid.
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->selectedDate(), d(2026, 12, 1));
    EXPECT_EQ(grid->title(), "Дата окончания");
    ASSERT_TRUE(grid->select(20)); // 20 December
    // The entry is closed with ISO text, "2026-12-20", yet the awaiting caller receives a QDate.
    dialog->close(grid->resultText());
    // The event loop has to run for the result to reach the caller, so the value is waited for,
    // not read straight after closing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return date->value.has_value(); }));
    EXPECT_EQ(*date->value, d(2026, 12, 20));

    host.setSize({ 599, 800 });
    DatePickerRequest anyDay;
    anyDay.initialDate = d(2026, 12, 15);
    auto dismissed = await(showDatePicker(host, anyDay));
    OverlayEntry* sheet = entryAt(host, 1);
    EXPECT_EQ(sheet->kind(), OverlayEntry::Sheet);
    EXPECT_EQ(sheet->topRadius(), 20);
    sheet->barrierTapped();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed->value.has_value(); }));
    // The call did finish, but with no date: a tap outside is a dismissal, not a choice of the day
    // that was selected.
    EXPECT_FALSE(dismissed->value->has_value());

    TimePickerRequest startTime;
    startTime.initialTime = QTime(9, 30);
    auto time = await(showTimePicker(host, startTime));
    OverlayEntry* timeSheet = entryAt(host, 2);
    EXPECT_EQ(timeSheet->kind(), OverlayEntry::Sheet);
    auto* wheels = timeSheet->findChild<TimePicker*>();
    ASSERT_NE(wheels, nullptr);
    // The request names no title, so the default is used.
    EXPECT_EQ(wheels->title(), TimePicker::kTitle);
    EXPECT_EQ(wheels->time(), QTime(9, 30));
    // Only the hour changes; the 30 minutes come from the request, which makes the result 21:30.
    wheels->setHour(21);
    timeSheet->close(wheels->timeText());
    ASSERT_TRUE(QTest::qWaitFor([&] { return time->value.has_value(); }));
    EXPECT_EQ(*time->value, QTime(21, 30));

    host.setSize({ 1000, 800 });
    auto closedTime = await(showTimePicker(host, {}));
    // Closing without a value counts as no choice, just like a tap on the barrier.
    entryAt(host, 3)->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedTime->value.has_value(); }));
    EXPECT_FALSE(closedTime->value->has_value());
}

// Reading a result back is strict: text of the right shape but with no such day (30 February) or
// hour (24:00) gives nothing, as do an empty variant and a number. Nothing is clamped here, unlike
// in the setters.
TEST(UiDateTimePickerHost, OnlyAPickersOwnResultIsReadBack)
{
    EXPECT_EQ(DatePicker::fromResult(QStringLiteral("2027-03-05")), d(2027, 3, 5));
    EXPECT_EQ(DatePicker::fromResult(QVariant()), std::nullopt);
    EXPECT_EQ(DatePicker::fromResult(QStringLiteral("2027-02-30")), std::nullopt);
    EXPECT_EQ(DatePicker::fromResult(QVariant(5)), std::nullopt);
    EXPECT_EQ(TimePicker::fromResult(QStringLiteral("07:05")), QTime(7, 5));
    EXPECT_EQ(TimePicker::fromResult(QStringLiteral("24:00")), std::nullopt);
    EXPECT_EQ(TimePicker::fromResult(QVariant()), std::nullopt);
}

} // namespace
} // namespace orvane
