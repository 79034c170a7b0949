import QtQuick
import Orvane

// The column captions over the desktop list's rows, at the rows' widths.
Item {
    id: root

    required property DesktopListPanelState panel

    objectName: "desktopListHeaderRow"
    height: 34

    component Caption: Text {
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.ExtraBold
        font.letterSpacing: 0.2
        color: Theme.colors.textTertiary
        elide: Text.ElideRight
        maximumLineCount: 1
        anchors.verticalCenter: parent.verticalCenter
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10

        Item { width: 30; height: 1 }
        // The rows' gap before the time column belongs to this caption.
        Caption {
            objectName: "titleCaption"
            width: root.panel.titleWidth + 10
            text: root.panel.text("titleCaption")
        }
        Caption { width: root.panel.timeWidth; text: root.panel.text("timeCaption") }
        Item { width: 14; height: 1 }
        Caption { width: root.panel.tagsWidth; text: root.panel.text("tagsCaption") }
        Item { width: 14; height: 1 }
        Caption { width: root.panel.knowledgeWidth; text: root.panel.text("knowledgeCaption") }
        Caption {
            width: root.panel.actionsWidth
            text: root.panel.text("actionsCaption")
            horizontalAlignment: Text.AlignRight
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.withAlpha(Theme.colors.border, 0.22)
    }
}
