import QtQuick
import Orvane

// Makes a Flickable or ListView scroll the program's way: a touch, stylus or
// touchpad drag moves the content, a mouse drag does not (presses and clicks
// reach the content), the wheel and the desktop scrollbar do; the content
// never moves past its ends. Declared inside the scrollable:
//     SmoothScrolling { flickable: list }
// It lays itself over the scrollable (not its content) so that a drag that
// starts on a row can take the pointer over from the row.
Item {
    id: root

    property Flickable flickable
    // Qt.Vertical or Qt.Horizontal (a ListView's orientation has these values).
    property int orientation: Qt.Vertical
    readonly property bool vertical: root.orientation !== Qt.Horizontal
    readonly property bool scrolling: drag.active || fling.running || settle.running
    readonly property alias scrollBar: bar

    readonly property real viewportSize: root.flickable === null ? 0
        : root.vertical ? root.flickable.height : root.flickable.width
    readonly property real contentSize: root.flickable === null ? 0
        : root.vertical
            ? root.flickable.contentHeight + root.flickable.topMargin + root.flickable.bottomMargin
            : root.flickable.contentWidth + root.flickable.leftMargin + root.flickable.rightMargin
    readonly property real start: root.flickable === null ? 0
        : root.vertical
            ? root.flickable.originY - root.flickable.topMargin
            : root.flickable.originX - root.flickable.leftMargin
    readonly property real offset: root.flickable === null ? 0
        : root.vertical ? root.flickable.contentY : root.flickable.contentX

    function moveTo(value: real) {
        if (root.vertical)
            root.flickable.contentY = value
        else
            root.flickable.contentX = value
    }

    parent: root.flickable
    anchors.fill: parent
    z: 1

    // The scrollable's own dragging and wheel handling are replaced by the
    // handlers below.
    Binding {
        target: root.flickable
        property: "interactive"
        value: false
    }

    Binding {
        target: root.flickable
        property: "boundsBehavior"
        value: Flickable.StopAtBounds
    }

    WheelHandler {
        target: null
        acceptedDevices: SmoothScrollBehavior.wheelDevices
        enabled: root.flickable !== null
        onWheel: (event) => {
            fling.stop()
            root.moveTo(SmoothScrollBehavior.wheeledOffset(root.offset, event.angleDelta, event.pixelDelta,
                root.vertical, root.contentSize, root.viewportSize, root.start))
            settle.restart()
        }
    }

    DragHandler {
        id: drag

        property real applied: 0
        property real velocity: 0

        target: null
        enabled: root.flickable !== null
        acceptedDevices: SmoothScrollBehavior.dragDevices
        xAxis.enabled: !root.vertical
        yAxis.enabled: root.vertical

        onGrabChanged: (transition, point) => {
            if (transition === PointerDevice.GrabPassive)
                fling.stop()
        }
        onActiveChanged: {
            if (drag.active) {
                fling.stop()
                drag.applied = 0
                drag.velocity = 0
                return
            }
            const target = SmoothScrollBehavior.flingTarget(root.offset, drag.velocity, root.contentSize,
                root.viewportSize, root.start)
            const duration = SmoothScrollBehavior.flingDurationMs(target - root.offset, drag.velocity)
            if (duration > 0) {
                fling.from = root.offset
                fling.to = target
                fling.duration = duration
                fling.start()
            }
            settle.restart()
        }
        onTranslationChanged: {
            if (!drag.active)
                return
            const moved = root.vertical ? drag.activeTranslation.y : drag.activeTranslation.x
            root.moveTo(SmoothScrollBehavior.draggedOffset(root.offset, moved - drag.applied, root.contentSize,
                root.viewportSize, root.start))
            drag.applied = moved
            drag.velocity = root.vertical ? drag.centroid.velocity.y : drag.centroid.velocity.x
        }
    }

    NumberAnimation {
        id: fling
        target: root.flickable
        property: root.vertical ? "contentY" : "contentX"
        easing.type: Easing.OutQuad
        onStopped: settle.restart()
    }

    // Keeps the thumb shown a moment after the last step.
    Timer {
        id: settle
        interval: SmoothScrollBehavior.scrollbarHoldMs
    }

    SmoothScrollBar {
        id: bar
        objectName: "smoothScrollBar"
        orientation: root.vertical ? Qt.Vertical : Qt.Horizontal
        x: root.vertical ? root.width - bar.width : 0
        y: root.vertical ? 0 : root.height - bar.height
        width: root.vertical ? bar.implicitWidth : root.width
        height: root.vertical ? root.height : bar.implicitHeight
        scrolling: root.scrolling
        size: SmoothScrollBehavior.scrollbarSize(root.contentSize, root.viewportSize)
        position: SmoothScrollBehavior.scrollbarPosition(root.offset, root.contentSize, root.viewportSize,
            root.start)
        // The bound position only changes by itself while the thumb is dragged.
        onPositionChanged: {
            if (bar.pressed)
                root.moveTo(SmoothScrollBehavior.offsetForScrollbarPosition(bar.position, root.contentSize,
                    root.viewportSize, root.start))
        }
    }
}
