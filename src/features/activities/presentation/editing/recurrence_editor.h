#pragma once

#include "features/activities/domain/entities/activity_enums.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <variant>

namespace orvane {

// The unit a custom rule is shown in; not stored.
enum class CustomUnit { days, weeks, months };
// How a series ends; not stored, rebuilt from the stored fields.
enum class EndMode { never, byDate, afterCount };

// The recurrence part of the detail form.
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

inline constexpr int kMaxStepInterval = 99;
inline constexpr int kMaxStepCount = 999;
inline constexpr int kDefaultCount = 10;
inline constexpr int kDefaultEndDateDays = 30;

RecurrenceForm reduce(RecurrenceForm form, const Action& action);

// The end mode a stored activity opens with.
EndMode endModeFor(const std::optional<int>& repeatCount, const std::optional<QDateTime>& repeatEndDate);

bool showsUnitChips(const RecurrenceForm& form);
bool showsWeekdayChips(const RecurrenceForm& form);
bool showsPatternChips(const RecurrenceForm& form);
bool showsWeekChips(const RecurrenceForm& form);
MonthlyPattern selectedPattern(const RecurrenceForm& form);
int selectedWeek(const RecurrenceForm& form);

// The text after the interval ("дн.", "нед.", ...), empty for weekdays
// and weekends.
QString intervalUnitLabel(const RecurrenceForm& form);
// "До 5 дек. 2026", or "Выберите дату" without an end date.
QString endDateLabel(const RecurrenceForm& form);

struct EndDatePicker {
    QDate initial;
    QDate first;
    QDate last;
    friend bool operator==(const EndDatePicker&, const EndDatePicker&) = default;
};
// The days the end-date picker opens with; the initial day is kept inside
// the selectable range.
EndDatePicker endDatePicker(const RecurrenceForm& form, const QDateTime& now);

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
