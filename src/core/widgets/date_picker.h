#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

class OverlayHost;

// The month grid of the date picker: six weeks of seven days from the Monday
// on or before the first of the shown month, the days that may be chosen
// (first to last date, both included) and the chosen one. Days of the
// neighbouring months fill the grid but are not offered.
class DatePicker : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // The caption over the picker.
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QDate firstDate READ firstDate WRITE setFirstDate NOTIFY rangeChanged)
    Q_PROPERTY(QDate lastDate READ lastDate WRITE setLastDate NOTIFY rangeChanged)
    Q_PROPERTY(QDate today READ today WRITE setToday NOTIFY todayChanged)
    Q_PROPERTY(QDate selectedDate READ selectedDate NOTIFY selectedDateChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectedDateChanged)
    // The chosen day as ISO text ("2027-03-05"): what the picker closes with.
    Q_PROPERTY(QString resultText READ resultText NOTIFY selectedDateChanged)
    Q_PROPERTY(int shownYear READ shownYear NOTIFY shownMonthChanged)
    Q_PROPERTY(int shownMonth READ shownMonth NOTIFY shownMonthChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY shownMonthChanged)
    Q_PROPERTY(bool canShowPrevious READ canShowPrevious NOTIFY shownMonthChanged)
    Q_PROPERTY(bool canShowNext READ canShowNext NOTIFY shownMonthChanged)
    Q_PROPERTY(QStringList weekdayNames READ weekdayNames CONSTANT)
    Q_PROPERTY(int columns READ columns CONSTANT)

public:
    enum Roles { DateRole = Qt::UserRole + 1, DayRole, InMonthRole, SelectableRole, SelectedRole, TodayRole, PickerRole };

    static constexpr int kDaysPerWeek = 7;
    static constexpr int kWeeks = 6;
    static constexpr int kCells = kDaysPerWeek * kWeeks;
    // The widest range offered when a caller gives no bound.
    static inline const QDate kEarliest = QDate(1900, 1, 1);
    static inline const QDate kLatest = QDate(2100, 12, 31);
    static inline const QString kTitle = QStringLiteral("Выберите дату");

    explicit DatePicker(QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QDate firstDate() const { return m_first; }
    QDate lastDate() const { return m_last; }
    // An invalid date lifts that bound (to kEarliest or kLatest).
    void setFirstDate(QDate first);
    void setLastDate(QDate last);
    void setRange(QDate first, QDate last);
    QDate today() const { return m_today; }
    void setToday(QDate today);

    QDate selectedDate() const { return m_selected; }
    // Selects the day nearest to `date` inside the range (today's when it is
    // invalid) and shows its month.
    Q_INVOKABLE void setInitialDate(QDate date);
    QString selectedText() const;
    QString resultText() const;

    int shownYear() const { return m_shownYear; }
    int shownMonth() const { return m_shownMonth; }
    // The month alone, in the nominative and capitalised: "Март 2027".
    QString monthTitle() const;
    bool canShowPrevious() const;
    bool canShowNext() const;
    // Short weekday names, Monday first: "Пн" to "Вс".
    QStringList weekdayNames() const;
    int columns() const { return kDaysPerWeek; }

    bool isSelectable(QDate date) const;
    QDate dateAt(int row) const;

    Q_INVOKABLE void showPreviousMonth();
    Q_INVOKABLE void showNextMonth();
    // A tap on a cell: chooses its day when it is a day of the shown month
    // inside the range; false (and nothing changes) otherwise.
    Q_INVOKABLE bool select(int row);

    // The Monday on or before the first of the month: the grid's first cell.
    static QDate firstCell(int year, int month);
    // `date` moved into [first, last]; an invalid first or last is no bound.
    static QDate clampIntoRange(QDate date, QDate first, QDate last);
    // The result a picker closes with, read back; none for anything else.
    static std::optional<QDate> fromResult(const QVariant& result);

signals:
    void titleChanged();
    void rangeChanged();
    void todayChanged();
    void selectedDateChanged();
    void shownMonthChanged();

private:
    QString m_title = kTitle;
    void showMonthOf(QDate date);
    void setSelected(QDate date);
    void refreshCells();

    QDate m_first = kEarliest;
    QDate m_last = kLatest;
    QDate m_today;
    QDate m_selected;
    int m_shownYear = 2000;
    int m_shownMonth = 1;
};

// What a caller asks of the date picker. The initial date is moved into the
// range; an invalid first or last date lifts that bound; today is marked.
struct DatePickerRequest {
    QDate initialDate;
    QDate firstDate;
    QDate lastDate;
    QDate today;
    QString title = DatePicker::kTitle;
};

// Opens the date picker over the host: a dialog at least 600 px wide, else a
// bottom sheet. Completes with the chosen day, or none when it was dismissed.
QCoro::Task<std::optional<QDate>> showDatePicker(OverlayHost& host, DatePickerRequest request);

} // namespace orvane
