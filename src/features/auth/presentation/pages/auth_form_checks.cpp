/*
 * Turns the text typed into the two forms into either a set of field messages or a ready request.
 * The whole-form checks call the single-field ones, compare the collected messages with an empty
 * set, and fill the request only when nothing differs. No state is kept between calls.
 */
#include "features/auth/presentation/pages/auth_form_checks.h"

namespace orvane {

QString AuthFormChecks::emailError(const QString& email)
{
    const QString sent = email.trimmed();
    if (sent.isEmpty()) {
        return kEmailEmpty;
    }
    if (!sent.contains(QLatin1Char('@'))) {
        return kEmailInvalid;
    }
    return {};
}

QString AuthFormChecks::loginPasswordError(const QString& password)
{
    return password.isEmpty() ? kPasswordEmpty : QString();
}

QString AuthFormChecks::nameError(const QString& name)
{
    return name.trimmed().isEmpty() ? kNameEmpty : QString();
}

QString AuthFormChecks::registrationPasswordError(const QString& password)
{
    if (password.isEmpty()) {
        return kPasswordEmpty;
    }
    // The length is that of the text as typed, in UTF-16 units: seven letters are refused, while
    // eight spaces pass.
    if (password.size() < kMinPasswordLength) {
        return kPasswordTooShort;
    }
    return {};
}

QString AuthFormChecks::confirmationError(const QString& confirmation, const QString& password)
{
    // This comes before the comparison, so two empty password fields still give a message here
    // instead of counting as a match.
    if (confirmation.isEmpty()) {
        return kConfirmationEmpty;
    }
    if (confirmation != password) {
        return kConfirmationMismatch;
    }
    return {};
}

AuthFormChecks::LoginCheck AuthFormChecks::checkLogin(const LoginFields& fields)
{
    LoginCheck check;
    check.errors = {emailError(fields.email), loginPasswordError(fields.password)};
    // A passing check returns a null QString, which compares equal to an empty one, so a default
    // set means that every field passed.
    if (check.errors == LoginErrors{}) {
        check.request = LoginRequested{fields.email.trimmed(), fields.password};
    }
    return check;
}

AuthFormChecks::RegisterCheck AuthFormChecks::checkRegistration(const RegisterFields& fields)
{
    RegisterCheck check;
    check.errors = {
        nameError(fields.name),
        emailError(fields.email),
        registrationPasswordError(fields.password),
        confirmationError(fields.confirmation, fields.password),
    };
    if (check.errors == RegisterErrors{}) {
        check.request = RegisterRequested{fields.email.trimmed(), fields.password, fields.name.trimmed()};
    }
    return check;
}

} // namespace orvane
