import QtQuick

// The gap above a row (or after the last one): while a row is dragged and
// the zone would move it, a drop target whose bar shows under the pointer.
Item {
    id: root

    property int zone: 0
    property bool active: false

    signal dropped(int from, int zone)

    readonly property bool hovered: root.active && area.containsDrag

    objectName: "dropZone_" + root.zone
    height: root.hovered ? 15 : 7

    DropArea {
        id: area

        anchors.fill: parent
        enabled: root.active
        keys: ["orvane/block-row"]
        onDropped: drop => {
            drop.accept();
            root.dropped(drop.source.sourceIndex, root.zone);
        }
    }

    Rectangle {
        visible: root.hovered
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 2
        radius: 1
        color: "#3B82F6"
    }
}
