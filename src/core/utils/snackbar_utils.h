#pragma once

#include <QColor>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace orvane {

class OverlayHost;
class TimerFactory;

// The one place that shows short floating messages and the undo card.
class SnackbarUtils {
public:
    static inline const QString kSyncStartedMessage = QStringLiteral("Синхронизация начата...");

    static void showError(OverlayHost& host, const QString& message);
    static void showSuccess(OverlayHost& host, const QString& message);
    static void showInfo(OverlayHost& host, const QString& message = kSyncStartedMessage);
    // An info snack bar with a button that runs `action`.
    static void showAction(OverlayHost& host, const QString& message, const QString& actionLabel,
        std::function<void()> action);

    // Lays the undo card over the window. Completes kResultDelayMs after the
    // call: true when undo was not pressed. Callers send their change before
    // and the reverse change from onUndo.
    static QCoro::Task<bool> showUndoSnackbar(OverlayHost& host, const QString& message,
        std::function<void()> onUndo, const QColor& color);
    static QCoro::Task<bool> showUndoSnackbar(OverlayHost& host, const QString& message,
        std::function<void()> onUndo, const QColor& color, TimerFactory& timers);
};

} // namespace orvane
