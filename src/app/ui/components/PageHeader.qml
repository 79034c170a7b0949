import QtQuick
import Orvane

// The top row of a pushed page: a back control and the page's title. The
// back control asks the page's entry to close (its back guard may keep it),
// whoever pushed it (the router hears of it through the navigator); the
// first page of the stack has none.
Item {
    id: root

    // The entry of the page this header sits on.
    property PageEntry entry: null
    readonly property bool canGoBack: root.entry !== null && root.entry.pagesBelow > 0
    property string title

    objectName: "pageHeader"
    implicitHeight: 56

    Rectangle {
        id: backButton

        objectName: "backButton"
        visible: root.canGoBack
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 20
        color: backTap.pressed ? Theme.colors.surfaceVariant : "transparent"

        Accessible.role: Accessible.Button
        Accessible.name: "Назад"

        IconGlyph {
            anchors.centerIn: parent
            name: "arrow_back"
            color: Theme.colors.textPrimary
        }

        TapHandler {
            id: backTap

            onTapped: {
                if (root.canGoBack)
                    root.entry.requestBack()
            }
        }
    }

    Text {
        anchors.left: backButton.right
        anchors.leftMargin: root.canGoBack ? 8 : -32
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: Theme.colors.textPrimary
    }
}
