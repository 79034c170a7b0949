import QtQuick
import Orvane

// One activity among the search results: the type badge, the title and the
// description on one line each, the status dot, the locate button (narrow
// form only) and the open button. Tapping the row selects the activity.
Item {
    id: root

    required property SearchOverlayController controller
    required property int index
    required property string title
    required property string subtitle
    required property string badgeIcon
    required property string statusColorRole

    objectName: "activityResult_" + root.index
    height: 64

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        radius: 14
        color: Theme.colors.textPrimary
        opacity: rowArea.pressed ? 0.08 : (rowArea.containsMouse ? 0.04 : 0)
    }

    MouseArea {
        id: rowArea
        objectName: "rowArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.controller.selectActivity(root.index)
    }

    SearchBadge {
        id: badge
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        accent: Theme.colors.activitiesAccent
        icon: root.badgeIcon
    }

    Column {
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: statusDot.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            textFormat: Text.PlainText
            objectName: "resultTitle"
            width: parent.width
            text: root.title
            color: Theme.colors.textPrimary
            font.pixelSize: 15
            font.weight: Font.DemiBold
            font.letterSpacing: -0.2
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        Text {
            textFormat: Text.PlainText
            objectName: "resultSubtitle"
            width: parent.width
            visible: root.subtitle.length > 0
            text: root.subtitle
            color: Theme.colors.textSecondary
            font.pixelSize: 13
            font.weight: Font.Medium
            font.letterSpacing: -0.1
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    Rectangle {
        id: statusDot
        objectName: "statusDot"
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 8
        radius: 4
        color: Theme.colors[root.statusColorRole]
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter

        SearchRowButton {
            objectName: "locateButton"
            visible: root.controller.showsLocateButton
            icon: "my_location"
            onClicked: root.controller.locateActivity(root.index)
        }

        SearchRowButton {
            objectName: "openButton"
            icon: "open_in_new"
            onClicked: root.controller.openActivity(root.index)
        }
    }
}
