import QtQuick
import Orvane

// The small coloured label of a tag: a dot and the name. Taps are taken and
// do nothing. Given less than its natural width, it cuts the name with an
// ellipsis instead of running out of its box.
Rectangle {
    id: root

    property string name
    property color tagColor: "grey"

    // The padding, the dot and the gap after it.
    readonly property real chrome: 14 + 6 + 4

    implicitWidth: label.implicitWidth + root.chrome
    implicitHeight: row.implicitHeight + 6
    radius: 6
    color: TagChipStyle.fill(root.tagColor, Theme.isDark)
    border.width: 1
    border.color: TagChipStyle.border(root.tagColor)
    Behavior on color { ColorAnimation { duration: 150 } }

    MouseArea {
        anchors.fill: parent
    }

    Row {
        id: row
        x: 7
        y: 3
        spacing: 4

        Rectangle {
            width: 6
            height: 6
            radius: 3
            color: root.tagColor
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            id: label

            textFormat: Text.PlainText
            objectName: "tagName"
            width: Math.max(0, Math.min(label.implicitWidth, root.width - root.chrome))
            elide: Text.ElideRight
            text: root.name
            color: TagChipStyle.text(root.tagColor, Theme.isDark)
            font.pixelSize: 11
            font.weight: Font.Medium
            font.letterSpacing: 0.1
        }
    }
}
