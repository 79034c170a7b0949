import QtQuick
import Orvane

// The narrow layout's section bar: three 68 by 62 entries in a glass pill.
NavBarContainer {
    id: root

    property int currentIndex: 0
    property var items: []
    property color selectedColor: Theme.colors.accent

    signal tapped(int index)

    objectName: "floatingNavBar"
    borderRadius: 32
    horizontalPadding: 4
    implicitHeight: 62

    // Always the three sections.
    Row {
        NavBarIconButton {
            objectName: "floatingNavItem0"
            item: root.items[0] ?? ({})
            isSelected: root.currentIndex === 0
            iconSize: 32
            selectedColor: root.selectedColor
            width: 68
            height: 62
            onTapped: root.tapped(0)
        }
        NavBarIconButton {
            objectName: "floatingNavItem1"
            item: root.items[1] ?? ({})
            isSelected: root.currentIndex === 1
            iconSize: 32
            selectedColor: root.selectedColor
            width: 68
            height: 62
            onTapped: root.tapped(1)
        }
        NavBarIconButton {
            objectName: "floatingNavItem2"
            item: root.items[2] ?? ({})
            isSelected: root.currentIndex === 2
            iconSize: 32
            selectedColor: root.selectedColor
            width: 68
            height: 62
            onTapped: root.tapped(2)
        }
    }
}
