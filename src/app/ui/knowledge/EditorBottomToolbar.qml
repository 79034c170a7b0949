pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The narrow editor's floating bar: four formatting buttons, a divider and
// the commands sheet's button, spread evenly in a glass pill.
NavBarContainer {
    id: root

    signal action(int action)

    objectName: "editorBottomToolbar"
    borderRadius: 32
    height: 65

    Row {
        id: buttons

        x: 12
        width: root.width - 24
        height: 65
        spacing: (buttons.width - 5 * 48 - 9) / 5

        Repeater {
            model: EditorToolbar.mobileButtons

            delegate: Item {
                id: slot

                required property var modelData
                required property int index

                width: slot.modelData.separator ? 9 : 48
                height: 65

                Rectangle {
                    visible: slot.modelData.separator
                    anchors.centerIn: parent
                    width: 1
                    height: 40
                    color: Theme.colors.glassBorder
                }

                EditorToolbarButton {
                    objectName: "editorToolbarButton" + slot.index
                    visible: !slot.modelData.separator
                    anchors.fill: parent
                    glyph: slot.modelData.glyph ?? ""
                    action: slot.modelData.action ?? -1
                    iconSize: 24
                    onTriggered: a => root.action(a)
                }
            }
        }
    }
}
