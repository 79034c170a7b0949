pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// "Панель (Desktop)": where the desktop navigation stands and, below, its
// left styles or its bottom widths. It follows the settings as stored and
// stays open after a choice.
SettingsSheetFrame {
    id: root

    property OverlayEntry entry
    property SettingsPageController controller
    readonly property bool ready: root.controller !== null && root.controller.loaded

    component Caption: Text {
        width: parent ? parent.width : 0
        textFormat: Text.PlainText
        color: Theme.theme.colorScheme.primary
        font.pixelSize: Theme.theme.titleSmall.font.pixelSize
        font.weight: Font.DemiBold
    }

    objectName: "panelSheet"
    title: "Панель (Desktop)"

    Column {
        visible: root.ready
        width: parent.width

        Item { width: 1; height: 16 }
        Caption {
            text: "Расположение"
        }
        Item { width: 1; height: 8 }
        SettingsSheetOption {
            objectName: "placementLeft"
            label: "Слева"
            selected: root.ready && root.controller.placementLeft
            onTapped: root.controller.setDesktopNavPlacement("left")
        }
        Item { width: 1; height: 8 }
        SettingsSheetOption {
            objectName: "placementBottom"
            label: "Снизу"
            selected: root.ready && !root.controller.placementLeft
            onTapped: root.controller.setDesktopNavPlacement("bottom")
        }
        Item { width: 1; height: 16 }

        Column {
            objectName: "leftStyles"
            visible: root.ready && root.controller.placementLeft
            width: parent.width

            Caption {
                text: "Вид слева"
            }
            Item { width: 1; height: 8 }
            Repeater {
                model: root.controller ? root.controller.leftStyleLabels.length : 0

                delegate: Column {
                    id: style
                    required property int index
                    width: root.contentWidth

                    SettingsSheetOption {
                        objectName: "leftStyle" + style.index
                        label: root.controller.leftStyleLabels[style.index]
                        selected: root.ready && root.controller.leftStyleIndex === style.index
                        onTapped: root.controller.chooseLeftStyle(style.index)
                    }
                    Item { width: 1; height: 8 }
                }
            }
        }

        Column {
            objectName: "bottomWidths"
            visible: root.ready && !root.controller.placementLeft
            width: parent.width

            Caption {
                text: "Ширина снизу"
            }
            Item { width: 1; height: 8 }
            SettingsSheetOption {
                objectName: "widthCompact"
                label: "Компактная"
                selected: root.ready && !root.controller.bottomNavFullWidth
                onTapped: root.controller.setDesktopBottomNavFullWidth(false)
            }
            Item { width: 1; height: 8 }
            SettingsSheetOption {
                objectName: "widthFull"
                label: "Полная ширина"
                selected: root.ready && root.controller.bottomNavFullWidth
                onTapped: root.controller.setDesktopBottomNavFullWidth(true)
            }
        }
    }
}
