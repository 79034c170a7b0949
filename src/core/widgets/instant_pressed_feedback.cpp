/*
 * Holds a pressed highlight for a minimum time and puts off taps. press() sets the flag and notes
 * the time, release() clears it now or through the hide timer, and cancel() clears it at once.
 * tap() touches neither the flag nor the hide timer.
 */
#include "core/widgets/instant_pressed_feedback.h"

#include <algorithm>

namespace orvane {

InstantPressedFeedback::InstantPressedFeedback(QObject* parent)
    : InstantPressedFeedback(UiEnvironment::clock(), UiEnvironment::timers(), parent)
{
}

InstantPressedFeedback::InstantPressedFeedback(const Clock& clock, TimerFactory& timers, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_timers(timers)
    , m_hideTimer(timers.create())
{
}

void InstantPressedFeedback::press()
{
    // A release still counting down would otherwise end this new press early.
    m_hideTimer->stop();
    m_pressedAtMs = m_clock.steadyMs();
    setPressed(true);
}

void InstantPressedFeedback::release()
{
    m_hideTimer->stop();
    if (!m_isPressed) {
        return;
    }
    const qint64 elapsed = m_pressedAtMs ? m_clock.steadyMs() - *m_pressedAtMs : 0;
    // Released 30 ms after the press, 110 - 30 = 80 ms stay on the timer; from 110 ms on the
    // highlight clears at once.
    const qint64 left = kMinHighlightMs - elapsed;
    if (left > 0) {
        m_hideTimer->start(static_cast<int>(left), [this] { setPressed(false); });
    } else {
        setPressed(false);
    }
}

void InstantPressedFeedback::cancel()
{
    m_hideTimer->stop();
    setPressed(false);
}

void InstantPressedFeedback::tap()
{
    // One timer per tap, so a second tap within the delay does not restart the first.
    auto timer = m_timers.create();
    UiTimer* raw = timer.get();
    m_tapTimers.push_back(std::move(timer));
    raw->start(kTapDelayMs, [this, raw] {
        // Drop the timer first: the handler may destroy this object.
        std::erase_if(m_tapTimers, [raw](const auto& t) { return t.get() == raw; });
        emit tapped();
    });
}

QColor InstantPressedFeedback::defaultHighlightColor(bool dark)
{
    return dark ? QColor::fromRgbF(1, 1, 1, 0.08f) : QColor::fromRgbF(0, 0, 0, 0.07f);
}

void InstantPressedFeedback::setPressed(bool pressed)
{
    if (m_isPressed == pressed) {
        return;
    }
    m_isPressed = pressed;
    emit pressedChanged();
}

} // namespace orvane
