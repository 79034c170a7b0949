import QtQuick
import Orvane

// The details panel as a page of its own (narrow windows), with "Готово"
// over its cards. The page's entry closing, by any road, applies.
Rectangle {
    id: root

    property KnowledgeDetailsPanel panel
    property PageEntry entry: null
    // The height the cards need, for the dialog's frame.
    readonly property real preferredHeight: details.contentHeight

    objectName: "knowledgeDetailsPage"
    color: Theme.theme.scaffoldBackground

    KnowledgeDetailsContent {
        id: details

        anchors.fill: parent
        panel: root.panel
    }

    InstantPressedFeedback {
        objectName: "detailsDoneButton"
        x: 20
        y: 10
        width: doneText.implicitWidth + 36
        height: 44
        radius: 22
        onTapped: root.panel.close()

        Rectangle {
            anchors.fill: parent
            radius: 22
            color: Theme.colors.glassBackground
            border.width: 1
            border.color: Theme.colors.glassBorder
        }

        Text {
            id: doneText

            anchors.centerIn: parent
            text: "Готово"
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.Bold
            color: Theme.isDark ? "white" : "black"
        }
    }
}
