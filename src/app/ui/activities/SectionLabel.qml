import QtQuick
import Orvane

// A group's caption in small capitals, with an optional text button at the
// far end.
Item {
    id: root

    property string text
    property string buttonText
    property bool compact: false

    signal buttonTapped()

    implicitHeight: Math.max(caption.implicitHeight, button.visible ? button.implicitHeight : 0) + 8
    implicitWidth: caption.implicitWidth

    Text {
        id: caption
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        text: root.text.toUpperCase()
        textFormat: Text.PlainText
        color: Theme.colors.textTertiary
        font.pixelSize: root.compact ? 11 : DetailStyle.captionSize
        font.weight: Font.DemiBold
        font.letterSpacing: 0.6
    }

    InstantPressedFeedback {
        id: button
        objectName: "sectionButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.buttonText.length > 0
        width: buttonLabel.implicitWidth + 16
        height: buttonLabel.implicitHeight + 8
        radius: 8
        onTapped: root.buttonTapped()

        Text {
            id: buttonLabel
            anchors.centerIn: parent
            text: root.buttonText
            textFormat: Text.PlainText
            color: Theme.colors.activitiesAccent
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
}
