/*
 * Shows the pickers over the overlay host and turns their untyped answers into typed ones.
 * Enumerations and lead times pass through showChoice(): the options become rows, the overlay
 * gives back the value of the chosen row, and the calling picker converts it. The date and time
 * sheets pass through showTypedSheet(), where a state object does the work and asks for the
 * closing itself. An invalid QVariant stands for "nothing chosen" along the enumeration path and
 * comes out as an empty optional.
 */
#include "features/activities/presentation/detail/activity_picker_sheets.h"

#include "core/utils/clock.h"
#include "core/widgets/anchored_menu.h"
#include "core/widgets/overlay_host.h"
#include "features/activities/presentation/detail/date_sheet_content_state.h"
#include "features/activities/presentation/detail/time_sheet_content_state.h"

#include <QPointer>

namespace orvane {

namespace {

const QUrl kOptionsSheet(QStringLiteral("qrc:/Orvane/PickerOptionsSheet.qml"));
const QUrl kDateSheet(QStringLiteral("qrc:/Orvane/DateSheetContent.qml"));
const QUrl kTimeSheet(QStringLiteral("qrc:/Orvane/TimeSheetContent.qml"));

// The lead times offered, in minutes; none first.
const QList<std::optional<int>>& leadTimes()
{
    // The order here is the order of the rows. The empty entry and 0 are separate choices: no
    // reminder, and a reminder at the start.
    static const QList<std::optional<int>> times{std::nullopt, 0, 5, 10, 15, 30, 60, 120, 1440};
    return times;
}

// Stores the enumerator as its enumIndex() value, the same form in which the pickers pass the
// current selection, so that sheetRows() can compare the two directly.
template <typename E>
PickerOption option(E value, QString label, QString icon, QString colorRole = {}, bool dot = false)
{
    return {QVariant(enumIndex(value)), std::move(label), std::move(icon), std::move(colorRole), dot};
}

template <typename E>
std::optional<E> enumOf(const QVariant& value)
{
    // Has to come before the conversion: a null variant of a number type can convert to 0, which
    // would read as a real index instead of as no choice.
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const int index = value.toInt(&ok);
    return ok ? enumFromIndex<E>(index) : std::nullopt;
}

OverlayEntry::Options sheetOptions(double maxHeightFraction)
{
    OverlayEntry::Options options;
    options.kind = OverlayEntry::Sheet;
    options.maxHeightFraction = maxHeightFraction;
    options.topRadius = ActivityPickerSheets::kSheetTopRadius;
    return options;
}

// A typed sheet: a dialog a little above the middle on the desktop, a tall
// bottom sheet otherwise. The state lives as long as its entry.
QCoro::Task<QVariant> showTypedSheet(OverlayHost& host, TypedSheetState* state, QUrl source, QString key)
{
    // The form is picked from the state's own width flag, so the content and the overlay around it
    // agree on which layout is in use.
    OverlayEntry::Options options;
    if (state->isWide()) {
        options.kind = OverlayEntry::Dialog;
        options.barrierColor = QColor::fromRgbF(0, 0, 0, static_cast<float>(ActivityPickerSheets::kBarrierAlpha));
        options.verticalAlignment = ActivityPickerSheets::kTypedDialogAlignment;
    } else {
        options = sheetOptions(1.0);
    }
    // The state reaches the QML content as the property named by key, so the key must match what
    // the given source declares.
    QPointer<OverlayEntry> entry = host.open(std::move(options), source,
        {{key, QVariant::fromValue(state)}});
    // The state is created without a parent, and the entry exists only from here on; parenting
    // hands it over, and it is deleted together with the entry.
    state->setParent(entry);
    // The entry is also the context object, so the connection ends with it. The guarded pointer
    // covers the same case inside the lambda. Connecting before the wait lets a request from the
    // sheet end that wait with its result.
    QObject::connect(state, &TypedSheetState::closeRequested, entry, [entry](const QVariant& result) {
        if (entry) {
            entry->close(result);
        }
    });
    auto closed = entry->waitForResult();
    QVariant result = co_await std::move(closed);
    co_return result;
}

} // namespace

// The menu variant carries glyphs, the sheet variant text alone. The menu glyphs for task and
// habit differ from those of ActivityFieldLooks::type(), so the two places are edited separately.
QList<PickerOption> ActivityPickerSheets::typeOptions(bool menu)
{
    return {
        option(ActivityType::task, QStringLiteral("Задача"), menu ? QStringLiteral("check_circle_outline") : QString()),
        option(ActivityType::event, QStringLiteral("Событие"), menu ? QStringLiteral("event") : QString()),
        option(ActivityType::habit, QStringLiteral("Привычка"), menu ? QStringLiteral("repeat") : QString()),
    };
}

// Labels, glyphs and roles repeat those of ActivityFieldLooks::status(). A change to one has to be
// made in the other for the row and its picker to keep matching.
QList<PickerOption> ActivityPickerSheets::statusOptions()
{
    return {
        option(ActivityStatus::notStarted, QStringLiteral("Не начато"), QStringLiteral("radio_button_unchecked"),
            QStringLiteral("statusNotStarted")),
        option(ActivityStatus::inProgress, QStringLiteral("В процессе"), QStringLiteral("play_circle_filled"),
            QStringLiteral("statusInProgress")),
        option(ActivityStatus::completed, QStringLiteral("Завершено"), QStringLiteral("check_circle"),
            QStringLiteral("statusCompleted")),
        option(ActivityStatus::cancelled, QStringLiteral("Отменено"), QStringLiteral("cancel"),
            QStringLiteral("statusCancelled")),
    };
}

// The glyph is left empty and the dot flag set, so the role colours a dot here, while the form's
// row shows an arrow or a bar in the same role.
QList<PickerOption> ActivityPickerSheets::priorityOptions()
{
    return {
        option(ActivityPriority::low, QStringLiteral("Низкий"), {}, QStringLiteral("priorityLow"), true),
        option(ActivityPriority::medium, QStringLiteral("Средний"), {}, QStringLiteral("priorityMedium"), true),
        option(ActivityPriority::high, QStringLiteral("Высокий"), {}, QStringLiteral("priorityHigh"), true),
        option(ActivityPriority::critical, QStringLiteral("Критический"), {}, QStringLiteral("priorityCritical"), true),
    };
}

// No role is given, so the glyphs take the theme's icon colour, unlike the form's row, which
// colours the same glyphs with tagsAccent.
QList<PickerOption> ActivityPickerSheets::periodicityOptions()
{
    using P = ActivityPeriodicity;
    return {
        option(P::none, QStringLiteral("Без повторения"), QStringLiteral("block")),
        option(P::daily, QStringLiteral("Ежедневно"), QStringLiteral("wb_sunny")),
        option(P::weekdays, QStringLiteral("Будние дни"), QStringLiteral("work_outline")),
        option(P::weekends, QStringLiteral("Выходные"), QStringLiteral("weekend")),
        option(P::weekly, QStringLiteral("Еженедельно"), QStringLiteral("view_week")),
        option(P::monthly, QStringLiteral("Ежемесячно"), QStringLiteral("calendar_month")),
        option(P::yearly, QStringLiteral("Ежегодно"), QStringLiteral("auto_awesome")),
        option(P::custom, QStringLiteral("Особое"), QStringLiteral("tune")),
    };
}

// Worded for the entries of leadTimes(): 30 gives "За 30 мин", 120 gives 120 / 60 = 2 and so "За 2
// ч". The hours are whole, so a new entry such as 90 would need a branch of its own or it would
// read "За 1 ч".
QString ActivityPickerSheets::notificationOptionLabel(std::optional<int> minutesBefore)
{
    if (!minutesBefore) {
        return QStringLiteral("Без уведомления");
    }
    const int n = *minutesBefore;
    if (n == 0) {
        return QStringLiteral("В момент начала");
    }
    if (n < 60) {
        return QStringLiteral("За %1 мин").arg(n);
    }
    // Ahead of the general hours branch, which would turn 60 into "За 1 ч" instead of the full
    // word.
    if (n == 60) {
        return QStringLiteral("За 1 час");
    }
    if (n >= 1440) {
        return QStringLiteral("За 1 день");
    }
    return QStringLiteral("За %1 ч").arg(n / 60);
}

QList<PickerOption> ActivityPickerSheets::notificationOptions(bool menu)
{
    QList<PickerOption> options;
    for (const std::optional<int>& minutes : leadTimes()) {
        // In the sheet the marks carry colour; in the menu they take the
        // theme's icon colour.
        QString role;
        if (!menu) {
            role = minutes ? QStringLiteral("knowledgeAccent") : QStringLiteral("textTertiary");
        }
        // The empty lead time travels as kNoReminder, because an invalid value would look the same
        // as a dismissed picker.
        options.append({QVariant(minutes.value_or(kNoReminder)),
            notificationOptionLabel(minutes),
            minutes ? QStringLiteral("notifications_active") : QStringLiteral("notifications_off"), role, false});
    }
    return options;
}

QVariantList ActivityPickerSheets::sheetRows(const QList<PickerOption>& options, const QVariant& selected)
{
    QVariantList rows;
    for (const PickerOption& o : options) {
        // Two invalid variants compare equal, so without the validity test a row with no value
        // would be marked when nothing is selected. A selection outside the options, such as a
        // reminder of 45 minutes, marks no row.
        const bool isSelected = o.value.isValid() && o.value == selected;
        rows.append(QVariantMap{
            {QStringLiteral("value"), o.value},
            {QStringLiteral("text"), o.label},
            {QStringLiteral("iconName"), o.icon},
            {QStringLiteral("iconColorRole"), o.colorRole},
            {QStringLiteral("dot"), o.dot},
            {QStringLiteral("selected"), isSelected},
            {QStringLiteral("enabled"), true},
        });
    }
    return rows;
}

// Both forms give back the chosen row's value. The menu takes its own option list and has no use
// for the title; the sheet takes the other list and shows the title above it.
QCoro::Task<QVariant> ActivityPickerSheets::showChoice(OverlayHost& host, std::optional<QPointF> anchor, QString title,
    QList<PickerOption> menuOptions, QList<PickerOption> sheetOptionList, QVariant selected)
{
    QVariant result;
    if (host.isDesktop()) {
        // A menu needs a point to open at. The invalid result is read by the callers as no choice,
        // so the form's value stays as it was.
        if (!anchor) {
            co_return QVariant();
        }
        QPointer<OverlayEntry> entry = host.openMenu(*anchor, sheetRows(menuOptions, selected));
        if (!entry) {
            co_return QVariant();
        }
        auto closed = entry->waitForResult();
        result = co_await std::move(closed);
    } else {
        auto closed = host.show(sheetOptions(9.0 / 16.0), kOptionsSheet,
            {{QStringLiteral("title"), title}, {QStringLiteral("rows"), sheetRows(sheetOptionList, selected)}});
        result = co_await std::move(closed);
    }
    co_return result;
}

// The sole enumeration picker whose menu and sheet lists differ; the status, priority and
// periodicity pickers pass one list for both.
QCoro::Task<std::optional<ActivityType>> ActivityPickerSheets::showTypePicker(OverlayHost& host,
    std::optional<QPointF> anchor, ActivityType selected)
{
    auto choice = showChoice(host, anchor, QStringLiteral("Тип"), typeOptions(true), typeOptions(false),
        enumIndex(selected));
    const QVariant value = co_await std::move(choice);
    co_return enumOf<ActivityType>(value);
}

QCoro::Task<std::optional<ActivityStatus>> ActivityPickerSheets::showStatusPicker(OverlayHost& host,
    std::optional<QPointF> anchor, ActivityStatus selected)
{
    auto choice = showChoice(host, anchor, QStringLiteral("Статус"), statusOptions(), statusOptions(),
        enumIndex(selected));
    const QVariant value = co_await std::move(choice);
    co_return enumOf<ActivityStatus>(value);
}

QCoro::Task<std::optional<ActivityPriority>> ActivityPickerSheets::showPriorityPicker(OverlayHost& host,
    std::optional<QPointF> anchor, ActivityPriority selected)
{
    auto choice = showChoice(host, anchor, QStringLiteral("Приоритет"), priorityOptions(), priorityOptions(),
        enumIndex(selected));
    const QVariant value = co_await std::move(choice);
    co_return enumOf<ActivityPriority>(value);
}

QCoro::Task<std::optional<ActivityPeriodicity>> ActivityPickerSheets::showPeriodicityPicker(OverlayHost& host,
    std::optional<QPointF> anchor, ActivityPeriodicity selected)
{
    auto choice = showChoice(host, anchor, QStringLiteral("Повторяемость"), periodicityOptions(),
        periodicityOptions(), enumIndex(selected));
    const QVariant value = co_await std::move(choice);
    co_return enumOf<ActivityPeriodicity>(value);
}

// Three outcomes are kept apart: an empty optional when the picker was dismissed, a cleared result
// for the none row, and a chosen number of minutes, 0 included.
QCoro::Task<std::optional<PickerResult<int>>> ActivityPickerSheets::showNotificationPicker(OverlayHost& host,
    std::optional<QPointF> anchor, std::optional<int> selected)
{
    // With no reminder set, kNoReminder becomes the selection, which marks the none row.
    auto choice = showChoice(host, anchor, QStringLiteral("Уведомление"), notificationOptions(true),
        notificationOptions(false), selected.value_or(kNoReminder));
    const QVariant value = co_await std::move(choice);
    bool ok = false;
    const int minutes = value.toInt(&ok);
    // A failed conversion also returns 0, which is a real choice here, so the flag decides and not
    // the number.
    if (!value.isValid() || !ok) {
        co_return std::nullopt;
    }
    if (minutes == kNoReminder) {
        co_return PickerResult<int>::clearedResult();
    }
    co_return PickerResult<int>::chosen(minutes);
}

QCoro::Task<std::optional<PickerResult<QTime>>> ActivityPickerSheets::showTimeSheet(OverlayHost& host,
    std::optional<QTime> initial, std::function<void(QTime)> onChanged, QString title)
{
    // Created without a parent; showTypedSheet() passes the ownership to the overlay entry.
    auto* state = new TimeSheetContentState(std::move(title), initial, host.isDesktop(), std::move(onChanged));
    auto closed = showTypedSheet(host, state, kTimeSheet, QStringLiteral("timeSheet"));
    const QVariant result = co_await std::move(closed);
    co_return PickerResult<QTime>::fromVariant(result);
}

// onChanged can run while the sheet is still open, so the caller may have received dates even when
// the final result is empty. The state keeps a reference to the clock, which therefore has to
// outlive the sheet.
QCoro::Task<std::optional<PickerResult<QDateTime>>> ActivityPickerSheets::showDateSheet(OverlayHost& host,
    const Clock& clock, bool showToday, std::optional<QDateTime> initial, std::function<void(QDateTime)> onChanged,
    QString title, std::optional<QDateTime> firstDate)
{
    // Filled by position: initial date, first date, then the today flag, which is not the order of
    // this function's parameters.
    DateSheetContentState::Options options{std::move(title), std::move(initial), std::move(firstDate), showToday,
        host.isDesktop()};
    auto* state = new DateSheetContentState(std::move(options), clock, std::move(onChanged));
    auto closed = showTypedSheet(host, state, kDateSheet, QStringLiteral("dateSheet"));
    const QVariant result = co_await std::move(closed);
    co_return PickerResult<QDateTime>::fromVariant(result);
}

} // namespace orvane
