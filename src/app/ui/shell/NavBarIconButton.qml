import QtQuick
import Orvane

// A section entry: the bouncing glyph in the selected colour or the inactive
// one; a tap raises the trigger for 50 ms and reports at once.
Item {
    id: root

    property var item: ({})
    property bool isSelected: false
    property real iconSize: 26
    property color selectedColor: Theme.colors.accent
    property bool trigger: false

    signal tapped()

    implicitWidth: 54
    implicitHeight: 54

    AnimatedNavIcon {
        anchors.centerIn: parent
        glyph: root.item.glyph ?? ""
        fontFamily: root.item.fontFamily ?? Theme.iconFont
        weight: root.item.weight ?? 0
        size: root.iconSize
        trigger: root.trigger
        color: root.isSelected ? root.selectedColor : Theme.colors.iconInactive
    }

    Timer {
        id: release

        interval: 50
        onTriggered: root.trigger = false
    }

    TapHandler {
        onTapped: {
            if (!root.trigger) {
                root.trigger = true;
                release.restart();
            }
            root.tapped();
        }
    }
}
