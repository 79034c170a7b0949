#pragma once

#include "features/auth/presentation/pages/auth_form_checks.h"
#include "features/auth/presentation/pages/auth_page_controller.h"

namespace orvane {

// The sign-in form: the e-mail address and the password as typed, the
// messages under them after a submit, whether the password is hidden, and
// the form's actions. The page (LoginPage.qml) lays it out.
// The base is named in full: the QML type registrar does not look it up in
// the namespace.
class LoginPageController : public orvane::AuthPageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)

public:
    static inline const QString kSuccessMessage = QStringLiteral("Вход выполнен успешно");

    explicit LoginPageController(QObject* parent = nullptr);
    explicit LoginPageController(PageContext* context, QObject* parent = nullptr);

    QString email() const { return m_fields.email; }
    void setEmail(const QString& email);
    QString password() const { return m_fields.password; }
    void setPassword(const QString& password);
    QString emailError() const { return m_errors.email; }
    QString passwordError() const { return m_errors.password; }
    bool passwordHidden() const { return m_passwordHidden; }

    // Checks every field; sends LoginRequested when all pass.
    Q_INVOKABLE void submit();
    // Sends GuestModeRequested, with no check.
    Q_INVOKABLE void continueAsGuest();
    Q_INVOKABLE void togglePasswordHidden();
    // "Регистрация": goes to "/register".
    Q_INVOKABLE void openRegistration();

signals:
    void fieldsChanged();
    void errorsChanged();
    void passwordHiddenChanged();

private:
    AuthFormChecks::LoginFields m_fields;
    AuthFormChecks::LoginErrors m_errors;
    bool m_passwordHidden = true;
};

} // namespace orvane
