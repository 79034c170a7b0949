import QtQuick
import Orvane

// "Нет аккаунта? Регистрация" and its counterpart: a question and a text
// button after it, centred.
Item {
    id: root

    property string question
    property string link
    property string linkName

    signal clicked()

    implicitHeight: button.implicitHeight

    Row {
        anchors.centerIn: parent

        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.question
            color: Theme.theme.bodyMedium.color
            font: Theme.theme.bodyMedium.font
        }

        AuthButton {
            id: button
            objectName: root.linkName
            kind: AuthButton.Text
            text: root.link
            enabled: root.enabled
            onClicked: root.clicked()
        }
    }
}
