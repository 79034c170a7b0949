import QtQuick
import Orvane

// A navigation glyph that bounces (1.0 to 1.2 and back over 500 ms) when its
// trigger rises.
Text {
    id: root
    textFormat: Text.PlainText

    property string glyph
    property string fontFamily: Theme.iconFont
    property real size: 24
    property bool trigger: false
    property int weight: 0
    property real bounce: 1.0

    text: root.glyph
    color: Theme.colors.iconInactive
    font.family: root.fontFamily
    font.pixelSize: root.size
    font.weight: root.weight > 0 ? root.weight : Font.Normal
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: root.size
    height: root.size
    scale: root.bounce

    onTriggerChanged: {
        if (root.trigger)
            bounceAnimation.restart();
    }
    Component.onCompleted: {
        if (root.trigger)
            bounceAnimation.restart();
    }

    SequentialAnimation {
        id: bounceAnimation

        NumberAnimation {
            target: root
            property: "bounce"
            from: 1.0
            to: 1.2
            duration: 250
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: root
            property: "bounce"
            from: 1.2
            to: 1.0
            duration: 250
            easing.type: Easing.InOutCubic
        }
    }
}
