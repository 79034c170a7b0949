#pragma once

#include "features/activities/domain/entities/activity_enums.h"
#include "features/activities/presentation/detail/picker_result.h"

#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orvane {

class Clock;
class OverlayHost;

// One row of an enumeration picker, menu and sheet alike.
struct PickerOption {
    QVariant value; // the enumeration's index; for lead times the minutes or kNoReminder
    QString label;
    QString icon;      // glyph ligature; empty for none
    QString colorRole; // palette role of the glyph; empty for the theme's icon colour
    bool dot = false;  // a round dot in colorRole instead of a glyph

    friend bool operator==(const PickerOption&, const PickerOption&) = default;
};

// The pickers of the activity detail page: each shows one choice and gives
// back what was chosen, knowing nothing of the page. At 600 px and wider the
// enumerations open as a menu at the press, the typed sheets as a dialog;
// narrower, every picker is a bottom sheet.
class ActivityPickerSheets {
public:
    static constexpr double kSheetTopRadius = 20;
    static constexpr double kBarrierAlpha = 0.45;
    static constexpr double kTypedDialogAlignment = -0.05;
    static constexpr double kLinkSheetHeightFraction = 0.7;
    // The lead-time row of "Без уведомления": a choice, unlike a dismissal.
    static constexpr int kNoReminder = -1;

    // Options in the order shown. The type menu lists task, event, habit.
    static QList<PickerOption> typeOptions(bool menu);
    static QList<PickerOption> statusOptions();
    static QList<PickerOption> priorityOptions();
    static QList<PickerOption> periodicityOptions();
    static QList<PickerOption> notificationOptions(bool menu);
    // The lead-time picker's own wording: "За 1 час", "За 2 ч", "За 1 день".
    static QString notificationOptionLabel(std::optional<int> minutesBefore);

    // What a view shows for each row, the selected one marked.
    static QVariantList sheetRows(const QList<PickerOption>& options, const QVariant& selected);

    static QCoro::Task<std::optional<ActivityType>> showTypePicker(OverlayHost& host, std::optional<QPointF> anchor,
        ActivityType selected);
    static QCoro::Task<std::optional<ActivityStatus>> showStatusPicker(OverlayHost& host,
        std::optional<QPointF> anchor, ActivityStatus selected);
    static QCoro::Task<std::optional<ActivityPriority>> showPriorityPicker(OverlayHost& host,
        std::optional<QPointF> anchor, ActivityPriority selected);
    static QCoro::Task<std::optional<ActivityPeriodicity>> showPeriodicityPicker(OverlayHost& host,
        std::optional<QPointF> anchor, ActivityPeriodicity selected);
    // The none row gives a cleared result, every other row its minutes.
    static QCoro::Task<std::optional<PickerResult<int>>> showNotificationPicker(OverlayHost& host,
        std::optional<QPointF> anchor, std::optional<int> selected);

    static QCoro::Task<std::optional<PickerResult<QTime>>> showTimeSheet(OverlayHost& host,
        std::optional<QTime> initial, std::function<void(QTime)> onChanged, QString title);
    static QCoro::Task<std::optional<PickerResult<QDateTime>>> showDateSheet(OverlayHost& host, const Clock& clock,
        bool showToday, std::optional<QDateTime> initial, std::function<void(QDateTime)> onChanged, QString title,
        std::optional<QDateTime> firstDate = std::nullopt);

private:
    // Desktop without an anchor: nothing is shown and the result is none.
    static QCoro::Task<QVariant> showChoice(OverlayHost& host, std::optional<QPointF> anchor, QString title,
        QList<PickerOption> menuOptions, QList<PickerOption> sheetOptions, QVariant selected);
};

} // namespace orvane
