import QtQuick
import Orvane

// What an empty result list shows: the kind's icon and text for no entries,
// or for no match with a hint under it.
Item {
    id: root

    property SearchOverlayController controller

    implicitHeight: column.implicitHeight + 2 * 32

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 8

        IconGlyph {
            objectName: "emptyIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.controller.emptyIcon
            size: 48
            color: Theme.colors.textTertiary
        }

        Text {
            textFormat: Text.PlainText
            objectName: "emptyText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.controller.emptyText
            color: Theme.colors.textSecondary
            font.pixelSize: 15
            font.weight: Font.DemiBold
            font.letterSpacing: -0.2
        }

        Text {
            textFormat: Text.PlainText
            objectName: "emptyHint"
            width: parent.width
            visible: text.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.controller.emptyHint
            color: Theme.colors.textTertiary
            font.pixelSize: 13
            font.weight: Font.Medium
            font.letterSpacing: -0.1
        }
    }
}
