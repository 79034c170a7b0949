import QtQuick
import Orvane

// A list or grid entry that fades in and slides up into place after
// index × 30 ms (see Transitions.listItemOpacity / listItemOffset). An
// entry made with animate false (one made by a later scroll) shows at once;
// the choice is read when the entry is made.
Item {
    id: root

    default property alias content: holder.data
    property int index: 0
    property bool animate: true
    readonly property real endMs: root.index * Transitions.listItemDelayStepMs + Transitions.listItemMs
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

    Component.onCompleted: {
        if (root.animate)
            entrance.start()
        else
            root.elapsedMs = root.endMs
    }

    NumberAnimation {
        id: entrance
        target: root
        property: "elapsedMs"
        from: 0
        to: root.endMs
        duration: root.endMs
    }
}
