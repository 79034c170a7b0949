#pragma once

#include "core/animations/ui_timer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane {

// The life of one undo card: it enters, waits kDisplayMs, leaves over
// kAnimationMs and then reports dismissed(). The undo button reports
// undoRequested() once and ends the card without the leaving animation.
// Whichever ending comes first wins; the other is ignored.
class UndoOverlayController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isDismissed READ isDismissed NOTIFY isDismissedChanged)
    Q_PROPERTY(int displayMs READ displayMs CONSTANT)
    Q_PROPERTY(int animationMs READ animationMs CONSTANT)

public:
    static constexpr int kDisplayMs = 5000;
    static constexpr int kAnimationMs = 400;
    // showUndoSnackbar completes this long after it was called.
    static constexpr int kResultDelayMs = 5400;
    static constexpr int kCountdownSeconds = 5;

    explicit UndoOverlayController(QObject* parent = nullptr);
    UndoOverlayController(TimerFactory& timers, QObject* parent = nullptr);

    bool isDismissed() const { return m_isDismissed; }
    int displayMs() const { return kDisplayMs; }
    int animationMs() const { return kAnimationMs; }

    // Starts the display timer; called when the card is first shown.
    Q_INVOKABLE void start();
    Q_INVOKABLE void undo();

    // The number in the ring for a ring value running from 1 down to 0.
    Q_INVOKABLE static int countdownNumber(double ringValue);

signals:
    void isDismissedChanged();
    // The card starts leaving on its own (run the exit animation).
    void leaving();
    void dismissed();
    void undoRequested();

private:
    void dismiss(bool notify);

    TimerFactory& m_timers;
    std::unique_ptr<UiTimer> m_autoDismissTimer;
    std::unique_ptr<UiTimer> m_exitTimer;
    bool m_isDismissed = false;
};

} // namespace orvane
