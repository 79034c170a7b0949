import QtQuick
import Orvane

// The sync settings page ("/sync-settings"): the account with its sign-out,
// the switch, the last synchronisation, the upload and the download, the
// state of the live link and a few words on how synchronisation works. The
// rules live in the controller; the status rows follow the services.
Rectangle {
    id: root

    // Set by the page stack when the page was pushed.
    property PageEntry entry: null
    readonly property alias controller: page

    objectName: "syncSettingsPage"
    color: Theme.theme.scaffoldBackground

    SyncSettingsPageController {
        id: page
        context: AppContext
    }

    // Presses on the page's blank parts stay on the page.
    MouseArea {
        anchors.fill: parent
    }

    PageHeader {
        id: header

        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
        entry: root.entry
        title: "Синхронизация"
    }

    Flickable {
        id: scroller

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: list.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: list

            objectName: "syncSettingsList"
            width: Math.min(scroller.width, 720)
            x: (scroller.width - width) / 2

            // The account, when signed in and its profile is known.
            SyncSettingsRow {
                id: profileRow

                objectName: "syncProfileRow"
                width: parent.width
                visible: page.hasProfile
                title: page.profileName
                subtitle: page.profileEmail
                implicitHeight: 76
                leading: Rectangle {
                    objectName: "syncAvatar"
                    anchors.fill: parent
                    radius: 20
                    color: Theme.colors.accent

                    Text {
                        objectName: "syncAvatarInitial"
                        anchors.centerIn: parent
                        visible: !page.avatar.ready
                        textFormat: Text.PlainText
                        text: page.profileInitial
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: "white"
                    }

                    AvatarImage {
                        objectName: "syncAvatarImage"
                        anchors.fill: parent
                        visible: page.avatar.ready
                        loader: page.avatar
                    }
                }

                Rectangle {
                    objectName: "syncSignOut"
                    width: signOutLabel.implicitWidth + 24
                    height: 36
                    radius: 18
                    color: signOutTap.pressed ? Theme.colors.surfaceVariant : "transparent"

                    Text {
                        id: signOutLabel

                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: "Выйти"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Theme.colors.accent
                    }

                    MouseArea {
                        id: signOutTap

                        anchors.fill: parent
                        onClicked: page.logout()
                    }
                }

            }

            Rectangle {
                width: parent.width
                height: 1
                visible: profileRow.visible
                color: Theme.colors.border
            }

            SyncSettingsRow {
                objectName: "syncSwitchRow"
                width: parent.width
                icon: "sync"
                title: "Синхронизация"
                subtitle: page.signedIn ? "Автоматическая синхронизация данных" : "Требуется вход в аккаунт"
                tappable: page.signedIn
                onTapped: page.toggleSync(!page.syncEnabled)

                SyncSwitch {
                    objectName: "syncSwitch"
                    checked: page.syncEnabled
                    enabled: page.signedIn
                    onToggled: wanted => page.toggleSync(wanted)
                }
            }

            SyncSettingsRow {
                objectName: "syncLastRow"
                width: parent.width
                visible: page.lastSyncText.length > 0
                icon: "access_time"
                title: "Последняя синхронизация"
                subtitle: page.lastSyncText
            }

            SyncSettingsRow {
                objectName: "syncPushRow"
                width: parent.width
                visible: page.syncEnabled
                enabled: !page.syncing
                icon: "cloud_upload"
                title: "Отправить на сервер"
                subtitle: "Загрузить локальные данные на сервер"
                tappable: true
                onTapped: page.pushToServer()

                Item {
                    width: 24
                    height: 24

                    AuthSpinner {
                        objectName: "syncPushProgress"
                        anchors.fill: parent
                        visible: page.syncing
                        color: Theme.colors.accent
                    }

                    IconGlyph {
                        anchors.fill: parent
                        visible: !page.syncing
                        name: "chevron_right"
                        color: Theme.colors.textTertiary
                    }
                }
            }

            SyncSettingsRow {
                objectName: "syncPullRow"
                width: parent.width
                visible: page.syncEnabled
                enabled: !page.syncing
                icon: "cloud_download"
                title: "Скачать с сервера"
                subtitle: "Получить последние данные с сервера"
                tappable: true
                onTapped: page.pullFromServer()

                IconGlyph {
                    visible: !page.syncing
                    name: "chevron_right"
                    color: Theme.colors.textTertiary
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.colors.border
            }

            SyncSettingsRow {
                objectName: "syncConnectionRow"
                width: parent.width
                icon: page.connected ? "cloud_done" : "cloud_off"
                iconColor: page.connected ? Theme.colors.success : Theme.colors.textTertiary
                title: "Статус подключения"
                subtitle: page.connected ? "Подключено" : "Не подключено"
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.colors.border
            }

            Item {
                width: parent.width
                height: about.implicitHeight + 32

                Column {
                    id: about

                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12

                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: "О синхронизации"
                        font.pixelSize: Theme.theme.titleMedium.size
                        font.family: Theme.theme.titleMedium.font.family
                        font.weight: Font.Bold
                        color: Theme.colors.textPrimary
                    }

                    Text {
                        objectName: "syncAbout"
                        width: parent.width
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        text: "• Данные хранятся локально на устройстве\n"
                              + "• При включенной синхронизации данные автоматически отправляются на сервер\n"
                              + "• Вы можете получить доступ к данным с любого устройства\n"
                              + "• Конфликты разрешаются вручную"
                        font: Theme.theme.bodySmall.font
                        lineHeight: 1.3
                        color: Theme.withAlpha(Theme.theme.colorScheme.onSurface, 0.7)
                    }
                }
            }
        }
    }
}
