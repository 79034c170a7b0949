import QtQuick
import Orvane

// One tag of the grid: its badge and name, with the edit and delete buttons
// in the top-right corner. A tap elsewhere opens the tag.
PremiumCard {
    id: root

    property string name
    property color tagColor
    property bool wide: true

    signal editTapped()
    signal deleteTapped()

    tappable: true

    Item {
        anchors.fill: parent
        anchors.margins: TagsPageStyle.cardPadding(root.wide)

        TagBadge {
            width: TagsPageStyle.cardBadge(root.wide)
            height: width
            tagColor: root.tagColor
            dotSize: TagsPageStyle.cardDot(root.wide)
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: TagsPageStyle.cardNameGap(root.wide)

            Text {
                objectName: "tagCardName"
                width: parent.width
                text: root.name
                textFormat: Text.PlainText
                color: Theme.colors.textPrimary
                font.pixelSize: TagsPageStyle.cardNameSize(root.wide)
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            Text {
                text: "Тег"
                textFormat: Text.PlainText
                color: Theme.colors.textTertiary
                font.pixelSize: TagsPageStyle.cardLabelSize(root.wide)
            }
        }
    }

    Row {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: TagsPageStyle.cardButtonsInset(root.wide)
        anchors.rightMargin: TagsPageStyle.cardButtonsInset(root.wide)
        spacing: TagsPageStyle.cardButtonsGap(root.wide)

        CardButton {
            objectName: "tagEditButton"
            wide: root.wide
            glyph: "mode_edit_outline"
            glyphColor: Theme.colors.textSecondary
            onTapped: root.editTapped()
        }

        CardButton {
            objectName: "tagDeleteButton"
            wide: root.wide
            glyph: "delete_outline"
            glyphColor: Theme.colors.error
            onTapped: root.deleteTapped()
        }
    }

    // A round button over the card; its tap does not open the tag.
    component CardButton: Rectangle {
        id: button

        property string glyph
        property color glyphColor
        property bool wide: true

        signal tapped()

        width: TagsPageStyle.cardButtonIcon(button.wide) + 2 * TagsPageStyle.cardButtonPadding(button.wide)
        height: width
        radius: width / 2
        color: Theme.withAlpha(Theme.colors.surfaceElevated, 0.8)

        IconGlyph {
            anchors.centerIn: parent
            name: button.glyph
            size: TagsPageStyle.cardButtonIcon(button.wide)
            color: button.glyphColor
        }

        MouseArea {
            anchors.fill: parent
            onClicked: button.tapped()
        }
    }
}
