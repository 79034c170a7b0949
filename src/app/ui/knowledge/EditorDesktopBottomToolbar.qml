pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The desktop editor's vertical bar at the left: headings, lists, inserts,
// callouts and the commands sheet, in a glass column that scrolls when the
// window is too low.
NavBarContainer {
    id: root

    // The height the bar may take at most.
    property real availableHeight: 600

    // The button under the pointer, whose tooltip shows beside the bar.
    property EditorToolbarButton hoveredButton: null

    signal action(int action)

    objectName: "editorDesktopToolbar"
    borderRadius: 20
    width: 55
    height: Math.min(column.implicitHeight + 16, root.availableHeight)

    Flickable {
        id: scroller

        x: 0
        y: 8
        width: root.width
        height: root.height - 16
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            x: 8
            y: 4
            width: scroller.width - 16
            bottomPadding: 4

            Repeater {
                model: EditorToolbar.desktopButtons

                delegate: Item {
                    id: slot

                    required property var modelData
                    required property int index

                    width: column.width
                    height: slot.modelData.separator ? (slot.modelData.last ? 25 : 17)
                                                     : slot.modelData.iconSize + 12 + 16

                    Rectangle {
                        visible: slot.modelData.separator
                        y: 8
                        width: parent.width
                        height: 1
                        color: Theme.colors.glassBorder
                    }

                    EditorToolbarButton {
                        id: toolButton

                        objectName: "editorDesktopButton" + slot.index
                        visible: !slot.modelData.separator
                        width: parent.width
                        height: slot.modelData.separator ? 0 : slot.modelData.iconSize + 12
                        glyph: slot.modelData.glyph ?? ""
                        action: slot.modelData.action ?? -1
                        iconSize: slot.modelData.iconSize ?? 22
                        tooltip: slot.modelData.tooltip ?? ""
                        onTriggered: a => root.action(a)
                        onHoveredChanged: {
                            if (toolButton.hovered)
                                root.hoveredButton = toolButton;
                            else if (root.hoveredButton === toolButton)
                                root.hoveredButton = null;
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: tipBox

        objectName: "editorToolbarTooltip"
        readonly property point at: root.hoveredButton !== null
            ? root.hoveredButton.mapToItem(root, 0, root.hoveredButton.height / 2) : Qt.point(0, 0)

        visible: root.hoveredButton !== null
        x: root.width + 8
        y: tipBox.at.y - tipBox.height / 2
        z: 10
        width: tip.implicitWidth + 16
        height: tip.implicitHeight + 8
        radius: 6
        color: Theme.isDark ? "#F2F2F2" : "#424242"

        Text {
            id: tip

            anchors.centerIn: parent
            text: root.hoveredButton !== null ? root.hoveredButton.tooltip : ""
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.isDark ? "black" : "white"
        }
    }
}
