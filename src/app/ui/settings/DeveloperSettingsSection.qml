import QtQuick
import Orvane

// "Навигация", "Разработчик", the reminder tools in developer mode, and
// "Данные". Developer mode is off whenever the section is made.
Column {
    id: root

    required property SettingsPageController controller
    readonly property alias developer: tools
    readonly property bool compact: SettingsRowMetrics.isCompactWidth(root.Window.width)

    objectName: "developerSection"
    spacing: 16

    Component {
        id: backupProgress

        AuthSpinner {
            objectName: "backupProgress"
            color: Theme.colors.accent
        }
    }

    DeveloperSectionController {
        id: tools
        context: root.controller.context
        pageClosed: root.controller.pageClosed
    }

    SettingsSection {
        width: root.width
        caption: "Навигация"

        ToggleTile {
            objectName: "navPinnedRow"
            icon: "push_pin"
            title: "Закреплять панель навигации"
            subtitle: root.controller.desktopNavPinned ? "Панель всегда видна" : "Панель скрывается автоматически"
            value: root.controller.desktopNavPinned
            onChanged: value => root.controller.setDesktopNavPinned(value)
        }
    }

    SettingsSection {
        width: root.width
        caption: "Разработчик"

        SettingsTile {
            objectName: "developerModeRow"
            icon: "developer_mode"
            title: "Режим разработчика"
            subtitle: tools.developerMode ? "Включен" : "Выключен"
            onTapped: tools.toggleDeveloperMode()
            hasSwitch: true
            switchName: "developerModeSwitch"
            switchOn: tools.developerMode
            onSwitchToggled: value => tools.developerMode = value
        }
    }

    SettingsSection {
        objectName: "notificationTools"
        visible: tools.developerMode
        width: root.width
        caption: "Уведомления"

        SettingsTile {
            objectName: "permissionsRow"
            icon: "notifications_active"
            title: "Проверить разрешения"
            subtitle: "Запросить доступ к уведомлениям"
            onTapped: tools.requestNotificationPermissions()
        }
        SettingsTile {
            objectName: "rescheduleRow"
            icon: "refresh"
            title: "Перепланировать уведомления"
            subtitle: "Обновить расписание для всех активностей"
            onTapped: tools.rescheduleAllNotifications()
        }
        SettingsTile {
            objectName: "immediateRow"
            icon: "notification_add"
            title: "Тест: немедленное уведомление"
            subtitle: "Показать уведомление сейчас"
            onTapped: tools.testImmediateNotification()
        }
        SettingsTile {
            objectName: "scheduledRow"
            icon: "schedule"
            title: "Тест: отложенное уведомление"
            subtitle: "Показать через 10 секунд"
            onTapped: tools.testScheduledNotification()
        }
        SettingsTile {
            objectName: "pendingRow"
            icon: "list"
            title: "Показать запланированные"
            subtitle: "Список всех уведомлений"
            onTapped: tools.showPendingNotifications()
        }
    }

    SettingsSection {
        width: root.width
        caption: "Данные"

        // While an export or import runs the row turns its progress arc
        // in place of the chevron and takes no taps.
        SettingsTile {
            objectName: "backupRow"
            icon: "backup"
            title: "Резервное копирование"
            subtitle: "Экспорт и импорт данных"
            interactive: !tools.backupRunning
            trailing: tools.backupRunning ? backupProgress : null
            onTapped: tools.showBackupSheet()
        }
        SettingsTile {
            objectName: "clearDataRow"
            icon: "delete_forever"
            title: "Очистить все данные"
            // What clearing removes; tags and settings stay.
            subtitle: "Удалить все активности и заметки"
            onTapped: tools.showClearDataDialog()
        }
    }
}
