import QtQuick
import Orvane

// One knowledge item among the search results: the article badge, the title
// (or "Без названия") and one line of its text, a star for a favourite and
// an open mark. Tapping the row opens the item.
Item {
    id: root

    required property SearchOverlayController controller
    required property int index
    required property string title
    required property string subtitle
    required property string badgeIcon
    required property bool isFavorite

    objectName: "knowledgeResult_" + root.index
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
        cursorShape: Qt.PointingHandCursor
        onClicked: root.controller.openKnowledgeItem(root.index)
    }

    SearchBadge {
        id: badge
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        accent: Theme.colors.knowledgeAccent
        icon: root.badgeIcon
    }

    Column {
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: marks.left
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

    Row {
        id: marks
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        IconGlyph {
            objectName: "favoriteStar"
            visible: root.isFavorite
            name: "star"
            size: 18
            // Material amber.
            color: "#FFC107"
        }

        IconGlyph {
            objectName: "openMark"
            name: "open_in_new"
            size: 18
            color: Theme.colors.iconInactive
        }
    }
}
