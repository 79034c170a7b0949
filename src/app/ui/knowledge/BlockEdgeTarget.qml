import QtQuick

// A drop target over one side of a row: a row dropped here goes beside the
// row in columns.
DropArea {
    id: root

    property bool leftSide: true

    signal droppedRow(int from)

    readonly property color tint: "#2196F3"

    width: 40
    keys: ["orvane/block-row"]
    onDropped: drop => {
        drop.accept();
        root.droppedRow(drop.source.sourceIndex);
    }

    Rectangle {
        anchors.fill: parent
        visible: root.containsDrag
        color: Qt.alpha(root.tint, 0.2)

        Rectangle {
            x: root.leftSide ? 0 : parent.width - 2
            width: 2
            height: parent.height
            color: root.tint
        }
    }
}
