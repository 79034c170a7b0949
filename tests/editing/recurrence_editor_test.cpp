/*
 * Tests the recurrence part of the activity form as pure functions on a form value. User actions
 * go through a reducer that returns the next form, other functions derive from it which chips,
 * labels and picker limits to show, and one gives the periodicity to be stored. That last result
 * is put into an activity and checked against the occurrence rule, so the editor and the lists
 * cannot drift apart unnoticed. The closing test runs the same functions on a form type with extra
 * fields.
 */
#include "features/activities/presentation/editing/recurrence_editor.h"

#include "features/activities/domain/entities/activity_extensions.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using namespace RecurrenceEditor;

// Sets the periodicity alone, so the cases built on it also rely on the defaults of the other
// fields.
RecurrenceForm weekly()
{
    return RecurrenceForm{.periodicity = ActivityPeriodicity::weekly};
}

RecurrenceForm monthly()
{
    return RecurrenceForm{.periodicity = ActivityPeriodicity::monthly};
}

// The start of the local day, the same form in which the reducer stores a picked end date.
QDateTime day(int y, int m, int d)
{
    return QDate(y, m, d).startOfDay();
}

// Runs sequences of actions through the reducer and compares the whole resulting form, not just
// the field an action is about.
TEST(EditingRecurrenceEditor, ReducerTable)
{
    struct Case {
        const char* name;
        RecurrenceForm start;
        std::vector<Action> actions;
        std::function<void(RecurrenceForm&)> expect; // applied to `start`
    };
    // The step buttons and the text fields have different limits. Stepping holds the interval
    // between 1 and 99 and does not raise a count above 999, while typing can go past both, as 150
    // and 5000 show.
    const std::vector<Case> cases{
        {"minus at 1 stays 1", weekly(), {StepInterval{-1}}, [](RecurrenceForm&) {}},
        {"plus at 99 stays 99", RecurrenceForm{.periodicity = ActivityPeriodicity::daily, .repeatInterval = 99,
                                               .intervalText = "99"},
         {StepInterval{+1}}, [](RecurrenceForm&) {}},
        {"plus from 4 writes the text", weekly(), {EditIntervalText{"4"}, StepInterval{+1}},
         [](RecurrenceForm& f) {
             // A step changes the number and its text together. Here 4 is typed first, then 4 + 1
             // gives 5 and "5".
             f.repeatInterval = 5;
             f.intervalText = "5";
         }},
        {"typing 150 sets it, 0 and empty keep it while the field shows the text", weekly(),
         {EditIntervalText{"150"}, EditIntervalText{"0"}, EditIntervalText{""}},
         [](RecurrenceForm& f) {
             // The text follows each keystroke, but the number changes only on a usable value.
             // After "150", "0" and "" the field is empty while the interval is still 150.
             f.repeatInterval = 150;
             f.intervalText = "";
         }},
        {"count absent and plus gives 11", weekly(), {StepCount{+1}},
         [](RecurrenceForm& f) {
             // Without a count the step starts from 10, so plus gives 10 + 1 = 11.
             f.repeatCount = 11;
             f.repeatCountText = "11";
         }},
        {"count absent and minus gives 9", weekly(), {StepCount{-1}},
         [](RecurrenceForm& f) {
             // The same starting point of 10 in the other direction: 10 - 1 = 9.
             f.repeatCount = 9;
             f.repeatCountText = "9";
         }},
        {"count 999 and plus stays, typing 5000 sets it",
         RecurrenceForm{.periodicity = ActivityPeriodicity::daily, .repeatCount = 999},
         {StepCount{+1}, EditCountText{"5000"}},
         [](RecurrenceForm& f) {
             // The step at 999 has no effect on the count, and the typed value then replaces it
             // without being cut down to 999.
             f.repeatCount = 5000;
             f.repeatCountText = "5000";
         }},
        {"after N times without a count sets 10", RecurrenceForm{.periodicity = ActivityPeriodicity::daily,
                                                                 .repeatEndDate = day(2027, 1, 1),
                                                                 .repeatCountText = ""},
         {SelectEndMode{EndMode::afterCount}},
         [](RecurrenceForm& f) {
             // Choosing this mode drops the end date and fills in 10 when no count exists. In the
             // next case an existing count of 3 is kept, and switching on to "never" clears the
             // number but leaves its text "3" in the form.
             f.endMode = EndMode::afterCount;
             f.repeatEndDate = std::nullopt;
             f.repeatCount = 10;
             f.repeatCountText = "10";
         }},
        {"after N times keeps a count of 3, never then clears count and date",
         RecurrenceForm{.periodicity = ActivityPeriodicity::daily, .repeatCount = 3, .repeatCountText = "3"},
         {SelectEndMode{EndMode::afterCount}, SelectEndMode{EndMode::never}},
         [](RecurrenceForm& f) { f.repeatCount = std::nullopt; }},
        {"by date after a count clears the count; a picked day is stored as its midnight", weekly(),
         {SelectEndMode{EndMode::afterCount}, SelectEndMode{EndMode::byDate}, PickEndDate{QDate(2027, 2, 3)}},
         [](RecurrenceForm& f) {
             // The count that the first action filled in is gone again, since a rule ends by a
             // count or by a date and not by both.
             f.endMode = EndMode::byDate;
             f.repeatEndDate = day(2027, 2, 3);
         }},
        {"the cross clears the date and keeps the mode",
         RecurrenceForm{.periodicity = ActivityPeriodicity::daily, .endMode = EndMode::byDate,
                        .repeatEndDate = day(2027, 1, 1)},
         {ClearEndDate{}}, [](RecurrenceForm& f) { f.repeatEndDate = std::nullopt; }},
        {"weekday chips: Friday, Monday, Wednesday, then Monday again", weekly(),
         {ToggleWeekday{5}, ToggleWeekday{1}, ToggleWeekday{3}, ToggleWeekday{1}},
         [](RecurrenceForm& f) { f.repeatDays = {3, 5}; }},
        {"removing a weekday keeps the order of the rest", RecurrenceForm{.repeatDays = {6, 2, 4}},
         {ToggleWeekday{2}}, [](RecurrenceForm& f) { f.repeatDays = {6, 4}; }},
        {"week of month selects the first week, last day clears it", monthly(),
         {SelectMonthlyPattern{MonthlyPattern::weekOfMonth}, SelectWeekOfMonth{-1},
          SelectMonthlyPattern{MonthlyPattern::weekOfMonth}},
         [](RecurrenceForm& f) {
             // Choosing the pattern a second time keeps the selected last week, -1, and does not
             // go back to the first week.
             f.monthlyPattern = MonthlyPattern::weekOfMonth;
             f.weekOfMonth = -1;
         }},
        {"last day clears the week", monthly(),
         {SelectMonthlyPattern{MonthlyPattern::weekOfMonth}, SelectMonthlyPattern{MonthlyPattern::lastDayOfMonth}},
         [](RecurrenceForm& f) { f.monthlyPattern = MonthlyPattern::lastDayOfMonth; }},
        {"hiding the weekday chips leaves the weekdays",
         RecurrenceForm{.periodicity = ActivityPeriodicity::custom, .repeatDays = {2}},
         {SelectCustomUnit{CustomUnit::days}}, [](RecurrenceForm& f) { f.customUnit = CustomUnit::days; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecurrenceForm form = c.start;
        // Each action works on the result of the one before, so the order within a case matters.
        for (const auto& action : c.actions) {
            form = reduce(form, action);
        }
        // Starts from the same form, so a field that `expect` does not mention must come out
        // unchanged.
        RecurrenceForm expected = c.start;
        c.expect(expected);
        EXPECT_EQ(form, expected);
    }
}

TEST(EditingRecurrenceEditor, WhatShowsForEachRule)
{
    struct Case {
        ActivityPeriodicity periodicity;
        CustomUnit unit;
        std::optional<MonthlyPattern> pattern;
        // Whether the chips for the custom unit, the weekdays, the monthly pattern and the week of
        // the month are shown, in that order.
        bool units, weekdays, patterns, weeks;
        QString unitLabel;
    };
    using P = ActivityPeriodicity;
    // The custom unit matters only for a custom rule: a daily rule with the unit weeks is still
    // labelled "дн.". A custom rule in weeks shows the weekday chips as a weekly one does, but in
    // months it shows no pattern chips, unlike a monthly one. Weekdays and weekends have no
    // interval unit, so their label is empty.
    const std::vector<Case> cases{
        {P::daily, CustomUnit::weeks, std::nullopt, false, false, false, false, "дн."},
        {P::weekdays, CustomUnit::weeks, std::nullopt, false, false, false, false, ""},
        {P::weekends, CustomUnit::weeks, std::nullopt, false, false, false, false, ""},
        {P::weekly, CustomUnit::weeks, std::nullopt, false, true, false, false, "нед."},
        {P::monthly, CustomUnit::weeks, std::nullopt, false, false, true, false, "мес."},
        {P::monthly, CustomUnit::weeks, MonthlyPattern::weekOfMonth, false, false, true, true, "мес."},
        {P::yearly, CustomUnit::weeks, std::nullopt, false, false, false, false, "лет"},
        {P::custom, CustomUnit::weeks, std::nullopt, true, true, false, false, "нед."},
        {P::custom, CustomUnit::days, std::nullopt, true, false, false, false, "дн."},
        {P::custom, CustomUnit::months, std::nullopt, true, false, false, false, "мес."},
    };
    for (const auto& c : cases) {
        // The trace gives just the number of the periodicity, so the three custom rows share the
        // same one.
        SCOPED_TRACE(static_cast<int>(c.periodicity));
        const RecurrenceForm form{.periodicity = c.periodicity, .customUnit = c.unit, .monthlyPattern = c.pattern};
        EXPECT_EQ(showsUnitChips(form), c.units);
        EXPECT_EQ(showsWeekdayChips(form), c.weekdays);
        EXPECT_EQ(showsPatternChips(form), c.patterns);
        EXPECT_EQ(showsWeekChips(form), c.weeks);
        EXPECT_EQ(intervalUnitLabel(form), c.unitLabel);
    }
    // A monthly form on which no pattern or week has been chosen shows the day of the month and
    // the first week as selected.
    EXPECT_EQ(selectedPattern(monthly()), MonthlyPattern::dayOfMonth);
    EXPECT_EQ(selectedWeek(monthly()), 1);
    // With both a count and an end date present, the count decides the mode.
    EXPECT_EQ(endModeFor(3, day(2027, 1, 1)), EndMode::afterCount);
    EXPECT_EQ(endModeFor(std::nullopt, day(2027, 1, 1)), EndMode::byDate);
    EXPECT_EQ(endModeFor(std::nullopt, std::nullopt), EndMode::never);
}

// The rule a form is stored as, read by the rule every list and timeline
// uses: a custom rule in days or months repeats by its unit, in weeks by
// its weekdays as before.
TEST(EditingRecurrenceEditor, ACustomRuleIsStoredAsTheRuleOfItsUnit)
{
    using P = ActivityPeriodicity;
    const QDate start(2026, 12, 15); // a Tuesday
    // `on` and `off` list days on which the stored rule must and must not occur, so a rule that
    // matches too much fails as well as one that matches too little.
    struct Case {
        const char* name;
        RecurrenceForm form;
        P stored;
        QList<QDate> on;
        QList<QDate> off;
    };
    const auto custom = [](CustomUnit unit, int interval) {
        return RecurrenceForm{.periodicity = P::custom, .repeatInterval = interval, .customUnit = unit};
    };
    // Takes the form by value and returns the changed copy, so a table row can alter one field in
    // place.
    const auto with = [](RecurrenceForm form, const std::function<void(RecurrenceForm&)>& change) {
        change(form);
        return form;
    };
    // Two rows worked through: every 2 days from the 15th hits the 17th and 2 January, which is 18
    // days on, but not the 16th or 18th. Every 2 weeks on Wednesday hits the 16th, skips the 23rd
    // and hits the 30th. A custom rule in weeks without weekdays does not occur even on its start,
    // whereas a plain weekly rule without them follows the start's weekday. Under the last-day
    // pattern the start, the 15th, is itself not an occurrence.
    const std::vector<Case> cases{
        {"every 2 days", custom(CustomUnit::days, 2), P::daily,
         {start, QDate(2026, 12, 17), QDate(2027, 1, 2)}, {QDate(2026, 12, 16), QDate(2026, 12, 18)}},
        {"days pass over weekdays chosen before",
         with(custom(CustomUnit::days, 1), [](RecurrenceForm& f) { f.repeatDays = {1}; }), P::daily,
         {start, QDate(2026, 12, 16), QDate(2026, 12, 20)}, {QDate(2026, 12, 14)}},
        {"every month", custom(CustomUnit::months, 1), P::monthly,
         {start, QDate(2027, 1, 15), QDate(2027, 2, 15)}, {QDate(2026, 12, 16), QDate(2027, 1, 14)}},
        {"every 2 months", custom(CustomUnit::months, 2), P::monthly,
         {start, QDate(2027, 2, 15)}, {QDate(2027, 1, 15), QDate(2027, 3, 15)}},
        {"months by a pattern chosen before",
         with(custom(CustomUnit::months, 1),
              [](RecurrenceForm& f) { f.monthlyPattern = MonthlyPattern::lastDayOfMonth; }),
         P::monthly, {QDate(2026, 12, 31), QDate(2027, 1, 31), QDate(2027, 2, 28)}, {start, QDate(2027, 1, 15)}},
        {"weeks by weekday",
         with(custom(CustomUnit::weeks, 2), [](RecurrenceForm& f) { f.repeatDays = {3}; }), P::custom,
         {QDate(2026, 12, 16), QDate(2026, 12, 30)}, {start, QDate(2026, 12, 23)}},
        {"weeks without weekdays", custom(CustomUnit::weeks, 1), P::custom, {}, {start, QDate(2026, 12, 22)}},
        {"another rule as chosen", with(RecurrenceForm{.periodicity = P::weekly},
                                        [](RecurrenceForm& f) { f.customUnit = CustomUnit::days; }),
         P::weekly, {start, QDate(2026, 12, 22)}, {QDate(2026, 12, 16)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(storedPeriodicity(c.form), c.stored);
        // Receives the recurrence fields but not the custom unit, so the stored periodicity alone
        // has to carry what the unit meant.
        Activity a;
        a.periodicity = storedPeriodicity(c.form);
        a.repeatInterval = c.form.repeatInterval;
        a.repeatDays = c.form.repeatDays;
        a.monthlyPattern = c.form.monthlyPattern;
        a.weekOfMonth = c.form.weekOfMonth;
        // The start from which intervals are counted. Days before it do not occur: 14 December is
        // off even for the rule that repeats every day.
        a.dueDate = start.startOfDay();
        for (const QDate& d : c.on) {
            EXPECT_TRUE(ActivityExtensions::occursOnDay(a, d)) << d.toString(Qt::ISODate).toStdString();
        }
        for (const QDate& d : c.off) {
            EXPECT_FALSE(ActivityExtensions::occursOnDay(a, d)) << d.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(EditingRecurrenceEditor, EndDateRowAndPicker)
{
    // Without an end date the row shows a prompt in place of a date.
    EXPECT_EQ(endDateLabel(weekly().repeatEndDate), "Выберите дату");
    RecurrenceForm form = weekly();
    form.repeatEndDate = day(2027, 3, 5);
    const QString label = endDateLabel(form.repeatEndDate);
    // Checked in pieces, because the short month name comes from Qt's locale data and its exact
    // spelling is not fixed here. The day is written without a leading zero.
    EXPECT_TRUE(label.startsWith("До 5 ")) << label.toStdString();
    EXPECT_TRUE(label.endsWith(" 2027")) << label.toStdString();
    EXPECT_TRUE(label.contains(QLocale(QLocale::Russian).monthName(3, QLocale::ShortFormat)))
        << label.toStdString();

    const QDateTime now(QDate(2026, 12, 15), QTime(9, 0));
    // The latest day the picker offers, the same in each case below.
    const QDate last(2100, 1, 1);
    struct Case {
        const char* name;
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        // The day the picker opens on, followed by the first and the last day that can be chosen.
        EndDatePicker expected;
    };
    // The first day is the rule's start, even when that lies before today, or today if there is no
    // start. The picker opens on the end date, or on today plus 30 days, and that day is then held
    // within the limits. 15 December + 30 gives 14 January; with a start of 1 June it moves up to
    // 1 June, and an end in 2150 moves back to the last day.
    const std::vector<Case> cases{
        {"no date: thirty calendar days ahead, from today", std::nullopt, std::nullopt,
         {QDate(2027, 1, 14), QDate(2026, 12, 15), last}},
        {"an end date in range opens on it", day(2026, 12, 1), day(2027, 2, 1),
         {QDate(2027, 2, 1), QDate(2026, 12, 1), last}},
        {"an end date before the start opens on the start", day(2027, 1, 10), day(2027, 1, 2),
         {QDate(2027, 1, 10), QDate(2027, 1, 10), last}},
        {"a start more than thirty days ahead opens on the start", day(2027, 6, 1), std::nullopt,
         {QDate(2027, 6, 1), QDate(2027, 6, 1), last}},
        {"an end date after the last day opens on the last day", std::nullopt, day(2150, 1, 1),
         {last, QDate(2026, 12, 15), last}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecurrenceForm f{.periodicity = ActivityPeriodicity::daily, .repeatEndDate = c.end,
                               .selectedDate = c.start};
        // Today comes from the `now` passed in, so the expected dates do not depend on when the
        // test runs.
        EXPECT_EQ(endDatePicker(f, now), c.expected);
    }
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

// A page's own form with more fields than the editor reads.
struct PageForm : RecurrenceForm {
    // A field the editor knows nothing about; it has to survive each pass through the reducer.
    QString title = QStringLiteral("Бег");
};

TEST(EditingRecurrenceEditor, WorksOnAnyFormWithTheRecurrenceFields)
{
    PageForm form;
    form.periodicity = ActivityPeriodicity::custom;
    // The reducer hands back the type it was given. If it returned the base form, the result could
    // not be assigned to the page's form and the title would be lost on the way.
    form = RecurrenceEditor::reduce(form, RecurrenceEditor::SelectCustomUnit{CustomUnit::months});
    form = RecurrenceEditor::reduce(form, RecurrenceEditor::StepInterval{+1});
    EXPECT_EQ(form.customUnit, CustomUnit::months);
    // The form starts at an interval of 1, so one step up writes "2" as its text.
    EXPECT_EQ(form.intervalText, "2");
    EXPECT_EQ(form.title, "Бег");
    EXPECT_EQ(RecurrenceEditor::intervalUnitLabel(form), "мес.");
    EXPECT_FALSE(RecurrenceEditor::showsWeekdayChips(form));
}

} // namespace
} // namespace orvane
