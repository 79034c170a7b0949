import QtQuick
import Orvane

// The settings sheets' frame: the surface colour with its top corners
// rounded, the handle bar, the title, then the sheet's own content.
Item {
    id: root

    property string title
    default property alias content: body.data
    // The width of the sheet's own rows.
    readonly property real contentWidth: root.width - 32

    implicitHeight: column.implicitHeight + 12 + 16

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: -20
        radius: 20
        color: Theme.theme.colorScheme.surface
    }

    // A tap on the sheet is not a tap on the barrier.
    MouseArea {
        anchors.fill: parent
    }

    Column {
        id: column
        x: 16
        y: 12
        width: root.contentWidth

        SheetDragHandle {
            width: parent.width
        }
        Item { width: 1; height: 12 }
        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.colors.textPrimary
            font.pixelSize: Theme.theme.titleLarge.font.pixelSize
            font.weight: Font.Bold
        }
        Column {
            id: body
            width: parent.width
        }
    }
}
