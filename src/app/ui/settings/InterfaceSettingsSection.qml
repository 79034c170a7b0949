import QtQuick
import Orvane

// "Интерфейс" (the editor toolbar, the running border and its style) and
// "Масштаб интерфейса" (the size slider).
Column {
    id: root

    required property SettingsPageController controller
    readonly property bool compact: SettingsRowMetrics.isCompactWidth(root.Window.width)

    objectName: "interfaceSection"
    spacing: root.compact ? 16 : 24

    SettingsSection {
        width: root.width
        caption: "Интерфейс"

        ToggleTile {
            objectName: "editorToolbarRow"
            icon: "construction"
            title: "Панель инструментов редактора"
            subtitle: root.controller.showEditorToolbar ? "Показывается в редакторе заметок" : "Скрыта"
            value: root.controller.showEditorToolbar
            onChanged: value => root.controller.setShowEditorToolbar(value)
        }

        ToggleTile {
            objectName: "animationRow"
            icon: "animation"
            title: "Анимация «В процессе»"
            subtitle: root.controller.showInProgressAnimation ? "Бегущая линия на активных задачах" : "Выключена"
            value: root.controller.showInProgressAnimation
            onChanged: value => root.controller.setShowInProgressAnimation(value)
        }

        SegmentedTile {
            objectName: "animationStyleRow"
            visible: root.controller.showInProgressAnimation
            icon: "style"
            title: "Стиль анимации"
            options: ["Леденец", "Дуга"]
            selectedIndex: root.controller.animationStyleIndex
            onSelected: index => root.controller.chooseAnimationStyle(index)
        }
    }

    SettingsSection {
        width: root.width
        caption: "Масштаб интерфейса"

        SliderTile {
            objectName: "scaleRow"
            icon: "zoom_in"
            title: "Размер элементов"
            valueLabel: root.controller.uiScaleLabel
            value: root.controller.uiScale
            minimum: 0.7
            maximum: 1.2
            divisions: 10
            onMoved: fraction => root.controller.moveScaleSlider(fraction)
        }
    }
}
