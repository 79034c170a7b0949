import QtQuick
import Orvane

// "Резервное копирование": export or import; the sheet closes with the
// choice and the settings page runs it.
SettingsSheetFrame {
    id: root

    property OverlayEntry entry

    component ListRow: InstantPressedFeedback {
        id: row

        property string icon
        property string title
        property string subtitle

        width: parent ? parent.width : 0
        height: Math.max(texts.implicitHeight, 24) + 24
        radius: 12

        IconGlyph {
            id: glyph
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            name: row.icon
            size: 24
            color: Theme.colors.textSecondary
        }
        SettingsRowText {
            id: texts
            anchors.left: glyph.right
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            title: row.title
            subtitle: row.subtitle
        }
    }

    objectName: "backupSheet"
    title: "Резервное копирование"

    Item { width: 1; height: 16 }

    ListRow {
        objectName: "exportRow"
        icon: "upload_file"
        title: "Экспортировать данные"
        subtitle: "Сохранить backup.json на устройство"
        onTapped: root.entry.close("export")
    }
    ListRow {
        objectName: "importRow"
        icon: "download"
        title: "Импортировать данные"
        subtitle: "Восстановить из backup.json"
        onTapped: root.entry.close("import")
    }
}
