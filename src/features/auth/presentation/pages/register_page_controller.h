#pragma once

#include "features/auth/presentation/pages/auth_form_checks.h"
#include "features/auth/presentation/pages/auth_page_controller.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class BackGuard;
class PageEntry;

// The registration form: the name, the e-mail address, the password and its
// confirmation as typed, the messages under them after a submit, whether
// each password field is hidden, and the form's actions. The page
// (RegisterPage.qml) lays it out.
// The base is named in full for the QML type registrar.
class RegisterPageController : public orvane::AuthPageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY fieldsChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
    Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY errorsChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY hiddenChanged)
    Q_PROPERTY(bool confirmationHidden READ confirmationHidden NOTIFY hiddenChanged)
    // The page's place on the stack: Escape and the mouse's back button on
    // it leave as the back arrow does.
    Q_MOC_INCLUDE("core/widgets/page_stack.h")
    Q_PROPERTY(orvane::PageEntry* entry READ entry WRITE setEntry NOTIFY entryChanged)

public:
    static inline const QString kSuccessMessage = QStringLiteral("Регистрация успешна");
    // Asked before a name or a password typed here is dropped.
    static inline const QString kLeaveTitle = QStringLiteral("Вернуться ко входу?");
    static inline const QString kLeaveContent = QStringLiteral("Введённые имя и пароль не сохранятся.");
    static inline const QStringList kLeaveButtons{QStringLiteral("Остаться"), QStringLiteral("Вернуться")};
    static constexpr int kLeaveButton = 1;

    explicit RegisterPageController(QObject* parent = nullptr);
    explicit RegisterPageController(PageContext* context, QObject* parent = nullptr);
    ~RegisterPageController() override;

    QString name() const { return m_fields.name; }
    void setName(const QString& name);
    QString email() const { return m_fields.email; }
    void setEmail(const QString& email);
    QString password() const { return m_fields.password; }
    void setPassword(const QString& password);
    QString confirmation() const { return m_fields.confirmation; }
    void setConfirmation(const QString& confirmation);
    QString nameError() const { return m_errors.name; }
    QString emailError() const { return m_errors.email; }
    QString passwordError() const { return m_errors.password; }
    QString confirmationError() const { return m_errors.confirmation; }
    bool passwordHidden() const { return m_passwordHidden; }
    bool confirmationHidden() const { return m_confirmationHidden; }

    // Checks every field; sends RegisterRequested when all pass.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void togglePasswordHidden();
    Q_INVOKABLE void toggleConfirmationHidden();
    // Go to "/login", carrying the e-mail.
    Q_INVOKABLE void openLogin();
    // The back arrow, "Войти", Escape and the mouse's back button: to
    // "/login" with the e-mail; when a name or a password was typed, only
    // after the user agrees to drop them.
    Q_INVOKABLE void leave();
    // The answer to the question leave() asked.
    void finishAsking(bool leaving);
    // Whether leaving would drop something typed (the e-mail goes along).
    bool holdsUntakenInput() const;

    PageEntry* entry() const;
    void setEntry(PageEntry* entry);

signals:
    void fieldsChanged();
    void errorsChanged();
    void hiddenChanged();
    void entryChanged();

private:
    void setField(QString AuthFormChecks::RegisterFields::*field, const QString& value);

    AuthFormChecks::RegisterFields m_fields;
    AuthFormChecks::RegisterErrors m_errors;
    bool m_passwordHidden = true;
    bool m_confirmationHidden = true;
    bool m_asking = false;
    QPointer<PageEntry> m_entry;
    BackGuard* m_backGuard = nullptr;
};

} // namespace orvane
