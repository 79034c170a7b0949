/*
 * Holds the two digit fields of the time sheet, filters what is typed, reports times while typing
 * and closes with the parsed time. Both setters and the final button go through tryParseTime, so
 * they accept the same range.
 */
#include "features/activities/presentation/detail/time_sheet_content_state.h"

#include "features/activities/presentation/detail/picker_result.h"

namespace orvane {

TimeSheetContentState::TimeSheetContentState(QString title, std::optional<QTime> initialTime, bool wide,
    std::function<void(QTime)> onChanged, QObject* parent)
    : TypedSheetState(std::move(title), wide, parent)
    , m_onChanged(std::move(onChanged))
{
    if (initialTime) {
        m_hour = initialTime->toString(QStringLiteral("HH"));
        m_minute = initialTime->toString(QStringLiteral("mm"));
    }
}

void TimeSheetContentState::setHourText(const QString& text)
{
    const QString digits = digitsOnly(text, 2);
    // Cleared before the comparison, so an error disappears even when the filtered text is the
    // same as before.
    clearError();
    if (digits == m_hour) {
        return;
    }
    m_hour = digits;
    emit textsChanged();
    // Two digits complete the hour: "07" moves the focus on, while "7" waits for another digit. If
    // the minute already holds "5", 07:05 is reported here.
    if (m_hour.size() == 2) {
        emit focusRequested(Minute);
        updatePending();
    }
}

void TimeSheetContentState::setMinuteText(const QString& text)
{
    const QString digits = digitsOnly(text, 2);
    clearError();
    if (digits == m_minute) {
        return;
    }
    m_minute = digits;
    emit textsChanged();
    if (m_minute.size() == 2) {
        updatePending();
    }
}

void TimeSheetContentState::done()
{
    // Tested before parsing, because tryParseTime also rejects empty text and would give the wrong
    // message.
    if (m_hour.trimmed().isEmpty() || m_minute.trimmed().isEmpty()) {
        showError(kEmptyError);
        return;
    }
    const std::optional<QTime> time = tryParseTime(m_hour, m_minute);
    if (!time) {
        showError(kInvalidError);
        return;
    }
    emit closeRequested(PickerResult<QTime>::chosen(*time).toVariant());
}

void TimeSheetContentState::updatePending()
{
    // An unfinished or out-of-range pair is passed over in silence while typing; only done shows
    // an error for it.
    if (const std::optional<QTime> time = tryParseTime(m_hour, m_minute); time && m_onChanged) {
        m_onChanged(*time);
    }
}

std::optional<QTime> TimeSheetContentState::tryParseTime(const QString& hour, const QString& minute)
{
    bool hourOk = false;
    bool minuteOk = false;
    const int h = hour.trimmed().toInt(&hourOk);
    const int m = minute.trimmed().toInt(&minuteOk);
    if (!hourOk || !minuteOk || h < 0 || h > 23 || m < 0 || m > 59) {
        return std::nullopt;
    }
    return QTime(h, m);
}

} // namespace orvane
