import QtQuick
import Orvane

// "Аккаунт": the sign-in row, or for a signed-in user the profile line and
// the synchronisation row. Names and e-mails from the server are plain text.
Column {
    id: root

    required property SettingsPageController controller
    readonly property bool compact: SettingsRowMetrics.isCompactWidth(root.Window.width)

    objectName: "accountSection"
    spacing: 12

    Text {
        x: 4
        text: "Аккаунт"
        textFormat: Text.PlainText
        color: Theme.colors.textSecondary
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }

    PremiumCard {
        width: root.width
        height: body.height

        Column {
            id: body
            width: parent.width

            SettingsTile {
                objectName: "signInRow"
                visible: !root.controller.showProfile
                icon: "login"
                title: "Войти"
                subtitle: "Синхронизация между устройствами"
                onTapped: root.controller.openLogin()
            }

            Item {
                objectName: "profileLine"
                visible: root.controller.showProfile
                width: parent.width
                height: Math.max(avatar.height, who.implicitHeight) + 2 * (root.compact ? 10 : 14)

                Rectangle {
                    id: avatar
                    x: root.compact ? 14 : 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 2 * (root.compact ? 18 : 22)
                    height: width
                    radius: width / 2
                    color: Theme.withAlpha(Theme.colors.accent, 0.15)

                    Text {
                        objectName: "avatarLetter"
                        anchors.centerIn: parent
                        text: root.controller.avatarLetter
                        textFormat: Text.PlainText
                        color: Theme.colors.accent
                        font.pixelSize: root.compact ? 16 : 18
                        font.weight: Font.Bold
                    }
                }

                Column {
                    id: who
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: root.compact ? 14 : 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        objectName: "profileName"
                        width: parent.width
                        text: root.controller.profileName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.colors.textPrimary
                        font.pixelSize: root.compact ? 14 : 15
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "profileEmail"
                        visible: root.controller.hasEmail
                        width: parent.width
                        text: root.controller.profileEmail
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.colors.textSecondary
                        font.pixelSize: root.compact ? 12 : 13
                    }
                }
            }

            Item {
                visible: root.controller.showProfile
                width: parent.width
                height: 1

                Rectangle {
                    x: 16
                    width: parent.width - 32
                    height: 1
                    color: Theme.withAlpha(Theme.colors.border, 0.5)
                }
            }

            SettingsTile {
                objectName: "syncRow"
                visible: root.controller.showProfile
                icon: "sync"
                title: "Синхронизация"
                subtitle: "Управление синхронизацией устройств"
                onTapped: root.controller.openSyncSettings()
            }
        }
    }
}
