import QtQuick
import Orvane

// The desktop form of the icon chooser: a 560 × 520 panel, narrower in a
// window narrowed below it while it is open, with a margin on each side.
Rectangle {
    id: root

    property OverlayEntry entry
    property string selectedName

    width: ResponsiveUtils.dialogWidth(560, root.Window.width)
    height: 520
    radius: 24
    color: Theme.theme.scaffoldBackground
    border.width: 1
    border.color: Theme.colors.border
    clip: true

    // A tap on the panel is not a tap on the barrier.
    MouseArea {
        anchors.fill: parent
    }

    IconMenuSheetView {
        anchors.fill: parent
        entry: root.entry
        selectedName: root.selectedName
    }
}
