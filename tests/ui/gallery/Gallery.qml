import QtQuick
import Orvane

// The shared components side by side, for a person to look at.
Rectangle {
    id: root

    property int themeMode: 0

    width: 1100
    height: 1000
    color: Theme.theme.scaffoldBackground
    Component.onCompleted: Theme.mode = root.themeMode

    Column {
        x: 24
        y: 24
        width: 500
        spacing: 16

        Text {
            text: "Общие элементы"
            color: Theme.theme.headlineMedium.color
            font.pixelSize: Theme.theme.headlineMedium.size
            font.weight: Font.DemiBold
        }

        PremiumCard {
            width: 500
            height: 64
            padding: 16
            tappable: true

            Text {
                text: "PremiumCard (по умолчанию)"
                color: Theme.colors.textPrimary
                font.pixelSize: 15
            }
        }

        PremiumCard {
            width: 500
            height: 64
            padding: 16
            color: Theme.colors.knowledgeAccent

            Text {
                text: "PremiumCard с цветом"
                color: "white"
                font.pixelSize: 15
            }
        }

        UniversalActivityCard {
            id: card1
            width: 500
            Component.onCompleted: card1.presenter.setActivityFromMap({
                title: "Утренняя пробежка",
                description: "5 км по парку, спокойный темп",
                type: 0, iconName: "directions_run", dueTime: "09:00", endTime: "10:30"
            })
        }

        UniversalActivityCard {
            id: card2
            objectName: "completedCard"
            width: 500
            Component.onCompleted: {
                card2.presenter.setActivityFromMap({ title: "Отчёт за квартал", type: 1, status: 2, iconName: "work", dueTime: "14:00" })
            }
        }

        AnimatedBorderCard {
            width: 500
            height: 58
            borderRadius: 12
            isActive: true
            style: AnimatedBorderPainter.CandyCane

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Theme.colors.surfaceVariant

                Text {
                    anchors.centerIn: parent
                    text: "В процессе: полосы"
                    color: Theme.colors.textPrimary
                }
            }
        }

        AnimatedBorderCard {
            width: 500
            height: 58
            borderRadius: 12
            isActive: true
            style: AnimatedBorderPainter.SingleArc

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Theme.colors.surfaceVariant

                Text {
                    anchors.centerIn: parent
                    text: "В процессе: дуга"
                    color: Theme.colors.textPrimary
                }
            }
        }

        Row {
            spacing: 8

            TagChip { name: "Работа"; tagColor: "#3B82F6" }
            TagChip { name: "Здоровье"; tagColor: "#10B981" }
            TagChip { name: "Чёрный"; tagColor: "#000000" }
            TagChip { name: "Идеи"; tagColor: "#F59E0B" }
        }

        Row {
            spacing: 12

            Repeater {
                model: ["check_circle", "favorite", "star", "work", "diversity_3", "error", "info", "undo"]

                delegate: IconGlyph {
                    required property string modelData
                    name: AppIcons.glyph(modelData) || modelData
                    size: 28
                    color: Theme.colors.textPrimary
                }
            }
        }

        // Inter at the weights the views use, and the section glyphs drawn
        // from Material Symbols beside one of Material Icons.
        Repeater {
            model: [[400, "Обычный 400: Активности и база знаний"], [500, "Средний 500: Активности и база знаний"],
                    [600, "Полужирный 600: Активности и база знаний"], [700, "Жирный 700: Активности и база знаний"]]

            delegate: Text {
                required property var modelData
                objectName: "weight" + modelData[0]
                text: modelData[1]
                color: Theme.colors.textPrimary
                font.pixelSize: 17
                font.weight: modelData[0]
            }
        }

        Row {
            spacing: 16

            Repeater {
                model: [["\ue855", "Material Symbols Outlined", 0], ["school", "Material Icons", 0],
                        ["\ue26b", "Material Symbols Outlined", 700]]

                delegate: Rectangle {
                    required property var modelData
                    width: 40
                    height: 40
                    radius: 8
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.colors.border

                    AnimatedNavIcon {
                        anchors.centerIn: parent
                        glyph: parent.modelData[0]
                        fontFamily: parent.modelData[1]
                        weight: parent.modelData[2]
                        color: Theme.colors.textPrimary
                    }
                }
            }
        }
    }

    IconMenuDialog {
        x: 540
        y: 24
        selectedName: "work"
    }

    Rectangle {
        x: 540
        y: 570
        width: 540
        height: 200
        radius: 16
        color: Theme.colors.surface
        clip: true

        UndoOverlay {
            objectName: "galleryUndo"
            anchors.fill: parent
            message: "Утренняя пробежка"
            accentColor: Theme.colors.activitiesAccent
        }
    }

    OverlayLayer {
        id: overlays
        anchors.fill: parent
        Component.onCompleted: {
            overlays.openMenu(Qt.point(800, 790), [
                { value: 0, text: "Низкий", iconName: "flag" },
                { value: 1, text: "Средний", iconName: "flag" },
                { value: 2, text: "Высокий", iconName: "flag" }
            ])
            overlays.snackbars.show(SnackbarQueue.Success, "Сохранено")
        }
    }
}
