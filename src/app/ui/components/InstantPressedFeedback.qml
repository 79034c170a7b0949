import QtQuick
import Orvane

// The child with the press highlight over it: shown the moment a pointer
// goes down, held long enough to be seen. tapped() follows a tap after the
// controller's delay, and not when the element is gone by then.
Item {
    id: root

    default property alias content: holder.data
    property real radius: 0
    property color highlightColor: Theme.highlightColor
    // False lets presses through without a highlight (the card without a tap).
    property bool interactive: true
    readonly property bool pressed: controller.pressed

    signal tapped()
    signal tapDown(point position)
    // With holdToDrag, a press held still ends the tap and reports
    // longPressed; the holder may then drag `dragArea.drag.target`.
    property bool holdToDrag: false
    signal longPressed()
    signal dragReleased()

    readonly property alias dragArea: area

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    PressedFeedbackController {
        id: controller
        onTapped: root.tapped()
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.interactive
        onPressed: (mouse) => {
            controller.press()
            root.tapDown(Qt.point(mouse.x, mouse.y))
        }
        onPressAndHold: (mouse) => {
            if (!root.holdToDrag) {
                mouse.accepted = false
                return
            }
            controller.cancel()
            root.longPressed()
        }
        onReleased: {
            area.containsMouse ? controller.release() : controller.cancel()
            root.dragReleased()
        }
        onCanceled: controller.cancel()
        onClicked: controller.tap()
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    Rectangle {
        objectName: "highlight"
        anchors.fill: parent
        radius: root.radius
        color: root.highlightColor
        visible: controller.pressed
    }
}
