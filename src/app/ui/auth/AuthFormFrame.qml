import QtQuick
import Orvane

// The frame of the sign-in and registration forms: the form centred on the
// page, at most 400 wide, scrolling when it is taller than the page. Every
// element of the form stretches to the column's width.
Item {
    id: root

    default property alias content: column.data
    readonly property real maxWidth: 400
    readonly property real margin: 24

    Flickable {
        id: flick
        objectName: "authFormScroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 2 * root.margin)

        Column {
            id: column
            objectName: "authFormColumn"
            width: Math.min(flick.width - 2 * root.margin, root.maxWidth)
            x: (flick.width - width) / 2
            y: Math.max(root.margin, (flick.height - implicitHeight) / 2)
        }

        SmoothScrolling {
            flickable: flick
        }
    }
}
