#include "features/auth/presentation/pages/register_page_controller.h"

namespace orvane {

RegisterPageController::RegisterPageController(QObject* parent) : RegisterPageController(nullptr, parent) { }

RegisterPageController::RegisterPageController(AppContext* context, QObject* parent)
    : AuthPageController(context, kSuccessMessage, parent)
{
}

void RegisterPageController::setField(QString AuthFormChecks::RegisterFields::*field, const QString& value)
{
    if (m_fields.*field != value) {
        m_fields.*field = value;
        emit fieldsChanged();
    }
}

void RegisterPageController::setName(const QString& name)
{
    setField(&AuthFormChecks::RegisterFields::name, name);
}

void RegisterPageController::setEmail(const QString& email)
{
    setField(&AuthFormChecks::RegisterFields::email, email);
}

void RegisterPageController::setPassword(const QString& password)
{
    setField(&AuthFormChecks::RegisterFields::password, password);
}

void RegisterPageController::setConfirmation(const QString& confirmation)
{
    setField(&AuthFormChecks::RegisterFields::confirmation, confirmation);
}

void RegisterPageController::submit()
{
    if (isLoading()) {
        return;
    }
    AuthFormChecks::RegisterCheck check = AuthFormChecks::checkRegistration(m_fields);
    if (check.errors != m_errors) {
        m_errors = check.errors;
        emit errorsChanged();
    }
    if (check.request) {
        send(std::move(*check.request));
    }
}

void RegisterPageController::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    emit hiddenChanged();
}

void RegisterPageController::toggleConfirmationHidden()
{
    m_confirmationHidden = !m_confirmationHidden;
    emit hiddenChanged();
}

void RegisterPageController::openLogin()
{
    switchTo(QStringLiteral("/login"), m_fields.email);
}

} // namespace orvane
