/*
 * Turns the values of the detail form into what its rows display: a glyph, a Russian label and a
 * palette role, bundled as a FieldLook. Each lookup depends on its argument alone and keeps no
 * state, so the calls may come in any order. A look crosses into QML-friendly form through
 * toVariant(). The reminder row is built in two steps, with the wording left to
 * notificationLabel() so that it can also be had without a glyph.
 */
#include "features/activities/presentation/detail/activity_field_looks.h"

#include "core/widgets/app_icons.h"

namespace orvane {

// The keys are plain strings, so renaming a struct member does not rename them; whoever reads the
// map has to use exactly these three.
QVariantMap FieldLook::toVariant() const
{
    return {
        {QStringLiteral("icon"), icon},
        {QStringLiteral("label"), label},
        {QStringLiteral("colorRole"), colorRole},
    };
}

FieldLook ActivityFieldLooks::status(ActivityStatus status)
{
    // There is no default branch, which lets a compiler with switch warnings point out an
    // enumerator added later. Until it gets a case, such a value falls through to the empty look
    // below.
    switch (status) {
    case ActivityStatus::notStarted:
        return {QStringLiteral("radio_button_unchecked"), QStringLiteral("Не начато"), QStringLiteral("statusNotStarted")};
    case ActivityStatus::inProgress:
        return {QStringLiteral("play_circle_filled"), QStringLiteral("В процессе"), QStringLiteral("statusInProgress")};
    case ActivityStatus::completed:
        return {QStringLiteral("check_circle"), QStringLiteral("Завершено"), QStringLiteral("statusCompleted")};
    case ActivityStatus::cancelled:
        return {QStringLiteral("cancel"), QStringLiteral("Отменено"), QStringLiteral("statusCancelled")};
    }
    return {};
}

FieldLook ActivityFieldLooks::type(ActivityType type)
{
    // The types differ by glyph and label only; one role colours them all.
    const QString role = QStringLiteral("activitiesAccent");
    switch (type) {
    case ActivityType::habit:
        return {QStringLiteral("loop"), QStringLiteral("Привычка"), role};
    case ActivityType::task:
        return {QStringLiteral("task_alt"), QStringLiteral("Задача"), role};
    case ActivityType::event:
        return {QStringLiteral("event"), QStringLiteral("Событие"), role};
    }
    return {};
}

FieldLook ActivityFieldLooks::priority(ActivityPriority priority)
{
    switch (priority) {
    case ActivityPriority::low:
        return {QStringLiteral("keyboard_arrow_down"), QStringLiteral("Низкий"), QStringLiteral("priorityLow")};
    case ActivityPriority::medium:
        return {QStringLiteral("remove"), QStringLiteral("Средний"), QStringLiteral("priorityMedium")};
    case ActivityPriority::high:
        return {QStringLiteral("keyboard_arrow_up"), QStringLiteral("Высокий"), QStringLiteral("priorityHigh")};
    case ActivityPriority::critical:
        return {QStringLiteral("priority_high"), QStringLiteral("Критический"), QStringLiteral("priorityCritical")};
    }
    return {};
}

FieldLook ActivityFieldLooks::periodicity(ActivityPeriodicity periodicity)
{
    const QString role = QStringLiteral("tagsAccent");
    switch (periodicity) {
    case ActivityPeriodicity::none:
        return {QStringLiteral("block"), QStringLiteral("Без повторения"), role};
    case ActivityPeriodicity::daily:
        return {QStringLiteral("wb_sunny"), QStringLiteral("Ежедневно"), role};
    case ActivityPeriodicity::weekdays:
        return {QStringLiteral("work_outline"), QStringLiteral("Будние дни"), role};
    case ActivityPeriodicity::weekends:
        return {QStringLiteral("weekend"), QStringLiteral("Выходные"), role};
    case ActivityPeriodicity::weekly:
        return {QStringLiteral("view_week"), QStringLiteral("Еженедельно"), role};
    case ActivityPeriodicity::monthly:
        return {QStringLiteral("calendar_month"), QStringLiteral("Ежемесячно"), role};
    case ActivityPeriodicity::yearly:
        return {QStringLiteral("auto_awesome"), QStringLiteral("Ежегодно"), role};
    case ActivityPeriodicity::custom:
        return {QStringLiteral("tune"), QStringLiteral("Особое"), role};
    }
    return {};
}

FieldLook ActivityFieldLooks::icon(const std::optional<QString>& iconName)
{
    // No name and a name that yields an empty ligature end the same way, in the placeholder look,
    // so the row is never left without a glyph.
    const QString glyph = iconName ? AppIcons::ligatureFor(*iconName) : QString();
    if (glyph.isEmpty()) {
        return {QStringLiteral("celebration"), QStringLiteral("Выберите иконку"), QStringLiteral("activitiesAccent")};
    }
    return {glyph, QStringLiteral("Иконка выбрана"), QStringLiteral("activitiesAccent")};
}

FieldLook ActivityFieldLooks::notification(std::optional<int> minutesBefore)
{
    // This tests whether a value is present, not whether it is non-zero: 0 means a reminder at the
    // start and still gets the active bell.
    if (minutesBefore) {
        return {QStringLiteral("notifications_active"), notificationLabel(minutesBefore), QStringLiteral("knowledgeAccent")};
    }
    return {QStringLiteral("notifications_off"), notificationLabel(minutesBefore), QStringLiteral("textTertiary")};
}

QString ActivityFieldLooks::notificationLabel(std::optional<int> minutesBefore)
{
    if (!minutesBefore) {
        return QStringLiteral("Без уведомления");
    }
    const int n = *minutesBefore;
    // Zero has to be caught before the minutes branch, which would word it as "За 0 мин".
    if (n == 0) {
        return QStringLiteral("В момент начала");
    }
    if (n < 60) {
        return QStringLiteral("За %1 мин").arg(n);
    }
    // Whole hours and the rest: 90 gives 1 and 30, so "За 1 ч 30 мин"; 1440 gives 24 and 0, so the
    // minutes part is dropped.
    const int hours = n / 60;
    const int minutes = n % 60;
    if (minutes == 0) {
        return QStringLiteral("За %1 ч").arg(hours);
    }
    return QStringLiteral("За %1 ч %2 мин").arg(hours).arg(minutes);
}

// An empty optional means the text is accepted; otherwise the field's hint doubles as the error
// message.
std::optional<QString> ActivityFieldLooks::validateTitle(const QString& text)
{
    if (text.isEmpty()) {
        return kTitleHint;
    }
    return std::nullopt;
}

} // namespace orvane
