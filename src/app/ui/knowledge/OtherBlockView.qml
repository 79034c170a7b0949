import QtQuick
import Orvane

// The view of a block that is not text: a divider, or a titled card for the
// kinds whose own views come later. A column container has its own view
// (ColumnsBlockView) and takes no space here.
Item {
    id: root

    property string kind

    readonly property var kindTitles: ({
        "callout": "Выноска",
        "code": "Код",
        "table": "Таблица",
        "gallery": "Галерея",
        "kanban": "Kanban"
    })
    readonly property bool isCard: root.kind in root.kindTitles

    height: root.kind === "divider" ? 17 : (root.isCard ? 40 : 0)

    Rectangle {
        visible: root.kind === "divider"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: Theme.colors.border
    }

    Rectangle {
        visible: root.isCard
        width: parent.width
        height: 40
        radius: 8
        color: Theme.colors.surfaceVariant

        Text {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.kindTitles[root.kind] || ""
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: Theme.colors.textSecondary
        }
    }
}
