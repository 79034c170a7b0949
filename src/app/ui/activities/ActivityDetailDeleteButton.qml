import QtQuick
import Orvane

// The last row of the page for an existing activity: a card on the elevated
// surface whose whole row, in the error colour, asks to delete the activity.
PremiumCard {
    id: root

    property bool compact: false
    property real textScale: 1

    objectName: "deleteButton"
    height: root.compact ? DetailStyle.rowHeightWide : DetailStyle.rowHeightNarrow
    color: Theme.colors.surfaceElevated
    tappable: true

    IconGlyph {
        id: deleteIcon
        x: DetailStyle.rowPadding
        anchors.verticalCenter: parent.verticalCenter
        name: "delete"
        size: DetailStyle.rowIconSize
        color: Theme.theme.colorScheme.error
    }

    Text {
        objectName: "deleteLabel"
        anchors.left: deleteIcon.right
        anchors.leftMargin: DetailStyle.rowGap
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: "Удалить активность"
        textFormat: Text.PlainText
        elide: Text.ElideRight
        // A narrow column takes the words a little smaller rather than cut.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 12 * root.textScale
        color: Theme.theme.colorScheme.error
        font.pixelSize: DetailStyle.fontSize * root.textScale
        font.weight: Font.Bold
    }

    IconGlyph {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 20
        color: Theme.theme.colorScheme.error
    }
}
