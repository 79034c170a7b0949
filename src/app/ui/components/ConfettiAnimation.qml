import QtQuick
import Orvane

// A one-shot confetti burst over its whole area; completed() once at the end.
ConfettiPainter {
    id: root

    signal completed()

    NumberAnimation on progress {
        from: 0
        to: 1
        duration: root.durationMs
        onFinished: root.completed()
    }
}
