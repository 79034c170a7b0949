/*
 * Runs the registration form and guards the way out of it. A submit goes through the field checks
 * to the base class's holder. Back requests reach leave(), which either opens the sign-in form at
 * once or starts askThenLeave(), whose answer returns through finishAsking(). m_asking spans that
 * question: leave() sets it and finishAsking() clears it. The back guard sits on the page's stack
 * entry from setEntry() until the entry changes or the controller is destroyed.
 */
#include "features/auth/presentation/pages/register_page_controller.h"

#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"

#include <QCoroTask>
#include <QUrl>

namespace orvane {

namespace {

// Back on the form leaves it as its back arrow does, also when it is the
// window's first page.
class RegisterBackGuard final : public BackGuard {
public:
    explicit RegisterBackGuard(RegisterPageController& form) : BackGuard(&form), m_form(form) { }

    bool allowBack() override
    {
        m_form.leave();
        // The ordinary back step is refused because leave() does the navigation itself, perhaps
        // only after a question.
        return false;
    }
    bool takeFirstPageBack() override
    {
        m_form.leave();
        return true;
    }

private:
    RegisterPageController& m_form;
};

// The pointers are taken by value, so they are kept in the coroutine's frame after leave() has
// returned, and they are weak, so an open question doesn't rely on the page staying alive.
QCoro::Task<> askThenLeave(QPointer<RegisterPageController> form, QPointer<OverlayHost> host)
{
    QVariantMap properties{
        {QStringLiteral("title"), RegisterPageController::kLeaveTitle},
        {QStringLiteral("content"), RegisterPageController::kLeaveContent},
        {QStringLiteral("buttons"), RegisterPageController::kLeaveButtons},
        {QStringLiteral("errorColouredButton"), RegisterPageController::kLeaveButton},
    };
    auto shown = host->showPremiumDialog(QUrl(QStringLiteral("qrc:/Orvane/QuestionDialog.qml")), std::move(properties));
    const QVariant choice = co_await std::move(shown);
    // The page may be destroyed while the question is open; the answer is then dropped.
    if (form) {
        // Only 1, the place of the leaving button in kLeaveButtons, means leaving. A 0 or an
        // invalid variant keeps the user on the form.
        form->finishAsking(choice.isValid() && choice.toInt() == RegisterPageController::kLeaveButton);
    }
}

} // namespace

RegisterPageController::RegisterPageController(QObject* parent) : RegisterPageController(nullptr, parent) { }

RegisterPageController::RegisterPageController(PageContext* context, QObject* parent)
    : AuthPageController(context, kSuccessMessage, parent)
    , m_backGuard(new RegisterBackGuard(*this))
{
}

RegisterPageController::~RegisterPageController()
{
    // The entry may have been given another guard since, so only this form's own is taken off.
    if (m_entry && m_entry->backGuard() == m_backGuard) {
        m_entry->setBackGuard(nullptr);
    }
}

PageEntry* RegisterPageController::entry() const
{
    // Defined here, where PageEntry is a complete type, which the conversion from QPointer needs;
    // the header only declares it.
    return m_entry;
}

void RegisterPageController::setEntry(PageEntry* entry)
{
    if (entry == m_entry) {
        return;
    }
    // The old entry lets go of the guard before m_entry is overwritten, as afterwards nothing here
    // could reach it.
    if (m_entry && m_entry->backGuard() == m_backGuard) {
        m_entry->setBackGuard(nullptr);
    }
    m_entry = entry;
    if (entry != nullptr) {
        entry->setBackGuard(m_backGuard);
    }
    emit entryChanged();
}

bool RegisterPageController::holdsUntakenInput() const
{
    // A name of blanks alone doesn't count, but a single space in a password field does, in line
    // with what the checks trim.
    return !m_fields.name.trimmed().isEmpty() || !m_fields.password.isEmpty() || !m_fields.confirmation.isEmpty();
}

void RegisterPageController::leave()
{
    if (m_asking) {
        return;
    }
    OverlayHost* host = context() ? context()->overlayHost() : nullptr;
    // With no host there is nowhere to ask, so the form is left without a question even if input
    // is lost.
    if (!holdsUntakenInput() || host == nullptr) {
        openLogin();
        return;
    }
    // Set before the call, because a QCoro task runs at once up to its first suspension. If the
    // answer came without one, setting the flag afterwards would leave it true and block further
    // calls of leave().
    m_asking = true;
    askThenLeave(this, host);
}

void RegisterPageController::finishAsking(bool leaving)
{
    m_asking = false;
    if (leaving) {
        openLogin();
    }
}

// The pointer to member picks the field, so the four setters share one comparison and one signal.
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
