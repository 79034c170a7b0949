import QtQuick
import Orvane

// The details panel in a dialog frame (wide windows): 560 wide (less in a
// window narrowed while it is open, with a margin on each side), at most
// 65 % of the window's height, over a blur of what lies behind.
Item {
    id: root

    property KnowledgeDetailsPanel panel
    property OverlayEntry entry

    objectName: "knowledgeDetailsDialog"
    width: ResponsiveUtils.dialogWidth(560, root.Window.width)
    height: Math.min(root.Window.height * 0.65, page.preferredHeight + 2)

    SoftShadow {
        y: 20
        width: root.width
        height: root.height
        radius: 20
        blur: 40
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.colors.surfaceElevated
        border.width: 1
        border.color: Theme.colors.border
        clip: true

        KnowledgeDetailsPage {
            id: page

            anchors.fill: parent
            anchors.margins: 1
            color: "transparent"
            panel: root.panel
        }
    }
}
