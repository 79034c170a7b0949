import QtQuick
import Orvane

// Shift with the wheel scrolls `flickable` sideways while it is wider than its
// view; the plain wheel is left to the note around it.
WheelHandler {
    id: root

    required property Flickable flickable

    target: null
    enabled: root.flickable.contentWidth > root.flickable.width + 0.5
    acceptedModifiers: Qt.ShiftModifier
    acceptedDevices: SmoothScrollBehavior.wheelDevices
    onWheel: event => {
        root.flickable.contentX = SmoothScrollBehavior.wheeledOffset(root.flickable.contentX, event.angleDelta,
            event.pixelDelta, false, root.flickable.contentWidth, root.flickable.width, 0);
    }
}
