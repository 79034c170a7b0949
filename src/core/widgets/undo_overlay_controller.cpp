/*
 * Takes an undo card from display to end on two timers. The first, armed by start(), leads through
 * dismiss(true) to leaving() and the exit timer. m_isDismissed is never cleared, so one controller
 * serves one card.
 */
#include "core/widgets/undo_overlay_controller.h"

#include <algorithm>
#include <cmath>

namespace orvane {

UndoOverlayController::UndoOverlayController(QObject* parent)
    : UndoOverlayController(UiEnvironment::timers(), parent)
{
}

UndoOverlayController::UndoOverlayController(TimerFactory& timers, QObject* parent)
    : QObject(parent)
    , m_timers(timers)
    , m_autoDismissTimer(timers.create())
    , m_exitTimer(timers.create())
{
}

void UndoOverlayController::start()
{
    if (m_isDismissed) {
        return;
    }
    m_autoDismissTimer->start(kDisplayMs, [this] {
        if (!m_isDismissed) {
            dismiss(true);
        }
    });
}

void UndoOverlayController::undo()
{
    if (m_isDismissed) {
        return;
    }
    // Listeners hear this while isDismissed is still false.
    emit undoRequested();
    dismiss(false);
}

int UndoOverlayController::countdownNumber(double ringValue)
{
    return static_cast<int>(std::lround(std::clamp(ringValue, 0.0, 1.0) * kCountdownSeconds));
}

void UndoOverlayController::dismiss(bool notify)
{
    if (m_isDismissed) {
        return;
    }
    m_isDismissed = true;
    emit isDismissedChanged();
    m_autoDismissTimer->stop();
    // After an undo neither leaving() nor dismissed() follows, only isDismissedChanged().
    if (!notify) {
        return;
    }
    emit leaving();
    m_exitTimer->start(kAnimationMs, [this] { emit dismissed(); });
}

} // namespace orvane
