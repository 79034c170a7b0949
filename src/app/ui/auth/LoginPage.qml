import QtQuick
import Orvane

// The sign-in screen ("/login"): the e-mail address and the password, the
// submit, the way to registration and going on without an account. The
// form's rules and its state holder live in the controller.
Rectangle {
    id: root

    // Set by the page stack; pushed (from the settings) the page has a way
    // back.
    property PageEntry entry: null
    readonly property alias controller: form

    objectName: "loginPage"
    color: Theme.theme.scaffoldBackground

    // The e-mail typed on the other form, brought by its link.
    property string carriedEmail: ""

    LoginPageController {
        id: form
        context: AppContext
        email: root.carriedEmail
    }

    PageHeader {
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
        entry: root.entry
    }

    AuthFormFrame {
        anchors.fill: parent

        AuthHeader {
            width: parent.width
            icon: "account_circle"
            title: "Добро пожаловать"
            subtitle: "Войдите в свой аккаунт"
        }

        AuthTextField {
            objectName: "loginEmail"
            width: parent.width
            label: "Email"
            hint: "name@example.com"
            leadingIcon: "email"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            text: form.email
            errorText: form.emailError
            editable: !form.loading
            onEdited: text => form.email = text
            onAccepted: form.submit()
        }

        Item { width: 1; height: 16 }

        AuthTextField {
            objectName: "loginPassword"
            width: parent.width
            label: "Пароль"
            leadingIcon: "lock"
            secret: true
            hidden: form.passwordHidden
            text: form.password
            errorText: form.passwordError
            editable: !form.loading
            onEdited: text => form.password = text
            onAccepted: form.submit()
            onToggleHidden: form.togglePasswordHidden()
        }

        Item { width: 1; height: 24 }

        AuthButton {
            objectName: "loginSubmit"
            width: parent.width
            text: "Войти"
            busy: form.loading
            enabled: !form.loading
            onClicked: form.submit()
        }

        Item { width: 1; height: 16 }

        AuthLinkRow {
            width: parent.width
            question: "Нет аккаунта? "
            link: "Регистрация"
            linkName: "loginToRegister"
            enabled: !form.loading
            onClicked: form.openRegistration()
        }

        Item { width: 1; height: 16 }

        Row {
            width: parent.width
            height: 20

            Rectangle {
                width: (parent.width - orText.width) / 2
                height: Theme.theme.divider.borderWidth
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.theme.divider.foreground
            }

            Text {
                textFormat: Text.PlainText
                id: orText
                width: implicitWidth + 32
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: "или"
                color: Theme.theme.bodySmall.color
                font: Theme.theme.bodySmall.font
            }

            Rectangle {
                width: (parent.width - orText.width) / 2
                height: Theme.theme.divider.borderWidth
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.theme.divider.foreground
            }
        }

        Item { width: 1; height: 16 }

        AuthButton {
            objectName: "loginGuest"
            width: parent.width
            kind: AuthButton.Outlined
            text: "Продолжить без аккаунта"
            enabled: !form.loading
            onClicked: form.continueAsGuest()
        }

        Item { width: 1; height: 12 }

        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Данные будут храниться только на этом устройстве"
            color: Theme.withAlpha(Theme.theme.colorScheme.onSurface, 0.5)
            font: Theme.theme.bodySmall.font
        }
    }
}
