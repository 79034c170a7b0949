pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The tags section of the main page: a spinner while the tags load, the
// empty state that offers the first tag, or the title over the grid of
// cards. Pushed as a page, it also shows the round back button.
Item {
    id: root

    property real leftInset: 0
    // Set by the page stack when the page was pushed; none for a section.
    property PageEntry entry: null
    readonly property bool wide: ResponsiveUtils.isDesktopWidth(root.Window.width)
    readonly property alias pageState: pageState

    objectName: "tagsManagementPage"

    TagsManagementPageState {
        id: pageState
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.theme.scaffoldBackground
    }

    Item {
        id: content

        anchors.fill: parent
        anchors.leftMargin: root.wide ? root.leftInset : 0

        AuthSpinner {
            objectName: "tagsSpinner"
            anchors.centerIn: parent
            visible: pageState.loading
            color: Theme.colors.accent
        }

        Column {
            objectName: "tagsEmptyState"
            anchors.centerIn: parent
            visible: !pageState.loading && pageState.empty
            width: Math.min(parent.width - 40, 360)

            IconGlyph {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "label"
                size: 56
                color: Theme.colors.textTertiary
            }
            Item { width: 1; height: 16 }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Нет тегов"
                textFormat: Text.PlainText
                color: Theme.colors.textSecondary
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Item { width: 1; height: 8 }
            Text {
                width: parent.width
                text: "Создайте первый тег для категоризации\nактивностей и записей"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.colors.textTertiary
                font.pixelSize: 14
            }
            Item { width: 1; height: 24 }
            Rectangle {
                objectName: "tagsCreateFirst"
                anchors.horizontalCenter: parent.horizontalCenter
                width: createRow.implicitWidth + 48
                height: 44
                radius: 22
                color: createArea.pressed ? Qt.darker(Theme.colors.accent, 1.15) : Theme.colors.accent

                Row {
                    id: createRow

                    anchors.centerIn: parent
                    spacing: 8

                    IconGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "add"
                        size: 18
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Создать тег"
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }

                MouseArea {
                    id: createArea

                    anchors.fill: parent
                    onClicked: pageState.create()
                }
            }
        }

        Item {
            objectName: "tagsGridArea"
            anchors.fill: parent
            visible: !pageState.loading && !pageState.empty

            Text {
                id: title

                objectName: "tagsTitle"
                x: TagsPageStyle.titleInset + (back.shown ? TagsPageStyle.backSize + TagsPageStyle.backGap : 0)
                y: TagsPageStyle.titleTop
                width: parent.width - x - TagsPageStyle.titleInset
                text: "Теги"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.colors.textPrimary
                font.pixelSize: TagsPageStyle.titleSize
                font.weight: Font.Bold
            }

            GridView {
                id: grid

                readonly property int columns: TagsPageStyle.columns(root.Window.width)
                readonly property real spacing: TagsPageStyle.spacing(root.wide)
                readonly property real inset: TagsPageStyle.sideInset(root.wide)

                objectName: "tagsGrid"
                anchors.top: title.bottom
                anchors.topMargin: TagsPageStyle.titleBottom
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: grid.inset
                // The cells carry the spacing on their right and bottom.
                anchors.rightMargin: grid.inset - grid.spacing
                cellWidth: grid.width / grid.columns
                cellHeight: (grid.cellWidth - grid.spacing) / TagsPageStyle.cellRatio(root.wide) + grid.spacing
                bottomMargin: TagsPageStyle.gridBottom + TagsPageStyle.navBarClearance
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: pageState.tags

                delegate: Item {
                    id: cell

                    required property int index
                    required property string name
                    required property color tagColor

                    width: grid.cellWidth
                    height: grid.cellHeight

                    TagGridCard {
                        objectName: "tagCard" + cell.index
                        width: grid.cellWidth - grid.spacing
                        height: grid.cellHeight - grid.spacing
                        wide: root.wide
                        name: cell.name
                        tagColor: cell.tagColor
                        onTapped: pageState.open(cell.index)
                        onEditTapped: pageState.edit(cell.index)
                        onDeleteTapped: pageState.confirmDelete(cell.index)
                    }
                }
            }

            TagsBackButton {
                id: back

                x: TagsPageStyle.titleInset
                y: TagsPageStyle.titleTop
                entry: root.entry
            }
        }
    }
}
