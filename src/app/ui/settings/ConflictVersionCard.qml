pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// One version of a record in conflict: a tinted frame in the given colour,
// a header with the icon and the title, and the fields as label and value.
Rectangle {
    id: root

    property color tint
    property string icon
    property string title
    // {"key", "label", "value"} per field.
    property var rows: []

    implicitHeight: column.implicitHeight + 32
    radius: 8
    color: Theme.withAlpha(root.tint, 0.05)
    border.width: 1
    border.color: Theme.withAlpha(root.tint, 0.5)

    Column {
        id: column

        x: 16
        y: 16
        width: root.width - 32

        Row {
            spacing: 8
            height: 24

            IconGlyph {
                anchors.verticalCenter: parent.verticalCenter
                name: root.icon
                size: 20
                color: root.tint
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.title
                font.pixelSize: Theme.theme.titleSmall.size
                font.family: Theme.theme.titleSmall.font.family
                font.weight: Font.Bold
                color: root.tint
            }
        }

        Item { width: 1; height: 12 }

        Repeater {
            model: root.rows

            delegate: Item {
                id: field

                required property var modelData

                objectName: "conflictField_" + field.modelData.key
                width: column.width
                height: Math.max(label.implicitHeight, value.implicitHeight) + 8

                Text {
                    id: label

                    width: parent.width * 2 / 5
                    textFormat: Text.PlainText
                    text: field.modelData.label
                    wrapMode: Text.Wrap
                    font: Theme.theme.bodySmall.font
                    color: Theme.withAlpha(Theme.theme.colorScheme.onSurface, 0.7)
                }

                Text {
                    id: value

                    objectName: "conflictValue"
                    x: parent.width * 2 / 5
                    width: parent.width * 3 / 5
                    textFormat: Text.PlainText
                    text: field.modelData.value
                    wrapMode: Text.Wrap
                    font: Theme.theme.bodySmall.font
                    color: Theme.colors.textPrimary
                }
            }
        }
    }
}
