#pragma once

#include "features/activities/presentation/detail/typed_sheet_state.h"

#include <QTime>

#include <optional>

namespace orvane {

// The typed time sheet: hour and minute fields, the hour handing the focus
// on when full, every complete valid time reported while typing.
class TimeSheetContentState : public TypedSheetState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ActivityPickerSheets::showTimeSheet")
    Q_PROPERTY(QString hourText READ hourText WRITE setHourText NOTIFY textsChanged)
    Q_PROPERTY(QString minuteText READ minuteText WRITE setMinuteText NOTIFY textsChanged)

public:
    static inline const QString kEmptyError = QStringLiteral("Введите время");
    static inline const QString kInvalidError = QStringLiteral("Неверное время");

    TimeSheetContentState(QString title, std::optional<QTime> initialTime, bool wide,
        std::function<void(QTime)> onChanged, QObject* parent = nullptr);

    QString hourText() const { return m_hour; }
    QString minuteText() const { return m_minute; }
    void setHourText(const QString& text);
    void setMinuteText(const QString& text);

    // "Готово": "Введите время" for an empty field, "Неверное время" for an
    // hour above 23 or a minute above 59; a good time closes the sheet. One
    // digit is enough here ("7" and "5" are 07:05).
    Q_INVOKABLE void done();

signals:
    void textsChanged();

private:
    void updatePending();
    static std::optional<QTime> tryParseTime(const QString& hour, const QString& minute);

    std::function<void(QTime)> m_onChanged;
    QString m_hour;
    QString m_minute;
};

} // namespace orvane
