import QtQuick
import Orvane

// The registration screen ("/register"): name, e-mail address, password
// and its confirmation, the submit and the way back to sign-in. The form's
// rules and its state holder live in the controller.
Rectangle {
    id: root

    readonly property alias controller: form

    objectName: "registerPage"
    color: Theme.theme.scaffoldBackground

    // The e-mail typed on the other form, brought by its link.
    property string carriedEmail: ""

    // Set by the page stack.
    property PageEntry entry: null

    RegisterPageController {
        id: form
        context: AppContext
        email: root.carriedEmail
        entry: root.entry
    }

    Rectangle {
        id: appBar
        objectName: "registerAppBar"
        width: parent.width
        height: 56
        z: 1
        color: Theme.theme.appBar.background

        Item {
            id: back
            objectName: "registerBack"
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48

            InstantPressedFeedback {
                anchors.fill: parent
                radius: 24
                onTapped: form.leave()

                IconGlyph {
                    width: back.width
                    height: back.height
                    name: "arrow_back"
                    size: 24
                    color: Theme.theme.appBar.foreground
                }
            }
        }
    }

    AuthFormFrame {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        AuthHeader {
            width: parent.width
            icon: "person_add"
            title: "Создать аккаунт"
            subtitle: "Заполните данные для регистрации"
        }

        AuthTextField {
            objectName: "registerName"
            width: parent.width
            label: "Имя"
            hint: "Ваше имя"
            leadingIcon: "person"
            inputMethodHints: Qt.ImhNoPredictiveText
            text: form.name
            errorText: form.nameError
            editable: !form.loading
            onEdited: text => form.name = text
            onAccepted: form.submit()
        }

        Item { width: 1; height: 16 }

        AuthTextField {
            objectName: "registerEmail"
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
            objectName: "registerPassword"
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

        Item { width: 1; height: 16 }

        AuthTextField {
            objectName: "registerConfirmation"
            width: parent.width
            label: "Подтвердите пароль"
            leadingIcon: "lock"
            secret: true
            hidden: form.confirmationHidden
            text: form.confirmation
            errorText: form.confirmationError
            editable: !form.loading
            onEdited: text => form.confirmation = text
            onAccepted: form.submit()
            onToggleHidden: form.toggleConfirmationHidden()
        }

        Item { width: 1; height: 24 }

        AuthButton {
            objectName: "registerSubmit"
            width: parent.width
            text: "Зарегистрироваться"
            busy: form.loading
            enabled: !form.loading
            onClicked: form.submit()
        }

        Item { width: 1; height: 16 }

        AuthLinkRow {
            width: parent.width
            question: "Уже есть аккаунт? "
            link: "Войти"
            linkName: "registerToLogin"
            enabled: !form.loading
            onClicked: form.leave()
        }
    }
}
