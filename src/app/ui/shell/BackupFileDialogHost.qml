import QtQuick
import QtQuick.Dialogs

// The file pickers of backups, placed in the window so that they open over
// it. QuickBackupFileDialogs (C++) finds this element by its object name,
// sets each dialog up, opens it and waits for the answer; nothing is decided
// here.
Item {
    id: host

    readonly property alias saveDialog: saveDialog
    readonly property alias openDialog: openDialog

    objectName: "backupFileDialogHost"

    FileDialog {
        id: saveDialog

        objectName: "backupSaveDialog"
        fileMode: FileDialog.SaveFile
        // The toolkit's own dialog says "Открыть" here otherwise.
        acceptLabel: "Сохранить"
    }

    FileDialog {
        id: openDialog

        objectName: "backupOpenDialog"
        fileMode: FileDialog.OpenFile
    }
}
