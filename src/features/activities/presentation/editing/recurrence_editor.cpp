/*
 * Holds the parts of the recurrence editor that do not depend on the form's type: parsing typed
 * numbers, choosing the end mode and stored periodicity, and building labels and the date picker's
 * range. The functions keep no state; the header's templates pass the form's members to them.
 */
#include "features/activities/presentation/editing/recurrence_editor.h"

#include "features/activities/domain/entities/day_math.h"

#include <QLocale>

namespace orvane::RecurrenceEditor {

std::optional<int> typedValue(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Text such as "abc" or a number too large for int fails the parse; "0" and "-3" parse but are
    // refused here.
    if (!ok || value <= 0) {
        return std::nullopt;
    }
    return value;
}

EndMode endModeFor(const std::optional<int>& repeatCount, const std::optional<QDateTime>& repeatEndDate)
{
    // The count is tested first, so a rule holding both a count and an end date opens as
    // afterCount.
    if (repeatCount) {
        return EndMode::afterCount;
    }
    return repeatEndDate ? EndMode::byDate : EndMode::never;
}

ActivityPeriodicity storedPeriodicity(ActivityPeriodicity periodicity, CustomUnit unit)
{
    if (periodicity != ActivityPeriodicity::custom) {
        return periodicity;
    }
    switch (unit) {
    case CustomUnit::days:
        return ActivityPeriodicity::daily;
    case CustomUnit::months:
        return ActivityPeriodicity::monthly;
    case CustomUnit::weeks:
        break;
    }
    return ActivityPeriodicity::custom;
}

QString intervalUnitLabel(ActivityPeriodicity periodicity, CustomUnit unit)
{
    // A custom rule reads like the rule it is stored as.
    switch (storedPeriodicity(periodicity, unit)) {
    case ActivityPeriodicity::daily:
        return QStringLiteral("дн.");
    case ActivityPeriodicity::weekly:
    case ActivityPeriodicity::custom:
        return QStringLiteral("нед.");
    case ActivityPeriodicity::monthly:
        return QStringLiteral("мес.");
    case ActivityPeriodicity::yearly:
        return QStringLiteral("лет");
    default:
        return {};
    }
}

QString endDateLabel(const std::optional<QDateTime>& repeatEndDate)
{
    if (!repeatEndDate) {
        return QStringLiteral("Выберите дату");
    }
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return QStringLiteral("До ") + russian.toString(DayMath::dayOf(*repeatEndDate), QStringLiteral("d MMM yyyy"));
}

EndDatePicker endDatePicker(const std::optional<QDateTime>& selectedDate,
                            const std::optional<QDateTime>& repeatEndDate, const QDateTime& now)
{
    const QDate first = DayMath::dayOf(selectedDate.value_or(now));
    const QDate last(2100, 1, 1);
    // With now on 1 March and no end date, the wanted day is 31 March; if the activity starts on
    // 10 April, the result is raised to 10 April.
    const QDate wanted =
        repeatEndDate ? DayMath::dayOf(*repeatEndDate) : DayMath::dayOf(now).addDays(kDefaultEndDateDays);
    // A start after the last day leaves no range; the first day wins then.
    return {std::max(first, std::min(wanted, last)), first, last};
}

} // namespace orvane::RecurrenceEditor
