/*
 * Holds the hour and minute set on a panel's two wheels and turns them into text and back. Turning
 * a wheel wraps round while setting a value clamps it; both go through setHour() and setMinute(),
 * which signal only real changes. showTimePicker() fills a picker, hands it to the overlay, waits
 * for the panel to close and reads the time from its result.
 */
#include "core/widgets/time_picker.h"

#include "core/widgets/chooser_overlay.h"

#include <algorithm>
#include <cmath>

namespace orvane {

TimePicker::TimePicker(QObject* parent)
    : QObject(parent)
{
}

void TimePicker::setTitle(const QString& title)
{
    if (title != m_title) {
        m_title = title;
        emit titleChanged();
    }
}

void TimePicker::setHour(int hour)
{
    hour = std::clamp(hour, 0, kHours - 1);
    if (hour != m_hour) {
        m_hour = hour;
        emit timeChanged();
    }
}

void TimePicker::setMinute(int minute)
{
    minute = std::clamp(minute, 0, kMinutes - 1);
    if (minute != m_minute) {
        m_minute = minute;
        emit timeChanged();
    }
}

void TimePicker::setTime(QTime time)
{
    const QTime start = time.isValid() ? time : QTime(0, 0);
    // Each setter signals by itself, so a listener may see the new hour with the old minute in
    // between.
    setHour(start.hour());
    setMinute(start.minute());
}

namespace {

int turned(int value, int rows, int count)
{
    // In C++ % keeps the sign, hence the second addition: hour 0 turned by -1 gives -1, then 23.
    return ((value + rows) % count + count) % count;
}

} // namespace

void TimePicker::turnHour(int rows)
{
    setHour(turned(m_hour, rows, kHours));
}

void TimePicker::turnMinute(int rows)
{
    setMinute(turned(m_minute, rows, kMinutes));
}

int TimePicker::rowsToClick(qreal y, qreal height, qreal rowHeight)
{
    if (rowHeight <= 0) {
        return 0;
    }
    // On a wheel 200 high with rows of 40, a click at 20 is (20 - 100) / 40 = -2 rows.
    return static_cast<int>(std::lround((y - height / 2) / rowHeight));
}

int TimePicker::wheelRows(int angleDelta)
{
    constexpr int kNotch = 120;
    m_wheelAngle += angleDelta;
    const int notches = m_wheelAngle / kNotch;
    // Only whole notches are taken off and the rest waits with its sign: 50 and then 80 make one
    // notch and leave 10.
    m_wheelAngle -= notches * kNotch;
    return -notches;
}

QString TimePicker::timeText() const
{
    return time().toString(QStringLiteral("HH:mm"));
}

namespace {

QStringList twoDigitLabels(int count)
{
    QStringList labels;
    for (int value = 0; value < count; ++value) {
        labels.append(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
    }
    return labels;
}

} // namespace

QStringList TimePicker::hourLabels()
{
    static const QStringList labels = twoDigitLabels(kHours);
    return labels;
}

QStringList TimePicker::minuteLabels()
{
    static const QStringList labels = twoDigitLabels(kMinutes);
    return labels;
}

std::optional<QTime> TimePicker::fromResult(const QVariant& result)
{
    if (result.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    const QTime time = QTime::fromString(result.toString(), QStringLiteral("HH:mm"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QCoro::Task<std::optional<QTime>> showTimePicker(OverlayHost& host, TimePickerRequest request)
{
    auto* picker = new TimePicker;
    picker->setTitle(request.title);
    picker->setTime(request.initialTime);
    auto closed = ChooserOverlay::showPanel(host, QUrl(QStringLiteral("qrc:/Orvane/TimePickerPanel.qml")), picker);
    const QVariant result = co_await closed;
    co_return TimePicker::fromResult(result);
}

} // namespace orvane
