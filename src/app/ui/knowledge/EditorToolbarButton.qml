import QtQuick
import Orvane

// One button of the editor's toolbars: the whole area takes the tap, the
// icon bounces on each press and the action is reported at once.
Item {
    id: root

    property string glyph
    property int action: -1
    property real iconSize: 24
    property string tooltip
    readonly property bool hovered: hover.hovered

    signal triggered(int action)

    Accessible.role: Accessible.Button
    Accessible.name: root.tooltip

    ToolbarButtonPress {
        id: press

        onTapped: root.triggered(root.action)
    }

    AnimatedNavIcon {
        anchors.centerIn: parent
        glyph: root.glyph
        size: root.iconSize
        trigger: press.pressed
        color: Theme.colors.iconInactive
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        onTapped: press.tap()
    }
}
