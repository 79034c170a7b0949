import QtQuick
import Orvane

// The icon chooser: a handle, the title and a six-column grid of the offered
// icons. A tap marks the cell and closes the entry with the icon's name.
Item {
    id: root

    property OverlayEntry entry
    property string selectedName
    readonly property color primary: Theme.theme.colorScheme.primary

    implicitWidth: 560
    implicitHeight: root.Window.height * 0.7

    IconMenuSheet {
        id: sheet
        selectedName: root.selectedName
        onChosen: (name) => {
            if (root.entry)
                root.entry.close(name)
        }
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.topMargin: 12
        anchors.rightMargin: 16
        anchors.bottomMargin: 16

        Rectangle {
            id: handle
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 4
            radius: 2
            color: sheet.handleColor(Theme.isDark, Theme.colors)
        }

        Text {
            id: title
            textFormat: Text.PlainText
            y: handle.height + 12
            text: "Выбрать иконку"
            color: Theme.theme.titleLarge.color
            font.pixelSize: Theme.theme.titleLarge.size
            font.weight: Font.Bold
            font.letterSpacing: Theme.theme.titleLarge.letterSpacing
        }

        GridView {
            id: grid
            objectName: "iconGrid"
            anchors.top: title.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            cellWidth: width / sheet.columns
            cellHeight: cellWidth
            model: sheet

            delegate: Item {
                id: cell

                required property int index
                required property string name
                required property string glyph
                required property bool selected
                required property IconMenuSheet sheet
                readonly property color primary: Theme.theme.colorScheme.primary

                objectName: "iconCell_" + cell.name
                width: GridView.view.width / cell.sheet.columns
                height: cell.width

                InstantPressedFeedback {
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: 12
                    onTapped: cell.sheet.choose(cell.index)

                    Rectangle {
                        objectName: "cellFrame"
                        anchors.fill: parent
                        radius: 12
                        color: cell.sheet.cellBackground(cell.selected, Theme.isDark, Theme.colors, cell.primary)
                        border.width: cell.sheet.cellBorderWidth(cell.selected)
                        border.color: cell.sheet.cellBorder(cell.selected, Theme.isDark, Theme.colors, cell.primary)

                        IconGlyph {
                            objectName: "cellIcon"
                            anchors.centerIn: parent
                            name: cell.glyph
                            size: 24
                            color: cell.sheet.cellIconColor(cell.selected, Theme.isDark, cell.primary)
                        }
                    }
                }
            }
        }
    }
}
