import QtQuick
import Orvane

// A row: the icon, the title over the subtitle, and the trailing element, a
// chevron unless one is given. The whole row takes taps.
InstantPressedFeedback {
    id: root

    property string icon
    property string title
    property string subtitle
    // The trailing element; none shows the chevron.
    property Component trailing: null
    // A switch as the trailing element: it shows switchOn and reports its
    // own taps; a tap elsewhere on the row is the row's.
    property bool hasSwitch: false
    property bool switchOn: false
    property string switchName

    signal switchToggled(bool value)
    readonly property bool compact: SettingsRowMetrics.isCompactWidth(root.Window.width)
    readonly property real inset: root.compact ? 14 : 16
    readonly property real verticalInset: root.compact ? 8 : 12

    objectName: "settingsTile"
    width: parent ? parent.width : 0
    height: Math.max(texts.implicitHeight, root.hasSwitch ? rowSwitch.height : trailer.height, glyph.height) + 2 * root.verticalInset
    radius: 22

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
        anchors.right: root.hasSwitch ? rowSwitch.left : trailer.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        title: root.title
        subtitle: root.subtitle
        compact: root.compact
    }

    // The switch is the row's own item, so it binds to the row directly.
    SettingsSwitch {
        id: rowSwitch
        visible: root.hasSwitch
        anchors.right: parent.right
        anchors.rightMargin: root.inset
        anchors.verticalCenter: parent.verticalCenter
        objectName: root.switchName
        checked: root.switchOn
        drawScale: root.compact ? 0.85 : 1
        onToggled: value => root.switchToggled(value)
    }

    Loader {
        id: trailer
        active: !root.hasSwitch
        anchors.right: parent.right
        anchors.rightMargin: root.inset
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.trailing !== null ? root.trailing : chevron
    }

    Component {
        id: chevron

        IconGlyph {
            objectName: "tileChevron"
            name: "chevron_right"
            size: 22
            color: Theme.colors.textTertiary
        }
    }
}
