/*
 * Presents one month as a list model of fixed length, with a selected day, an allowed range and
 * today's date, and opens it in a chooser. Cells are not stored: data works each one out from the
 * shown year and month plus its row. Setters therefore change the fields first and call
 * refreshCells afterwards, so that the view reads the new values. The panel's answer comes back as
 * an ISO date string.
 */
#include "core/widgets/date_picker.h"

#include "core/widgets/chooser_overlay.h"

#include <QLocale>

namespace orvane {

namespace {

const QLocale& russian()
{
    // Russian whatever the system locale is, and built only once.
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

QString capitalised(QString text)
{
    if (!text.isEmpty()) {
        text[0] = text.at(0).toUpper();
    }
    return text;
}

} // namespace

DatePicker::DatePicker(QObject* parent)
    : QAbstractListModel(parent)
{
    setInitialDate(QDate());
}

void DatePicker::setTitle(const QString& title)
{
    if (title != m_title) {
        m_title = title;
        emit titleChanged();
    }
}

int DatePicker::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kCells;
}

QVariant DatePicker::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= kCells) {
        return {};
    }
    const QDate date = dateAt(index.row());
    const bool inMonth = date.month() == m_shownMonth;
    switch (role) {
    case DateRole:
        return date.toString(Qt::ISODate);
    case DayRole:
        return date.day();
    case InMonthRole:
        return inMonth;
    case SelectableRole:
        return inMonth && isSelectable(date);
    case SelectedRole:
        // Does not depend on the month: with 30 June 2025 selected, July's grid also marks its
        // first cell as selected, though it cannot be chosen there.
        return date == m_selected;
    case TodayRole:
        return date == m_today;
    case PickerRole:
        return QVariant::fromValue(const_cast<DatePicker*>(this));
    default:
        return {};
    }
}

QHash<int, QByteArray> DatePicker::roleNames() const
{
    return {
        { DateRole, "date" },
        { DayRole, "day" },
        { InMonthRole, "inMonth" },
        { SelectableRole, "selectable" },
        { SelectedRole, "selected" },
        { TodayRole, "today" },
        { PickerRole, "picker" },
    };
}

void DatePicker::setFirstDate(QDate first)
{
    setRange(first, m_last);
}

void DatePicker::setLastDate(QDate last)
{
    setRange(m_first, last);
}

void DatePicker::setRange(QDate first, QDate last)
{
    // An invalid bound means no limit on that side and becomes kEarliest or kLatest.
    first = first.isValid() ? first : kEarliest;
    last = last.isValid() ? last : kLatest;
    // A last day before the first leaves only the first to choose.
    last = std::max(first, last);
    if (first == m_first && last == m_last) {
        return;
    }
    m_first = first;
    m_last = last;
    emit rangeChanged();
    // The new limits may move the selection, and the grid returns to its month even if another one
    // was shown.
    setSelected(clampIntoRange(m_selected, m_first, m_last));
    showMonthOf(m_selected);
    refreshCells();
}

void DatePicker::setToday(QDate today)
{
    if (today == m_today) {
        return;
    }
    m_today = today;
    emit todayChanged();
    refreshCells();
}

void DatePicker::setInitialDate(QDate date)
{
    // Only a picker made without a caller (a view on its own) falls back to
    // the system's day.
    const QDate start = date.isValid() ? date : (m_today.isValid() ? m_today : QDate::currentDate());
    setSelected(clampIntoRange(start, m_first, m_last));
    showMonthOf(m_selected);
    refreshCells();
}

QString DatePicker::selectedText() const
{
    // Qt's Russian month names after a day are the genitive: "5 марта".
    return russian().toString(m_selected, QStringLiteral("d MMMM yyyy"));
}

QString DatePicker::resultText() const
{
    return m_selected.toString(Qt::ISODate);
}

QString DatePicker::monthTitle() const
{
    // The standalone name is the nominative, as in "Март 2025", unlike the genitive used after a
    // day.
    return QStringLiteral("%1 %2")
        .arg(capitalised(russian().standaloneMonthName(m_shownMonth, QLocale::LongFormat)))
        .arg(m_shownYear);
}

