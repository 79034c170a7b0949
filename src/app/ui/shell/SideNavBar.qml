import QtQuick
import Orvane

// The full-height left bar of the desktop left layout: the sections at the
// top; settings, add and search at the bottom.
NavBarContainer {
    id: root

    property int currentIndex: 0
    property var items: []
    property color selectedColor: Theme.colors.accent
    property bool isWide: false
    readonly property real sidePadding: root.isWide ? 12 : 0

    signal tapped(int index)
    signal settingsTapped()
    signal addTapped()
    signal searchTapped()

    objectName: "sideNavBar"
    borderRadius: 28
    width: root.isWide ? 155 : 54

    Column {
        y: 4
        width: root.width

        SideNavEntry {
            objectName: "sideNavItem0"
            x: root.sidePadding
            width: root.width - 2 * root.sidePadding
            height: root.isWide ? 42 : 54
            item: root.items[0] ?? ({})
            isWide: root.isWide
            isSelected: root.currentIndex === 0
            selectedColor: root.selectedColor
            onTapped: root.tapped(0)
        }
        SideNavEntry {
            objectName: "sideNavItem1"
            x: root.sidePadding
            width: root.width - 2 * root.sidePadding
            height: root.isWide ? 42 : 54
            item: root.items[1] ?? ({})
            isWide: root.isWide
            isSelected: root.currentIndex === 1
            selectedColor: root.selectedColor
            onTapped: root.tapped(1)
        }
        SideNavEntry {
            objectName: "sideNavItem2"
            x: root.sidePadding
            width: root.width - 2 * root.sidePadding
            height: root.isWide ? 42 : 54
            item: root.items[2] ?? ({})
            isWide: root.isWide
            isSelected: root.currentIndex === 2
            selectedColor: root.selectedColor
            onTapped: root.tapped(2)
        }
    }

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: root.width
        spacing: 4

        SideNavEntry {
            objectName: "sideNavSettings"
            x: root.sidePadding
            width: root.width - 2 * root.sidePadding
            height: root.isWide ? 42 : 54
            isWide: root.isWide
            isAction: true
            item: ({ glyph: "settings", label: "Настройки" })
            onTapped: root.settingsTapped()
        }
        NavBarDivider {
            anchors.horizontalCenter: parent.horizontalCenter
            vertical: false
            length: 24
        }
        SideNavEntry {
            objectName: "sideNavAdd"
            x: root.sidePadding
            width: root.width - 2 * root.sidePadding
            height: root.isWide ? 42 : 54
            isWide: root.isWide
            isAction: true
            item: ({ glyph: "add", label: "Добавить" })
            onTapped: root.addTapped()
        }
        SideNavEntry {
            objectName: "sideNavSearch"
            x: root.sidePadding
            width: root.width - 2 * root.sidePadding
            height: root.isWide ? 42 : 54
            isWide: root.isWide
            isAction: true
            item: ({ glyph: "search", label: "Поиск" })
            onTapped: root.searchTapped()
        }
    }
}
