import QtQuick
import Orvane

// One choice of a settings sheet: an optional icon, the label, and a check
// mark on the selected one.
InstantPressedFeedback {
    id: root

    property string icon
    property string label
    property bool selected: false

    width: parent ? parent.width : 0
    height: Math.max(labelText.implicitHeight, 24) + 24
    radius: 12

    Rectangle {
        anchors.fill: parent
        z: -1
        radius: 12
        color: Theme.colors.surfaceElevated
    }

    IconGlyph {
        id: glyph
        x: 16
        visible: root.icon.length > 0
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon
        size: 20
        color: Theme.colors.textPrimary
    }

    Text {
        id: labelText
        anchors.left: glyph.visible ? glyph.right : parent.left
        anchors.leftMargin: glyph.visible ? 12 : 16
        anchors.right: check.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.colors.textPrimary
        font.pixelSize: 15
        font.weight: Font.Medium
    }

    IconGlyph {
        id: check
        objectName: "optionCheck"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: root.selected
        name: "check"
        size: 22
        color: Theme.theme.colorScheme.primary
    }
}
