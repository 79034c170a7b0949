import QtQuick
import Orvane

// "Отображение": where the activity is shown.
FormGroup {
    id: root

    required property ActivityDetailPageState form
    property color activeColor: Theme.colors.activitiesAccent
    property real textScale: 1

    caption: "Отображение"

    DisplayToggleRow {
        objectName: "timelineToggle"
        glyph: "view_timeline"
        label: "Таймлайн"
        value: root.form.showOnTimeline
        activeColor: root.activeColor
        textScale: root.textScale
        compact: root.compact
        onChanged: value => root.form.showOnTimeline = value
    }
    FormDivider {}
    DisplayToggleRow {
        objectName: "listToggle"
        glyph: "list"
        label: "Список"
        value: root.form.showInList
        activeColor: root.activeColor
        textScale: root.textScale
        compact: root.compact
        onChanged: value => root.form.showInList = value
    }
    FormDivider {}
    DisplayToggleRow {
        objectName: "categoriesToggle"
        glyph: "grid_view"
        label: "Категории"
        value: root.form.showInCategories
        activeColor: root.activeColor
        textScale: root.textScale
        compact: root.compact
        onChanged: value => root.form.showInCategories = value
    }
}
