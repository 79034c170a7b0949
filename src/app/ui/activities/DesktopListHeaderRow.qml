import QtQuick
import Orvane

// The column captions over the desktop list's rows.
Item {
    id: root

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
        Caption {
            width: root.width - 20 - 30 - 165 - 14 - 220 - 14 - 220 - 112
            text: "Активность"
        }
        Caption { width: 165; text: "Время" }
        Item { width: 14; height: 1 }
        Caption { width: 220; text: "Теги" }
        Item { width: 14; height: 1 }
        Caption { width: 220; text: "Знания" }
        Caption { width: 112; text: "Действия"; horizontalAlignment: Text.AlignRight }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.withAlpha(Theme.colors.border, 0.22)
    }
}
