import QtQuick
import Orvane

// The floating snack bar of the host's queue.
Rectangle {
    id: root

    property SnackbarQueue queue

    objectName: "snackbar"
    readonly property var style: Theme.theme.snackBar

    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    readonly property bool hasIcon: root.queue !== null && root.queue.iconName.length > 0
    readonly property real actionWidth: root.queue !== null && root.queue.actionLabel.length > 0 ? action.width : 0

    // As wide as the icon, the message on one line and the button, capped
    // by the window; what it showed before plays no part.
    width: root.queue ? root.queue.barWidthFor(naturalMessage.implicitWidth, root.hasIcon, root.actionWidth,
                                               parent ? parent.width : 0)
                      : 0
    height: row.implicitHeight + 28
    y: parent ? parent.height - height - 10 - (root.queue ? root.queue.bottomClearance : 0) : 0
    radius: root.style.radius
    border.width: root.style.borderWidth
    border.color: root.style.borderColor
    // The plain kind has no colour of its own (an invalid one): the theme's.
    readonly property color kindColor: root.queue ? root.queue.backgroundOf(root.queue.kind, Theme.colors) : "transparent"
    color: root.queue && root.queue.kind !== SnackbarQueue.Plain ? root.kindColor : root.style.background
    readonly property color textColor: root.queue ? root.queue.textOf(root.queue.kind, Theme.colors, root.style.foreground) : root.style.foreground
    opacity: root.queue && root.queue.visible ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 250 } }

    // The message's width on one line.
    Text {
        id: naturalMessage

        visible: false
        textFormat: Text.PlainText
        text: root.queue ? root.queue.message : ""
        font: Theme.theme.bodyLarge.font
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: root.queue ? root.queue.sidePadding : 16
        spacing: root.queue ? root.queue.iconGap : 12

        IconGlyph {
            id: icon
            visible: root.hasIcon
            name: root.queue ? root.queue.iconName : ""
            size: root.queue ? root.queue.iconSize : 22
            color: "white"
        }

        Text {
            textFormat: Text.PlainText
            objectName: "snackbarMessage"
            width: root.queue ? root.queue.messageRoomIn(root.width, root.hasIcon, root.actionWidth) : 0
            anchors.verticalCenter: parent.verticalCenter
            // Messages carry server and user text: never read as markup.
            text: root.queue ? root.queue.message : ""
            wrapMode: Text.Wrap
            color: root.textColor
            font: Theme.theme.bodyLarge.font
        }

        // The snack bar's button, when it has one.
        Rectangle {
            id: action

            objectName: "snackbarAction"
            visible: root.actionWidth > 0
            anchors.verticalCenter: parent.verticalCenter
            width: actionLabel.implicitWidth + 20
            height: 32
            radius: 16
            color: actionTap.pressed ? Qt.rgba(1, 1, 1, 0.24) : Qt.rgba(1, 1, 1, 0.14)

            Text {
                id: actionLabel

                objectName: "snackbarActionLabel"
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: root.queue ? root.queue.actionLabel : ""
                color: root.textColor
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }

            MouseArea {
                id: actionTap

                anchors.fill: parent
                onClicked: root.queue.triggerAction()
            }
        }
    }
}
