#include "features/activities/presentation/editing/recurrence_editor.h"

#include "features/activities/domain/entities/day_math.h"

#include <QLocale>

#include <algorithm>

namespace orvane::RecurrenceEditor {

namespace {

// Typed values have no upper limit; text that is not a number above zero
// leaves the value as it was while the field shows what was typed.
std::optional<int> typedValue(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0) {
        return std::nullopt;
    }
    return value;
}

struct Reducer {
    RecurrenceForm& f;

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

} // namespace

RecurrenceForm reduce(RecurrenceForm form, const Action& action)
{
    std::visit(Reducer{form}, action);
    return form;
}

EndMode endModeFor(const std::optional<int>& repeatCount, const std::optional<QDateTime>& repeatEndDate)
{
    if (repeatCount) {
        return EndMode::afterCount;
    }
    return repeatEndDate ? EndMode::byDate : EndMode::never;
}

bool showsUnitChips(const RecurrenceForm& form)
{
    return form.periodicity == ActivityPeriodicity::custom;
}

bool showsWeekdayChips(const RecurrenceForm& form)
{
    return form.periodicity == ActivityPeriodicity::weekly
           || (form.periodicity == ActivityPeriodicity::custom && form.customUnit == CustomUnit::weeks);
}

bool showsPatternChips(const RecurrenceForm& form)
{
    return form.periodicity == ActivityPeriodicity::monthly;
}

bool showsWeekChips(const RecurrenceForm& form)
{
    return showsPatternChips(form) && form.monthlyPattern == MonthlyPattern::weekOfMonth;
}

MonthlyPattern selectedPattern(const RecurrenceForm& form)
{
    return form.monthlyPattern.value_or(MonthlyPattern::dayOfMonth);
}

int selectedWeek(const RecurrenceForm& form)
{
    return form.weekOfMonth.value_or(1);
}

QString intervalUnitLabel(const RecurrenceForm& form)
{
    // A custom rule reads like the plain rule of its unit.
    static constexpr std::array kPeriodicityOfUnit{ActivityPeriodicity::daily, ActivityPeriodicity::weekly,
                                                   ActivityPeriodicity::monthly};
    const ActivityPeriodicity periodicity = form.periodicity == ActivityPeriodicity::custom
                                                ? kPeriodicityOfUnit[static_cast<std::size_t>(form.customUnit)]
                                                : form.periodicity;
    switch (periodicity) {
    case ActivityPeriodicity::daily:
        return QStringLiteral("дн.");
    case ActivityPeriodicity::weekly:
        return QStringLiteral("нед.");
    case ActivityPeriodicity::monthly:
        return QStringLiteral("мес.");
    case ActivityPeriodicity::yearly:
        return QStringLiteral("лет");
    default:
        return {};
    }
}

QString endDateLabel(const RecurrenceForm& form)
{
    if (!form.repeatEndDate) {
        return QStringLiteral("Выберите дату");
    }
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return QStringLiteral("До ") + russian.toString(DayMath::dayOf(*form.repeatEndDate), QStringLiteral("d MMM yyyy"));
}

EndDatePicker endDatePicker(const RecurrenceForm& form, const QDateTime& now)
{
    const QDate first = DayMath::dayOf(form.selectedDate.value_or(now));
    const QDate last(2100, 1, 1);
    const QDate wanted =
        form.repeatEndDate ? DayMath::dayOf(*form.repeatEndDate) : DayMath::dayOf(now).addDays(kDefaultEndDateDays);
    // A start after the last day leaves no range; the first day wins then.
    return {std::max(first, std::min(wanted, last)), first, last};
}

} // namespace orvane::RecurrenceEditor
