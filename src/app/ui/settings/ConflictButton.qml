import QtQuick
import Orvane

// The dialog's buttons: a text button, a tonal one or a filled one; a busy
// one shows a small progress indicator in place of its text.
Rectangle {
    id: root

    property string text
    property bool filled: false
    property bool tonal: false
    property bool busy: false

    signal clicked()

    width: root.busy ? Math.max(64, label.implicitWidth + 32) : label.implicitWidth + 32
    height: 40
    radius: 20
    opacity: root.enabled || root.busy ? 1 : 0.5
    color: root.filled ? Theme.colors.accent
                       : root.tonal ? Theme.withAlpha(Theme.colors.accent, tap.pressed ? 0.24 : 0.14)
                                    : (tap.pressed ? Theme.colors.surfaceVariant : "transparent")

    Accessible.role: Accessible.Button
    Accessible.name: root.text

    Text {
        id: label

        anchors.centerIn: parent
        visible: !root.busy
        textFormat: Text.PlainText
        text: root.text
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: root.filled ? "white" : Theme.colors.accent
    }

    AuthSpinner {
        objectName: root.objectName + "Progress"
        anchors.centerIn: parent
        width: 16
        height: 16
        visible: root.busy
        color: Theme.colors.accent
    }

    // A MouseArea, not a handler: the press stops here and never reaches
    // what lies under the dialog.
    MouseArea {
        id: tap

        anchors.fill: parent
        enabled: root.enabled
        onClicked: root.clicked()
    }
}
