import QtQuick
import Orvane

// A code block: a dark panel in every theme, a header naming the language
// ("code" without one) with a close button, and the monospace code field.
BlockKindView {
    id: root

    readonly property alias field: field
    readonly property string language: root.block.language || ""
    readonly property color dim: Qt.rgba(1, 1, 1, 0.4)

    objectName: "codeView"
    height: frame.height + 16

    Rectangle {
        id: frame

        objectName: "codeFrame"
        y: 8
        width: root.width
        height: header.height + 8 + Math.max(field.height, field.minimumHeight) + 14
        radius: 10
        color: "#1A1A2E"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)

        TapHandler {}

        Item {
            id: header

            x: 1
            y: 1
            width: frame.width - 2
            height: 44
            clip: true

            // Rounded at the top only: the lower corners are cut off.
            Rectangle {
                width: header.width
                height: header.height + 9
                radius: 9
                color: Qt.rgba(1, 1, 1, 0.05)
            }

            IconGlyph {
                id: codeIcon

                x: 13
                anchors.verticalCenter: parent.verticalCenter
                name: "code"
                size: 14
                color: root.dim
            }

            Text {
                objectName: "codeLanguage"
                x: codeIcon.x + codeIcon.width + 6
                anchors.verticalCenter: parent.verticalCenter
                text: root.language.length > 0 ? root.language : "code"
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 12
                font.weight: Font.Medium
                color: root.dim
            }

            Item {
                objectName: "closeButton"
                x: header.width - 13 - width
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28

                IconGlyph {
                    anchors.centerIn: parent
                    name: "close"
                    size: 16
                    color: root.dim
                }

                TapHandler {
                    onTapped: root.close()
                }
            }
        }

        BlockTextField {
            id: field

            // At least two lines.
            readonly property real minimumHeight: field.font.pixelSize * 1.6 * 2

            objectName: "codeField"
            x: 14
            y: header.y + header.height + 8
            width: frame.width - 28
            value: root.block.code || ""
            placeholder: "Введите код..."
            placeholderColor: Qt.rgba(1, 1, 1, 0.2)
            controller: root.controller
            font.family: "monospace"
            font.pixelSize: 14
            lineHeight: 1.6
            color: "#E2E8F0"
            onEdited: text => root.controller.editCode(root.rowIndex, root.columnIndex, root.position, text)
        }
    }
}
