import QtQuick
import Orvane

// The conflict dialog: one conflict at a time, this device's version and
// the server's side by side in cards, and the choice between them. A tap
// outside does nothing; the walker decides when it closes.
Rectangle {
    id: root

    property OverlayEntry entry
    property ConflictWalker walker

    objectName: "conflictDialog"
    width: Math.min(480, (Window.width > 0 ? Window.width : 480) - 32)
    height: Math.min(body.implicitHeight + 48 + titleBlock.implicitHeight + actions.height + 32,
                     (Window.height > 0 ? Window.height : 800) - 48)
    radius: 24
    color: Theme.theme.scaffoldBackground
    border.width: 1
    border.color: Theme.colors.border

    // A tap on the panel is not a tap on the barrier.
    MouseArea {
        anchors.fill: parent
    }

    Column {
        id: titleBlock

        x: 24
        y: 24
        width: root.width - 48
        spacing: 8

        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: "Конфликт синхронизации"
            wrapMode: Text.WordWrap
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.colors.textPrimary
        }

        Text {
            objectName: "conflictCounter"
            width: parent.width
            textFormat: Text.PlainText
            text: root.walker ? root.walker.counterText : ""
            font: Theme.theme.bodySmall.font
            color: Theme.withAlpha(Theme.theme.colorScheme.onSurface, 0.7)
        }
    }

    Flickable {
        id: scroller

        anchors.top: titleBlock.bottom
        anchors.topMargin: 16
        anchors.bottom: actions.top
        anchors.bottomMargin: 16
        x: 24
        width: root.width - 48
        contentWidth: width
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body

            width: scroller.width

            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: "Данные изменились на другом устройстве. Выберите какую версию сохранить:"
                wrapMode: Text.Wrap
                font: Theme.theme.bodyMedium.font
                color: Theme.colors.textPrimary
            }

            Item { width: 1; height: 24 }

            ConflictInfoRow {
                objectName: "conflictKind"
                width: parent.width
                caption: "Тип:"
                value: root.walker ? root.walker.kindLabel : ""
            }

            Item { width: 1; height: 8 }

            ConflictInfoRow {
                objectName: "conflictReason"
                width: parent.width
                caption: "Причина:"
                value: root.walker ? root.walker.reasonLabel : ""
            }

            Item { width: 1; height: 24 }

            ConflictVersionCard {
                objectName: "conflictLocalCard"
                width: parent.width
                tint: Theme.colors.knowledgeAccent
                icon: "phone_android"
                title: "Версия на этом устройстве"
                rows: root.walker ? root.walker.localRows : []
            }

            Item { width: 1; height: 16 }

            ConflictVersionCard {
                objectName: "conflictServerCard"
                width: parent.width
                tint: Theme.colors.success
                icon: "cloud"
                title: "Версия с сервера"
                rows: root.walker ? root.walker.serverRows : []
            }
        }
    }

    Flow {
        id: actions

        x: 24
        width: root.width - 48
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        layoutDirection: Qt.RightToLeft
        spacing: 8

        readonly property bool busy: root.walker !== null && root.walker.resolving

        ConflictButton {
            objectName: "conflictUseLocal"
            text: "Использовать это устройство"
            filled: true
            enabled: !actions.busy
            onClicked: root.walker.resolve(true)
        }

        ConflictButton {
            objectName: "conflictUseServer"
            text: "Использовать с сервера"
            tonal: true
            busy: actions.busy
            enabled: !actions.busy
            onClicked: root.walker.resolve(false)
        }

        ConflictButton {
            objectName: "conflictCancel"
            text: "Отмена"
            enabled: !actions.busy
            onClicked: root.walker.cancel()
        }
    }
}