bool DatePicker::canShowPrevious() const
{
    // With m_first on 15 March, April can go back but March cannot, as 1 March is not after the
    // 15th.
    return QDate(m_shownYear, m_shownMonth, 1) > m_first;
}

bool DatePicker::canShowNext() const
{
    const QDate first(m_shownYear, m_shownMonth, 1);
    // Compares the month's last day: from March the next month can be shown only when m_last is 1
    // April or later.
    return first.addDays(first.daysInMonth() - 1) < m_last;
}

QStringList DatePicker::weekdayNames() const
{
    QStringList names;
    // Starts on Monday to match the columns that firstCell lays out.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        names.append(capitalised(russian().standaloneDayName(day, QLocale::ShortFormat)));
    }
    return names;
}

bool DatePicker::isSelectable(QDate date) const
{
    return date.isValid() && date >= m_first && date <= m_last;
}

QDate DatePicker::dateAt(int row) const
{
    return firstCell(m_shownYear, m_shownMonth).addDays(row);
}

void DatePicker::showPreviousMonth()
{
    if (canShowPrevious()) {
        // The selection stays as it was. Counting from the first of the month, addMonths carries
        // January back to December of the year before.
        showMonthOf(QDate(m_shownYear, m_shownMonth, 1).addMonths(-1));
        refreshCells();
    }
}

void DatePicker::showNextMonth()
{
    if (canShowNext()) {
        showMonthOf(QDate(m_shownYear, m_shownMonth, 1).addMonths(1));
        refreshCells();
    }
}

bool DatePicker::select(int row)
{
    if (row < 0 || row >= kCells) {
        return false;
    }
    const QDate date = dateAt(row);
    // Cells of the neighbouring months refuse a choice even when their date is within the range.
    if (date.month() != m_shownMonth || !isSelectable(date)) {
        return false;
    }
    setSelected(date);
    refreshCells();
    return true;
}

QDate DatePicker::firstCell(int year, int month)
{
    const QDate first(year, month, 1);
    // 1 March 2025 is a Saturday, day 6, so 1 - 6 = -5 days leads back to Monday, 24 February.
    return first.addDays(Qt::Monday - first.dayOfWeek());
}

QDate DatePicker::clampIntoRange(QDate date, QDate first, QDate last)
{
    // An invalid date becomes the first day if there is one; an invalid bound does not limit.
    if (first.isValid() && (!date.isValid() || date < first)) {
        return first;
    }
    if (last.isValid() && date.isValid() && date > last) {
        return last;
    }
    return date;
}

std::optional<QDate> DatePicker::fromResult(const QVariant& result)
{
    if (result.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    const QDate date = QDate::fromString(result.toString(), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

void DatePicker::showMonthOf(QDate date)
{
    if (!date.isValid() || (date.year() == m_shownYear && date.month() == m_shownMonth)) {
        return;
    }
    m_shownYear = date.year();
    m_shownMonth = date.month();
    emit shownMonthChanged();
}

void DatePicker::setSelected(QDate date)
{
    if (date == m_selected) {
        return;
    }
    m_selected = date;
    emit selectedDateChanged();
}

void DatePicker::refreshCells()
{
    // The number of rows is fixed, so no model reset is needed; naming no roles marks all of them
    // as changed.
    emit dataChanged(index(0), index(kCells - 1));
}

QCoro::Task<std::optional<QDate>> showDatePicker(OverlayHost& host, DatePickerRequest request)
{
    auto* picker = new DatePicker;
    picker->setTitle(request.title);
    // The range and today go in before the initial date, because setInitialDate clamps to the one
    // and falls back on the other.
    picker->setRange(request.firstDate, request.lastDate);
    picker->setToday(request.today);
    picker->setInitialDate(request.initialDate);
    auto closed = ChooserOverlay::showPanel(host, QUrl(QStringLiteral("qrc:/Orvane/DatePickerPanel.qml")), picker);
    // The picker belongs to the overlay entry and may be gone after this wait, so the result is
    // read by a static method.
    const QVariant result = co_await closed;
    co_return DatePicker::fromResult(result);
}

} // namespace orvane
