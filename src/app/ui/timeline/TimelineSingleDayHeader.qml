import QtQuick
import Orvane

// How many of the day's activities are done: a bar and a count pill.
Item {
    id: root

    // {total, done, ratio, accent, text} from the controller.
    required property var progress
    readonly property bool empty: (root.progress.total ?? 0) === 0

    implicitHeight: root.empty ? 8 : row.height + 32
    height: root.visible ? implicitHeight : 0

    Row {
        id: row
        visible: !root.empty
        x: 20
        y: 20
        width: root.width - 40
        spacing: 10

        Rectangle {
            id: track
            width: Math.max(0, row.width - pill.width - row.spacing)
            height: 4
            anchors.verticalCenter: parent.verticalCenter
            radius: 2
            color: Theme.colors.border
            clip: true

            Rectangle {
                objectName: "progressFill"
                width: track.width * (root.progress.ratio ?? 0)
                height: track.height
                radius: 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.colors.accentPurple }
                    GradientStop { position: 1; color: root.progress.accent ?? Theme.colors.accentPurple }
                }
            }
        }

        Rectangle {
            id: pill
            width: label.implicitWidth + 16
            height: label.implicitHeight + 6
            radius: 20
            color: Qt.alpha(root.progress.accent ?? Theme.colors.accentPurple, 0.15)
            Text {
                id: label
                objectName: "progressText"
                anchors.centerIn: parent
                text: root.progress.text ?? ""
                textFormat: Text.PlainText
                color: root.progress.accent ?? Theme.colors.accentPurple
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
    }
}
