import QtQuick
import Orvane

// The card of an activity in progress with its moving border (candy-cane
// stripes or a single arc). Inactive, it is the card alone.
Item {
    id: root

    default property alias content: holder.data
    property real borderRadius: 12
    property bool isActive: false
    // InProgressAnimationStyle by index: 0 candy cane, 1 single arc.
    property int style: AnimatedBorderPainter.CandyCane

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }

    AnimatedBorderPainter {
        objectName: "borderPainter"
        anchors.fill: parent
        anchors.margins: -margin
        active: root.isActive
        style: root.style
        borderRadius: root.borderRadius
        visible: root.isActive
    }
}
