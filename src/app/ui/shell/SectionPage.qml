import QtQuick
import Orvane

// A section or route whose page is not built yet: its name, centred.
Item {
    id: root

    property string title
    property real leftInset: 0
    // What the route that opened the page carried; none for a section.
    property var extra: null

    objectName: "sectionPage"

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: root.leftInset / 2
        text: root.title
        font.pixelSize: 22
        font.weight: Font.DemiBold
        color: Theme.colors.textPrimary
    }
}
