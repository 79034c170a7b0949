import QtQuick
import Orvane

// A list or grid entry that fades in and slides up into place after
// index × 30 ms (see Transitions.listItemOpacity / listItemOffset).
Item {
    id: root

    default property alias content: holder.data
    property int index: 0
    property real elapsedMs

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        objectName: "listItemContent"
        width: root.width
        height: root.height
        y: root.height * Transitions.listItemOffset(root.elapsedMs, root.index)
        opacity: Transitions.listItemOpacity(root.elapsedMs, root.index)
    }

    NumberAnimation on elapsedMs {
        from: 0
        to: root.index * Transitions.listItemDelayStepMs + Transitions.listItemMs
        duration: root.index * Transitions.listItemDelayStepMs + Transitions.listItemMs
    }
}
