/*
 * Holds a date as three separately typed texts and turns them into a date-time when they form a
 * valid one. Each setter stores the filtered text, announces it, and once the field is full tries
 * to report the date. Reporting while typing and the final check in done() share tryParseDate(),
 * so both accept the same dates. The sheet never closes itself: it emits closeRequested with the
 * result.
 */
#include "features/activities/presentation/detail/date_sheet_content_state.h"

#include "core/utils/clock.h"
#include "features/activities/presentation/detail/picker_result.h"

namespace orvane {

namespace {

// Reads base 10, so "08" is 8; empty text gives no number.
std::optional<int> parseNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

DateSheetContentState::DateSheetContentState(Options options, const Clock& clock,
    std::function<void(QDateTime)> onChanged, QObject* parent)
    : TypedSheetState(std::move(options.title), options.wide, parent)
    , m_firstDate(std::move(options.firstDate))
    , m_showToday(options.showToday)
    , m_clock(clock)
    , m_onChanged(std::move(onChanged))
{
    // Fills the members directly, so opening with a date moves no focus and reports nothing. 5
    // March 2024 becomes "05", "03" and "2024"; its time of day is dropped.
    if (options.initialDate) {
        const QDate date = options.initialDate->date();
        m_day = twoDigits(date.day());
        m_month = twoDigits(date.month());
        m_year = QString::number(date.year());
    }
}

void DateSheetContentState::setDayText(const QString& text)
{
    const QString digits = digitsOnly(text, 2);
    // Runs before the comparison, so an edit that leaves the digits unchanged still removes the
    // message.
    clearError();
    if (digits == m_day) {
        return;
    }
    m_day = digits;
    emit textsChanged();
    // A lone "3" could still become 30 or 31, so the focus moves on only at two digits.
    if (m_day.size() == 2) {
        emit focusRequested(Month);
        updatePending();
    }
}

void DateSheetContentState::setMonthText(const QString& text)
{
    const QString digits = digitsOnly(text, 2);
    clearError();
    if (digits == m_month) {
        return;
    }
    m_month = digits;
    emit textsChanged();
    if (m_month.size() == 2) {
        emit focusRequested(Year);
        updatePending();
    }
}

void DateSheetContentState::setYearText(const QString& text)
{
    const QString digits = digitsOnly(text, 4);
    clearError();
    if (digits == m_year) {
        return;
    }
    m_year = digits;
    emit textsChanged();
    // The last field: it has no successor to focus, and "202" is not tried as a year.
    if (m_year.size() == 4) {
        updatePending();
    }
}

void DateSheetContentState::done()
{
    // Checked first so that a gap gets its own message instead of the one for a wrong date.
    if (m_day.trimmed().isEmpty() || m_month.trimmed().isEmpty() || m_year.trimmed().isEmpty()) {
        showError(kEmptyError);
        return;
    }
    const std::optional<QDateTime> date = tryParseDate(m_day, m_month, m_year);
    if (!date) {
        showError(kInvalidError);
        return;
    }
    emit closeRequested(PickerResult<QDateTime>::chosen(*date).toVariant());
}

void DateSheetContentState::today()
{
    emit closeRequested(PickerResult<QDateTime>::chosen(m_clock.now()).toVariant());
}

// Stays silent about a bad date; errors are left to done(). A one-digit day is enough: "5", "03"
// and "2024" report 5 March.
void DateSheetContentState::updatePending()
{
    if (const std::optional<QDateTime> date = tryParseDate(m_day, m_month, m_year); date && m_onChanged) {
        m_onChanged(*date);
    }
}

std::optional<QDateTime> DateSheetContentState::tryParseDate(const QString& day, const QString& month,
    const QString& year) const
{
    const std::optional<int> d = parseNumber(day.trimmed());
    const std::optional<int> m = parseNumber(month.trimmed());
    const std::optional<int> y = parseNumber(year.trimmed());
    if (!d || !m || !y) {
        return std::nullopt;
    }
    if (*y < kMinYear || *y > kMaxYear || *m < 1 || *m > 12 || *d < 1 || *d > 31) {
        return std::nullopt;
    }
    // QDate refuses a day the month does not have (31 February) instead of
    // moving it on, and the round trip guards the local midnight as well.
    const QDate date(*y, *m, *d);
    if (!date.isValid()) {
        return std::nullopt;
    }
    // The first moment of the day, which is later than 00:00 where a clock change skips midnight.
    const QDateTime midnight = date.startOfDay();
    if (!midnight.isValid() || midnight.date() != date) {
        return std::nullopt;
    }
    // Compares days, so with a first date of 10 May 15:00 the 10th itself is still accepted.
    if (m_firstDate && date < m_firstDate->date()) {
        return std::nullopt;
    }
    return midnight;
}

} // namespace orvane
