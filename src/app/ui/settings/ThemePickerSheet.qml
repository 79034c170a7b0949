pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// "Тема": the four modes; the one current when the sheet opened is checked.
// A choice is handed to the page and closes the sheet.
SettingsSheetFrame {
    id: root

    property OverlayEntry entry
    property SettingsPageController controller
    property int selectedIndex: 0

    objectName: "themeSheet"
    title: "Тема"

    Item { width: 1; height: 12 }

    Repeater {
        model: root.controller ? root.controller.themeLabels.length : 0

        delegate: Column {
            id: option
            required property int index
            width: root.contentWidth

            SettingsSheetOption {
                objectName: "themeOption" + option.index
                icon: root.controller.themeIcons[option.index]
                label: root.controller.themeLabels[option.index]
                selected: option.index === root.selectedIndex
                onTapped: {
                    root.controller.chooseTheme(option.index)
                    if (root.entry)
                        root.entry.close(option.index)
                }
            }
            Item { width: 1; height: 8 }
        }
    }
}
