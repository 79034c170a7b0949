import QtQuick
import Orvane

// The desktop bottom layout's section bar: 50 by 54 entries without labels.
NavBarContainer {
    id: root

    property int currentIndex: 0
    property var items: []
    property color selectedColor: Theme.colors.accent
    // Carried for the settings' flag; the bar is laid out the same either way.
    property bool fullWidth: false

    signal tapped(int index)

    objectName: "desktopBottomNavBar"
    borderRadius: 28
    horizontalPadding: 6
    implicitHeight: 54

    // Always the three sections.
    Row {
        Item {
            width: 58
            height: 54

            NavBarIconButton {
                objectName: "desktopBottomNavItem0"
                x: 4
                item: root.items[0] ?? ({})
                isSelected: root.currentIndex === 0
                iconSize: 26
                selectedColor: root.selectedColor
                width: 50
                height: 54
                onTapped: root.tapped(0)
            }
        }
        Item {
            width: 58
            height: 54

            NavBarIconButton {
                objectName: "desktopBottomNavItem1"
                x: 4
                item: root.items[1] ?? ({})
                isSelected: root.currentIndex === 1
                iconSize: 26
                selectedColor: root.selectedColor
                width: 50
                height: 54
                onTapped: root.tapped(1)
            }
        }
        Item {
            width: 58
            height: 54

            NavBarIconButton {
                objectName: "desktopBottomNavItem2"
                x: 4
                item: root.items[2] ?? ({})
                isSelected: root.currentIndex === 2
                iconSize: 26
                selectedColor: root.selectedColor
                width: 50
                height: 54
                onTapped: root.tapped(2)
            }
        }
    }
}
