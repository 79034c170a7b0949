#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

class OverlayHost;

// The time picker's state: an hour wheel of 24 (the day's 24-hour clock, no
// AM and PM) and a minute wheel of 60. Out-of-range wheel positions are
// clamped, so the chosen time is always a valid time of day.
class TimePicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The caption over the picker.
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY timeChanged)
    Q_PROPERTY(int minute READ minute WRITE setMinute NOTIFY timeChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeChanged)
    // What the picker closes with: the same "HH:mm" text.
    Q_PROPERTY(QString resultText READ timeText NOTIFY timeChanged)
    // The wheels' rows: "00" to "23" and "00" to "59".
    Q_PROPERTY(QStringList hourLabels READ hourLabels CONSTANT)
    Q_PROPERTY(QStringList minuteLabels READ minuteLabels CONSTANT)

public:
    static constexpr int kHours = 24;
    static constexpr int kMinutes = 60;
    static inline const QString kTitle = QStringLiteral("Выберите время");

    explicit TimePicker(QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    void setHour(int hour);
    void setMinute(int minute);
    QTime time() const { return QTime(m_hour, m_minute); }
    // An invalid time starts the wheels at midnight.
    void setTime(QTime time);
    QString timeText() const;
    // Clicks and the mouse wheel turn the wheels a row at a time, round the
    // clock (a row past 23 is 00).
    Q_INVOKABLE void turnHour(int rows);
    Q_INVOKABLE void turnMinute(int rows);
    // The rows from the band to a click at `y` on a wheel `height` high:
    // negative above it.
    Q_INVOKABLE static int rowsToClick(qreal y, qreal height, qreal rowHeight);
    // The rows a turn of the mouse wheel moves, one per notch of 120, a
    // touchpad's small steps summed until they make a notch: rolled up, the
    // earlier values come (negative rows).
    Q_INVOKABLE int wheelRows(int angleDelta);
    static QStringList hourLabels();
    static QStringList minuteLabels();
    // The result a picker closes with, read back; none for anything else.
    static std::optional<QTime> fromResult(const QVariant& result);

signals:
    void titleChanged();
    void timeChanged();

private:
    QString m_title = kTitle;
    int m_hour = 0;
    int m_minute = 0;
    int m_wheelAngle = 0;
};

struct TimePickerRequest {
    QTime initialTime;
    QString title = TimePicker::kTitle;
};

// Opens the time picker over the host: a dialog at least 600 px wide, else a
// bottom sheet. Completes with the chosen time, or none when it was dismissed.
QCoro::Task<std::optional<QTime>> showTimePicker(OverlayHost& host, TimePickerRequest request);

} // namespace orvane
