import QtQuick
import Orvane

// A row with a switch at its end; only the switch takes taps.
Item {
    id: root

    property string icon
    property string title
    property string subtitle
    property bool value: false
    readonly property bool compact: SettingsRowMetrics.isCompactWidth(root.Window.width)
    readonly property real inset: root.compact ? 14 : 16
    readonly property real verticalInset: root.compact ? 8 : 12

    signal changed(bool value)

    objectName: "toggleTile"
    width: parent ? parent.width : 0
    height: Math.max(texts.implicitHeight, toggle.height, glyph.height) + 2 * root.verticalInset

    IconGlyph {
        id: glyph
        x: root.inset
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon
        size: root.compact ? 18 : 20
        color: Theme.colors.accent
    }

    SettingsRowText {
        id: texts
        anchors.left: glyph.right
        anchors.leftMargin: root.compact ? 10 : 12
        anchors.right: toggle.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        title: root.title
        subtitle: root.subtitle
        compact: root.compact
    }

    SettingsSwitch {
        id: toggle
        anchors.right: parent.right
        anchors.rightMargin: root.inset
        anchors.verticalCenter: parent.verticalCenter
        checked: root.value
        drawScale: root.compact ? 0.85 : 1
        onToggled: value => root.changed(value)
    }
}
