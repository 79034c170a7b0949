#pragma once

#include "features/activities/presentation/detail/typed_sheet_state.h"

#include <QDateTime>

#include <optional>

namespace orvane {

class Clock;

// The typed date sheet: day, month and year fields that hand the focus on
// when full, every complete valid date reported while typing, and the
// "Готово", "Сегодня" and "Очистить" buttons.
class DateSheetContentState : public TypedSheetState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ActivityPickerSheets::showDateSheet")
    Q_PROPERTY(QString dayText READ dayText WRITE setDayText NOTIFY textsChanged)
    Q_PROPERTY(QString monthText READ monthText WRITE setMonthText NOTIFY textsChanged)
    Q_PROPERTY(QString yearText READ yearText WRITE setYearText NOTIFY textsChanged)
    Q_PROPERTY(bool showToday READ showToday CONSTANT)

public:
    static constexpr int kMinYear = 1900;
    static constexpr int kMaxYear = 2100;
    static inline const QString kEmptyError = QStringLiteral("Введите дату");
    static inline const QString kInvalidError = QStringLiteral("Неверная дата");

    struct Options {
        QString title;
        std::optional<QDateTime> initialDate;
        std::optional<QDateTime> firstDate; // only its day counts
        bool showToday = false;
        bool wide = false;
    };

    DateSheetContentState(Options options, const Clock& clock, std::function<void(QDateTime)> onChanged,
        QObject* parent = nullptr);

    QString dayText() const { return m_day; }
    QString monthText() const { return m_month; }
    QString yearText() const { return m_year; }
    bool showToday() const { return m_showToday; }

    void setDayText(const QString& text);
    void setMonthText(const QString& text);
    void setYearText(const QString& text);

    // "Готово": an empty field gives "Введите дату", a date that does not
    // exist or lies before the first allowed day "Неверная дата"; a good date
    // closes the sheet with it.
    Q_INVOKABLE void done();
    // "Сегодня": closes with the current local date-time, time of day included.
    Q_INVOKABLE void today();

signals:
    void textsChanged();

private:
    void updatePending();
    std::optional<QDateTime> tryParseDate(const QString& day, const QString& month, const QString& year) const;

    std::optional<QDateTime> m_firstDate;
    bool m_showToday = false;
    const Clock& m_clock;
    std::function<void(QDateTime)> m_onChanged;
    QString m_day;
    QString m_month;
    QString m_year;
};

} // namespace orvane
