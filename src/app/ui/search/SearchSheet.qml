import QtQuick
import Orvane

// The narrow form of the search: a bottom sheet as high as its content
// allows, with a drag handle, the query field, the results and a gap at the
// bottom. Dragging the handle down closes it.
Item {
    id: root

    property OverlayEntry entry
    property SearchOverlayController controller
    // Only a virtual keyboard takes room from the window.
    readonly property real keyboardInset: root.controller.keyboardInset
    readonly property real handleArea: 12 + 4 + 8
    readonly property real bottomGap: 8
    readonly property real maxHeight: root.controller.sheetMaxHeight(root.Window.height, root.keyboardInset)

    objectName: "searchSheet"
    implicitHeight: Math.min(root.handleArea + field.height + results.naturalHeight + root.bottomGap, root.maxHeight)
        + root.keyboardInset

    Item {
        id: handleZone
        width: parent.width
        height: root.handleArea

        Rectangle {
            objectName: "dragHandle"
            y: 12
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 4
            radius: 2
            color: Theme.colors.border
        }

        MouseArea {
            property real startY: 0

            anchors.fill: parent
            onPressed: (mouse) => startY = mouse.y
            onReleased: (mouse) => {
                if (mouse.y - startY > 40 && root.entry)
                    root.entry.close()
            }
        }
    }

    SearchField {
        id: field
        anchors.top: handleZone.bottom
        width: parent.width
        controller: root.controller
    }

    SearchResultsList {
        id: results
        anchors.top: field.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.bottomGap + root.keyboardInset
        width: parent.width
        controller: root.controller
    }

    // The field takes the focus once the sheet has been drawn.
    Timer {
        interval: 0
        running: true
        onTriggered: field.focusField()
    }
}
