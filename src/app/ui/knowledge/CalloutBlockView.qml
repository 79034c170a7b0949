import QtQuick
import Orvane

// A callout: a tinted, bordered note with the emoji and the placeholder of
// its variant, a text field and a close button.
BlockKindView {
    id: root

    readonly property string variant: root.block.variant || "info"
    readonly property alias field: field
    readonly property color accent: {
        switch (root.variant) {
        case "warning":
            return Theme.colors.warning;
        case "success":
            return Theme.colors.success;
        case "error":
            return Theme.colors.error;
        default:
            return Theme.colors.knowledgeAccent;
        }
    }
    readonly property string emoji: {
        switch (root.variant) {
        case "warning":
            return "⚠️";
        case "success":
            return "✅";
        case "error":
            return "❌";
        default:
            return "💡";
        }
    }
    readonly property string placeholder: {
        switch (root.variant) {
        case "warning":
            return "Внимание...";
        case "success":
            return "Успех...";
        case "error":
            return "Ошибка...";
        default:
            return "Информация...";
        }
    }
    readonly property color textColor: Theme.colors.textSecondary
    // The frame's tint over the page.
    readonly property color fill: Theme.mix(Theme.theme.scaffoldBackground, root.accent, 0.1)

    objectName: "calloutView"
    height: frame.height + 16

    Rectangle {
        id: frame

        objectName: "calloutFrame"
        y: 8
        width: root.width
        height: Math.max(field.height, closeButton.height, emojiText.height + 2) + 24
        radius: 10
        color: Qt.alpha(root.accent, 0.1)
        border.width: 1
        border.color: Qt.alpha(root.accent, 0.2)

        // Taps outside the field stop here.
        TapHandler {}

        Text {
            id: emojiText

            objectName: "calloutEmoji"
            x: 14
            y: 14
            text: root.emoji
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.family: Theme.emojiFont
            // Where no colour emoji font is installed, a plain glyph stands
            // in, drawn in this colour: black by default, unseen on the
            // dark themes' fill.
            color: root.textColor
        }

        BlockTextField {
            id: field

            objectName: "calloutField"
            x: emojiText.x + 20 + 10
            y: 12
            width: closeButton.x - field.x
            value: root.block.text || ""
            placeholder: root.placeholder
            placeholderColor: Theme.legibleHint(root.textColor, 0.4, root.fill)
            controller: root.controller
            font.pixelSize: 15
            lineHeight: 1.5
            color: root.textColor
            onEdited: text => root.controller.editCalloutText(root.rowIndex, root.columnIndex, root.position, text)
        }

        Item {
            id: closeButton

            objectName: "closeButton"
            x: frame.width - 8 - closeButton.width
            y: 12
            width: 32
            height: 32

            IconGlyph {
                anchors.centerIn: parent
                name: "close"
                size: 18
                color: Qt.alpha(root.textColor, 0.5)
            }

            TapHandler {
                onTapped: root.close()
            }
        }
    }
}
