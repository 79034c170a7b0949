/*
 * Routes short messages to the host's snack bar queue and runs the undo card as a coroutine. The
 * card opens as an overlay entry whose finished signal sets a shared flag and runs the caller's
 * callback, while the coroutine waits for a fixed delay and then reads the flag.
 */
#include "core/utils/snackbar_utils.h"

#include "core/animations/delay.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/undo_overlay_controller.h"

#include <memory>

namespace orvane {

void SnackbarUtils::showError(OverlayHost& host, const QString& message)
{
    host.snackbars()->show(SnackbarQueue::Error, message);
}

void SnackbarUtils::showSuccess(OverlayHost& host, const QString& message)
{
    host.snackbars()->show(SnackbarQueue::Success, message);
}

void SnackbarUtils::showInfo(OverlayHost& host, const QString& message)
{
    host.snackbars()->show(SnackbarQueue::Info, message);
}

void SnackbarUtils::showAction(OverlayHost& host, const QString& message, const QString& actionLabel,
    std::function<void()> action)
{
    host.snackbars()->show(SnackbarQueue::Info, message, actionLabel, std::move(action));
}

QCoro::Task<bool> SnackbarUtils::showUndoSnackbar(OverlayHost& host, const QString& message,
    std::function<void()> onUndo, const QColor& color)
{
    return showUndoSnackbar(host, message, std::move(onUndo), color, UiEnvironment::timers());
}

QCoro::Task<bool> SnackbarUtils::showUndoSnackbar(OverlayHost& host, const QString& message,
    std::function<void()> onUndo, const QColor& color, TimerFactory& timers)
{
    // Shared by the coroutine and the signal handler, since either may outlive the other.
    auto undone = std::make_shared<bool>(false);
    OverlayEntry* entry = host.openOverlay(QUrl(QStringLiteral("qrc:/Orvane/UndoOverlay.qml")),
        { { QStringLiteral("message"), message }, { QStringLiteral("accentColor"), color } });
    // The card closes its entry with "undo" from its button and with "dismissed"
    // once it has left by itself.
    QObject::connect(entry, &HostedEntry::finished, entry,
        [undone, onUndo = std::move(onUndo)](const QVariant& result) {
            if (result.toString() == QLatin1String("undo")) {
                *undone = true;
                // onUndo may be empty; the press still counts as an undo.
                if (onUndo) {
                    onUndo();
                }
            }
        });
    // The wait has a fixed length, so even an early press gives its false only after
    // kResultDelayMs.
    co_await delay(timers, UndoOverlayController::kResultDelayMs);
    co_return !*undone;
}

} // namespace orvane
