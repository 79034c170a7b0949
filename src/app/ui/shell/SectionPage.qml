import QtQuick
import Orvane

// A section or route whose page is not built yet: its name, centred. Pushed
// as a page, it has a header with a back control.
Item {
    id: root

    property string title
    property real leftInset: 0
    // Set by the page stack when the page was pushed; none for a section.
    property PageEntry entry: null

    objectName: "sectionPage"

    PageHeader {
        visible: root.entry !== null
        anchors.left: parent.left
        anchors.right: parent.right
        entry: root.entry
    }

    Text {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: root.leftInset / 2
        text: root.title
        textFormat: Text.PlainText
        font.pixelSize: 22
        font.weight: Font.DemiBold
        color: Theme.colors.textPrimary
    }
}
