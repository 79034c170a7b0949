import QtQuick
import Orvane

// The handle at the left of a row: its glyph shows while the pointer is over
// it; dragging it drags the row, a tap opens the block menu. Hidden, it keeps
// its width so that every row's content lines up.
Item {
    id: root

    property bool shown: true
    property bool dimmed: false
    property real topOffset: 2
    // A nested row shows the glyph while the pointer is anywhere over it.
    property bool rowHovered: false

    signal dragBegan(point scenePoint, point handleOffset)
    signal dragMoved(point scenePoint)
    signal dragFinished()
    signal deleteChosen()

    readonly property int glyphSize: 18

    objectName: "dragHandle"
    height: root.topOffset + root.glyphSize
    opacity: root.dimmed ? 0.35 : 1

    HoverHandler {
        id: hover

        enabled: root.shown
    }

    IconGlyph {
        id: glyph

        y: root.topOffset
        visible: root.shown
        name: "drag_indicator"
        size: root.glyphSize
        color: "grey"
        opacity: hover.hovered || root.rowHovered || drag.active ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: 150
            }
        }
    }

    DragHandler {
        id: drag

        enabled: root.shown
        target: null
        onActiveChanged: {
            if (drag.active) {
                const press = drag.centroid.pressPosition;
                root.dragBegan(root.mapToItem(null, press.x, press.y), press);
            } else {
                root.dragFinished();
            }
        }
        onCentroidChanged: {
            if (drag.active)
                root.dragMoved(root.mapToItem(null, drag.centroid.position.x, drag.centroid.position.y));
        }
    }

    TapHandler {
        enabled: root.shown
        onTapped: {
            const host = AppContext.overlayHost;
            if (host === null)
                return;
            const corner = root.mapToItem(null, 0, root.height);
            const entry = host.openMenu(corner, [{ value: "delete", text: "Удалить блок", iconName: "delete_outline", iconColorRole: "error" }]);
            entry.finished.connect(result => {
                if (result === "delete")
                    root.deleteChosen();
            });
        }
    }
}
