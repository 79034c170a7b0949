import QtQuick
import Orvane

// One row of the sync settings list: a leading icon, a title with a
// subtitle under it and whatever the row puts at its end.
Item {
    id: root

    property string icon
    property color iconColor: Theme.colors.textSecondary
    property string title
    property string subtitle
    // Items drawn in place of the icon (the account's avatar), 40 across.
    property alias leading: leadingItems.data
    readonly property bool hasLeadingItems: leadingItems.children.length > 0
    readonly property bool hasLeading: root.icon.length > 0 || root.hasLeadingItems
    // Whether a tap does anything.
    property bool tappable: false
    default property alias trailing: trailingSlot.data

    signal tapped()

    implicitHeight: Math.max(64, texts.implicitHeight + 24)
    opacity: root.enabled ? 1 : 0.5

    Rectangle {
        anchors.fill: parent
        color: tap.pressed && root.tappable && root.enabled ? Theme.highlightColor : "transparent"
    }

    Item {
        id: leading

        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: root.hasLeadingItems ? 40 : 24
        height: width
        visible: root.hasLeading

        IconGlyph {
            anchors.centerIn: parent
            visible: !root.hasLeadingItems
            name: root.icon
            color: root.iconColor
        }

        Item {
            id: leadingItems

            anchors.fill: parent
        }
    }

    Column {
        id: texts

        anchors.left: root.hasLeading ? leading.right : parent.left
        anchors.leftMargin: 16
        anchors.right: trailingSlot.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            objectName: "rowTitle"
            width: parent.width
            textFormat: Text.PlainText
            text: root.title
            elide: Text.ElideRight
            font: Theme.theme.bodyLarge.font
            color: Theme.colors.textPrimary
        }

        Text {
            objectName: "rowSubtitle"
            width: parent.width
            visible: text.length > 0
            textFormat: Text.PlainText
            text: root.subtitle
            wrapMode: Text.Wrap
            font: Theme.theme.bodyMedium.font
            color: Theme.colors.textSecondary
        }
    }

    Item {
        id: trailingSlot

        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }

    MouseArea {
        id: tap

        anchors.fill: parent
        z: -1
        enabled: root.tappable && root.enabled
        onClicked: root.tapped()
    }
}
