#pragma once

#include "features/activities/domain/entities/activity_enums.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/editing/recurrence_enums.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <variant>

namespace orvane {

// The recurrence part of the detail form. The editor's rules work on any
// form with these members (the detail page's own form included).
struct RecurrenceForm {
    ActivityPeriodicity periodicity = ActivityPeriodicity::none; // chosen elsewhere
    int repeatInterval = 1;
    QString intervalText = QStringLiteral("1");
    CustomUnit customUnit = CustomUnit::weeks;
    QList<int> repeatDays{}; // 1 = Monday ... 7 = Sunday
    std::optional<MonthlyPattern> monthlyPattern{};
    std::optional<int> weekOfMonth{}; // 1..4, or -1 for the last
    EndMode endMode = EndMode::never;
    std::optional<QDateTime> repeatEndDate{};
    std::optional<int> repeatCount{};
    QString repeatCountText = QStringLiteral("10");
    std::optional<QDateTime> selectedDate{}; // the start date, the end date's earliest day

    friend bool operator==(const RecurrenceForm&, const RecurrenceForm&) = default;
};

// The recurrence editor as a reducer: every tap or keystroke is an action
// that gives the next form; the view only lays the form out.
namespace RecurrenceEditor {

inline constexpr int kMaxStepInterval = 99;
inline constexpr int kMaxStepCount = 999;
inline constexpr int kDefaultCount = 10;
inline constexpr int kDefaultEndDateDays = 30;

struct SelectCustomUnit {
    CustomUnit unit;
};
struct EditIntervalText {
    QString text;
};
struct StepInterval {
    int step; // -1 or +1
};
struct ToggleWeekday {
    int weekday;
};
struct SelectMonthlyPattern {
    MonthlyPattern pattern;
};
struct SelectWeekOfMonth {
    int week;
};
struct SelectEndMode {
    EndMode mode;
};
struct ClearEndDate { };
struct PickEndDate {
    QDate day;
};
struct EditCountText {
    QString text;
};
struct StepCount {
    int step; // -1 or +1
};
using Action = std::variant<SelectCustomUnit, EditIntervalText, StepInterval, ToggleWeekday, SelectMonthlyPattern,
                            SelectWeekOfMonth, SelectEndMode, ClearEndDate, PickEndDate, EditCountText, StepCount>;

// Typed values have no upper limit; text that is not a number above zero
// leaves the value as it was while the field shows what was typed.
std::optional<int> typedValue(const QString& text);

template <typename Form>
struct Reducer {
    Form& f;

