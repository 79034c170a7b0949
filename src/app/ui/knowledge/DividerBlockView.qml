import QtQuick
import Orvane

// A divider: a thin line across the row and a small ×, the same colours in
// every theme (a grey that shows on light and on dark pages). The × and a long press anywhere on the row remove it (not
// inside a column); other taps stop here.
BlockKindView {
    id: root

    objectName: "dividerView"
    height: 16 + 14 + 16

    TapHandler {
        objectName: "dividerPress"
        onLongPressed: root.close()
    }

    Rectangle {
        objectName: "dividerLine"
        y: root.height / 2
        width: closeButton.x - 8
        height: 1
        color: Qt.rgba(0.5, 0.5, 0.5, 0.35)
    }

    Item {
        id: closeButton

        objectName: "closeButton"
        x: root.width - width
        y: 16
        width: 14
        height: 14

        IconGlyph {
            anchors.centerIn: parent
            name: "close"
            size: 14
            color: Qt.rgba(0.5, 0.5, 0.5, 0.6)
        }

        TapHandler {
            onTapped: root.close()
        }
    }
}
