import QtQuick
import Orvane
import QtQuick.Shapes

// The undo card laid over the window after a completion, with its 5-second
// countdown. It closes its entry with "undo" from the button (at once, no
// exit animation) or with "dismissed" once it has left by itself.
Item {
    id: root

    property OverlayEntry entry
    property string message
    property color accentColor: Theme.colors.activitiesAccent
    readonly property bool desktop: ResponsiveUtils.isDesktopWidth(root.Window.width)
    property real progress: 0
    property real ringValue: 1

    UndoOverlayController {
        id: controller
        objectName: "undoController"
        onUndoRequested: {
            if (root.entry) {
                root.entry.close("undo")
                root.entry.release()
            }
        }
        onLeaving: {
            enter.stop()
            leave.start()
        }
        onDismissed: {
            if (root.entry) {
                root.entry.close("dismissed")
                root.entry.release()
            }
        }
    }

    NumberAnimation {
        id: enter
        target: root
        property: "progress"
        to: 1
        duration: controller.animationMs
    }

    NumberAnimation {
        id: leave
        target: root
        property: "progress"
        to: 0
        duration: controller.animationMs
    }

    NumberAnimation {
        id: countdown
        target: root
        property: "ringValue"
        from: 1
        to: 0
        duration: controller.displayMs
    }

    Component.onCompleted: {
        controller.start()
        enter.start()
        countdown.start()
    }

    Rectangle {
        id: card
        objectName: "undoCard"
        x: root.desktop ? 24 : 20
        width: root.width - 2 * x
        height: content.implicitHeight + 2 * content.y
        y: root.height - (root.desktop ? 40 : 100) - height + height * Transitions.undoCardOffset(root.progress)
        opacity: Transitions.undoCardOpacity(root.progress)
        radius: root.desktop ? 12 : 16
        color: Theme.isDark ? Theme.colors.surfaceElevated : "white"
        border.width: 2
        border.color: Theme.withAlpha(root.accentColor, 0.3)

        // Drawn without shaders, so it is soft on every renderer.
        SoftShadow {
            z: -1
            y: 8
            width: parent.width
            height: parent.height
            radius: parent.radius
            blur: 16
            color: Theme.withAlpha("black", Theme.isDark ? 0.2 : 0.08)
        }

        MouseArea {
            anchors.fill: parent
        }

        Row {
            id: content
            x: root.desktop ? 12 : 16
            y: x
            width: card.width - 2 * x
            spacing: root.desktop ? 12 : 16

            Item {
                id: ring
                width: root.desktop ? 36 : 40
                height: width
                anchors.verticalCenter: parent.verticalCenter

                Shape {
                    anchors.fill: parent
                    ShapePath {
                        strokeColor: Theme.withAlpha(root.accentColor, 0.2)
                        strokeWidth: 3
                        fillColor: "transparent"
                        PathAngleArc {
                            centerX: ring.width / 2
                            centerY: ring.height / 2
                            radiusX: ring.width / 2 - 1.5
                            radiusY: ring.height / 2 - 1.5
                            startAngle: 0
                            sweepAngle: 360
                        }
                    }
                    ShapePath {
                        strokeColor: root.accentColor
                        strokeWidth: 3
                        fillColor: "transparent"
                        capStyle: ShapePath.FlatCap
                        PathAngleArc {
                            centerX: ring.width / 2
                            centerY: ring.height / 2
                            radiusX: ring.width / 2 - 1.5
                            radiusY: ring.height / 2 - 1.5
                            startAngle: -90
                            sweepAngle: 360 * root.ringValue
                        }
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "countdownNumber"
                    anchors.centerIn: parent
                    text: controller.countdownNumber(root.ringValue)
                    color: root.accentColor
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
            }

            Column {
                width: content.width - ring.width - button.width - 2 * content.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Text {
                    textFormat: Text.PlainText
                    text: "Завершено"
                    color: root.accentColor
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.5
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "undoMessage"
                    width: parent.width
                    text: root.message
                    color: Theme.isDark ? "white" : Theme.withAlpha("black", 0.87)
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
            }

            Rectangle {
                id: button
                objectName: "undoButton"
                anchors.verticalCenter: parent.verticalCenter
                width: buttonRow.implicitWidth + 2 * (root.desktop ? 12 : 16)
                height: buttonRow.implicitHeight + 2 * (root.desktop ? 8 : 10)
                radius: 12
                color: buttonArea.pressed ? Qt.darker(root.accentColor, 1.1) : root.accentColor

                MouseArea {
                    id: buttonArea
                    anchors.fill: parent
                    onClicked: controller.undo()
                }

                Row {
                    id: buttonRow
                    anchors.centerIn: parent
                    spacing: 6

                    IconGlyph {
                        name: "undo"
                        size: 18
                        color: "white"
                    }

                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: "ОТМЕНИТЬ"
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        font.letterSpacing: 0.5
                    }
                }
            }
        }
    }
}
