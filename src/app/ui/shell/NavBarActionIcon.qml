import QtQuick
import Orvane

// An action entry (add, search, settings): a glyph at stroke weight 700 in
// the inactive colour; the whole box takes taps.
Item {
    id: root

    property string glyph
    property real iconSize: 26

    signal tapped()

    implicitWidth: 54
    implicitHeight: 54

    IconGlyph {
        anchors.centerIn: parent
        name: root.glyph
        size: root.iconSize
        font.weight: Font.Bold
        color: Theme.colors.iconInactive
    }

    TapHandler {
        onTapped: root.tapped()
    }
}