    void operator()(const SelectCustomUnit& a) { f.customUnit = a.unit; }
    void operator()(const EditIntervalText& a)
    {
        f.intervalText = a.text;
        if (auto value = typedValue(a.text)) {
            f.repeatInterval = *value;
        }
    }
    void operator()(const StepInterval& a)
    {
        f.repeatInterval = std::clamp(f.repeatInterval + a.step, 1, kMaxStepInterval);
        f.intervalText = QString::number(f.repeatInterval);
    }
    void operator()(const ToggleWeekday& a)
    {
        if (f.repeatDays.contains(a.weekday)) {
            f.repeatDays.removeAll(a.weekday);
        } else {
            f.repeatDays.append(a.weekday);
            std::sort(f.repeatDays.begin(), f.repeatDays.end());
        }
    }
    void operator()(const SelectMonthlyPattern& a)
    {
        f.monthlyPattern = a.pattern;
        if (a.pattern == MonthlyPattern::weekOfMonth) {
            f.weekOfMonth = f.weekOfMonth.value_or(1);
        } else {
            f.weekOfMonth = std::nullopt;
        }
    }
    void operator()(const SelectWeekOfMonth& a) { f.weekOfMonth = a.week; }
    void operator()(const SelectEndMode& a)
    {
        f.endMode = a.mode;
        switch (a.mode) {
        case EndMode::never:
            f.repeatEndDate = std::nullopt;
            f.repeatCount = std::nullopt;
            break;
        case EndMode::byDate:
            f.repeatCount = std::nullopt;
            break;
        case EndMode::afterCount:
            f.repeatEndDate = std::nullopt;
            if (!f.repeatCount) {
                f.repeatCount = kDefaultCount;
                f.repeatCountText = QString::number(kDefaultCount);
            }
            break;
        }
    }
    void operator()(const ClearEndDate&) { f.repeatEndDate = std::nullopt; }
    void operator()(const PickEndDate& a) { f.repeatEndDate = DayMath::startOfDay(a.day); }
    void operator()(const EditCountText& a)
    {
        f.repeatCountText = a.text;
        if (auto value = typedValue(a.text)) {
            f.repeatCount = *value;
        }
    }
    void operator()(const StepCount& a)
    {
        f.repeatCount = std::clamp(f.repeatCount.value_or(kDefaultCount) + a.step, 1, kMaxStepCount);
        f.repeatCountText = QString::number(*f.repeatCount);
    }
};

template <typename Form>
Form reduce(Form form, const Action& action)
{
    std::visit(Reducer<Form>{form}, action);
    return form;
}

// The end mode a stored activity opens with.
EndMode endModeFor(const std::optional<int>& repeatCount, const std::optional<QDateTime>& repeatEndDate);

template <typename Form>
bool showsUnitChips(const Form& form)
{
    return form.periodicity == ActivityPeriodicity::custom;
}

template <typename Form>
bool showsWeekdayChips(const Form& form)
{
    return form.periodicity == ActivityPeriodicity::weekly
           || (form.periodicity == ActivityPeriodicity::custom && form.customUnit == CustomUnit::weeks);
}

template <typename Form>
bool showsPatternChips(const Form& form)
{
    return form.periodicity == ActivityPeriodicity::monthly;
}

template <typename Form>
bool showsWeekChips(const Form& form)
{
    return showsPatternChips(form) && form.monthlyPattern == MonthlyPattern::weekOfMonth;
}

template <typename Form>
MonthlyPattern selectedPattern(const Form& form)
{
    return form.monthlyPattern.value_or(MonthlyPattern::dayOfMonth);
}

template <typename Form>
int selectedWeek(const Form& form)
{
    return form.weekOfMonth.value_or(1);
}

// The periodicity a rule is stored with. The unit of a custom rule is not
// stored, and the custom rule repeats by weekdays in every n-th week: in
// days or months the rule is the plain rule of its unit (every n days from
// the start; every n months by the monthly pattern, the start's day of the
// month when none is set), which keeps the interval it was given.
ActivityPeriodicity storedPeriodicity(ActivityPeriodicity periodicity, CustomUnit unit);
template <typename Form>
ActivityPeriodicity storedPeriodicity(const Form& form)
{
    return storedPeriodicity(form.periodicity, form.customUnit);
}

// The text after the interval ("дн.", "нед.", ...), empty for weekdays
// and weekends.
QString intervalUnitLabel(ActivityPeriodicity periodicity, CustomUnit unit);
template <typename Form>
QString intervalUnitLabel(const Form& form)
{
    return intervalUnitLabel(form.periodicity, form.customUnit);
}

// "До 5 дек. 2026", or "Выберите дату" without an end date.
QString endDateLabel(const std::optional<QDateTime>& repeatEndDate);

struct EndDatePicker {
    QDate initial;
    QDate first;
    QDate last;
    friend bool operator==(const EndDatePicker&, const EndDatePicker&) = default;
};
// The days the end-date picker opens with; the initial day is kept inside
// the selectable range.
EndDatePicker endDatePicker(const std::optional<QDateTime>& selectedDate,
                            const std::optional<QDateTime>& repeatEndDate, const QDateTime& now);
template <typename Form>
EndDatePicker endDatePicker(const Form& form, const QDateTime& now)
{
    return endDatePicker(form.selectedDate, form.repeatEndDate, now);
}

// Captions, in the order the chips are shown.
inline const std::array<QString, 3> kUnitCaptions{QStringLiteral("Дней"), QStringLiteral("Недель"),
                                                  QStringLiteral("Месяцев")};
inline const std::array<QString, 7> kWeekdayCaptions{QStringLiteral("Пн"), QStringLiteral("Вт"),
                                                     QStringLiteral("Ср"), QStringLiteral("Чт"),
                                                     QStringLiteral("Пт"), QStringLiteral("Сб"),
                                                     QStringLiteral("Вс")};
inline const std::array<QString, 3> kPatternCaptions{QStringLiteral("День месяца"), QStringLiteral("Неделя месяца"),
                                                     QStringLiteral("Последний день")};
inline const std::array<int, 5> kWeeks{1, 2, 3, 4, -1};
inline const std::array<QString, 5> kWeekCaptions{QStringLiteral("1-я"), QStringLiteral("2-я"),
                                                  QStringLiteral("3-я"), QStringLiteral("4-я"),
                                                  QStringLiteral("Последняя")};
inline const std::array<QString, 3> kEndModeCaptions{QStringLiteral("Бесконечно"), QStringLiteral("По дате"),
                                                     QStringLiteral("После N раз")};

} // namespace RecurrenceEditor

} // namespace orvane
