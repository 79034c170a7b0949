/*
 * Keeps the sign-in form's text and messages and hands its requests to the base class, which owns
 * the holder and reacts to the outcome. A setter given the present value signals nothing, so a
 * binding that writes the same text back ends there.
 */
#include "features/auth/presentation/pages/login_page_controller.h"

namespace orvane {

// QML creates the controller through this constructor, so the context is null until the property
// is set.
LoginPageController::LoginPageController(QObject* parent) : LoginPageController(nullptr, parent) { }

LoginPageController::LoginPageController(PageContext* context, QObject* parent)
    : AuthPageController(context, kSuccessMessage, parent)
{
}

void LoginPageController::setEmail(const QString& email)
{
    if (email != m_fields.email) {
        m_fields.email = email;
        emit fieldsChanged();
    }
}

void LoginPageController::setPassword(const QString& password)
{
    if (password != m_fields.password) {
        m_fields.password = password;
        emit fieldsChanged();
    }
}

void LoginPageController::submit()
{
    // While a request runs the form is locked; a second submit is refused
    // however it arrives (a press, the Enter key).
    if (isLoading()) {
        return;
    }
    AuthFormChecks::LoginCheck check = AuthFormChecks::checkLogin(m_fields);
    // Typing leaves old messages in place; a submit replaces them as a whole, with an empty set
    // when all fields pass.
    if (check.errors != m_errors) {
        m_errors = check.errors;
        emit errorsChanged();
    }
    if (check.request) {
        send(std::move(*check.request));
    }
}

void LoginPageController::continueAsGuest()
{
    if (isLoading()) {
        return;
    }
    send(GuestModeRequested{});
}

void LoginPageController::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    emit passwordHiddenChanged();
}

void LoginPageController::openRegistration()
{
    // The address goes along as typed, neither trimmed nor checked.
    switchTo(QStringLiteral("/register"), m_fields.email);
}

} // namespace orvane
