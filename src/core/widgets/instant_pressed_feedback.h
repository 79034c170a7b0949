#pragma once

#include "core/animations/ui_timer.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// The press highlight of every tappable element: shown the moment a pointer
// goes down, held at least kMinHighlightMs so that a short click is seen,
// cleared at once on cancel. A tap runs kTapDelayMs after it happened, and
// not at all when the element is gone by then (this object destroyed).
class InstantPressedFeedback : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PressedFeedbackController)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)

public:
    static constexpr int kMinHighlightMs = 110;
    static constexpr int kTapDelayMs = 40;

    explicit InstantPressedFeedback(QObject* parent = nullptr);
    InstantPressedFeedback(const Clock& clock, TimerFactory& timers, QObject* parent = nullptr);

    bool isPressed() const { return m_isPressed; }

    Q_INVOKABLE void press();
    // Release over the element: the highlight stays until kMinHighlightMs
    // have passed since the last press.
    Q_INVOKABLE void release();
    // The press slid away or another gesture took it.
    Q_INVOKABLE void cancel();
    // A completed tap; emits tapped() after the delay.
    Q_INVOKABLE void tap();

    Q_INVOKABLE static QColor defaultHighlightColor(bool dark);

signals:
    void pressedChanged();
    void tapped();

private:
    void setPressed(bool pressed);

    const Clock& m_clock;
    TimerFactory& m_timers;
    bool m_isPressed = false;
    std::optional<qint64> m_pressedAtMs;
    std::unique_ptr<UiTimer> m_hideTimer;
    std::vector<std::unique_ptr<UiTimer>> m_tapTimers;
};

} // namespace orvane
