import QtQuick
import Orvane

// "Общие": the language (which does nothing), the theme and the desktop panel.
SettingsSection {
    id: root

    required property SettingsPageController controller

    objectName: "generalSection"
    caption: "Общие"

    SettingsTile {
        objectName: "languageRow"
        icon: "language"
        title: "Язык"
        subtitle: "Русский"
    }

    SettingsTile {
        objectName: "themeRow"
        icon: "dark_mode"
        title: "Тема"
        subtitle: root.controller.themeLabel
        onTapped: root.controller.openThemeSheet()
    }

    SettingsTile {
        objectName: "panelRow"
        icon: "space_dashboard"
        title: "Панель (Desktop)"
        subtitle: root.controller.panelSubtitle
        onTapped: root.controller.openPanelSheet()
    }
}
