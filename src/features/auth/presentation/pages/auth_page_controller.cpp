/*
 * Carries events from a form to an AuthBloc and turns the states that come back into snackbars and
 * navigation. Once bloc() has made the holder, it stays the same for the page's life, even if the
 * context changes. Sending, listening and the loading flag all work on that one holder.
 */
#include "features/auth/presentation/pages/auth_page_controller.h"

#include "core/navigation/navigator.h"
#include "core/services/page_services.h"
#include "core/utils/snackbar_utils.h"

#include <QTimer>

namespace orvane {

AuthPageController::AuthPageController(PageContext* context, QString successMessage, QObject* parent)
    : QObject(parent), m_context(context), m_successMessage(std::move(successMessage))
{
}

AuthPageController::~AuthPageController()
{
    if (!m_bloc) {
        return;
    }
    // The stream's callback holds a bare `this`, so listening ends before the holder is closed and
    // the page is torn down.
    m_listening.cancel();
    m_bloc->close();
    if (m_bloc->runningHandlers() == 0) {
        return;
    }
    // A request still under way runs inside the holder: it is kept until the
    // request ends (closed, it emits nothing more), then let go on the next
    // turn of the event loop, outside its own signal.
    auto* keeper = new std::shared_ptr<AuthBloc>(m_bloc);
    // The holder is both sender and context, so the connection outlives this page. The lambda
    // captures only the keeper, because `this` is gone by the time it runs.
    connect(m_bloc.get(), &StateHolder::runningHandlersChanged, m_bloc.get(), [keeper] {
        if ((*keeper)->runningHandlers() == 0) {
            QTimer::singleShot(0, [keeper] { delete keeper; });
        }
    });
}

void AuthPageController::setContext(PageContext* context)
{
    if (context == m_context) {
        return;
    }
    m_context = context;
    emit contextChanged();
}

bool AuthPageController::isLoading() const
{
    // Reads m_bloc directly, so that asking for the flag never creates the holder; before there is
    // one the answer is false.
    return m_bloc && m_bloc->isLoading();
}

AuthBloc* AuthPageController::bloc()
{
    // Without a context or its services this returns null and stores nothing, so a later call
    // tries again.
    if (m_bloc || !m_context || !m_context->services()) {
        return m_bloc.get();
    }
    m_bloc = m_context->services()->makeAuthBloc();
    if (!m_bloc) {
        return nullptr;
    }
    connect(m_bloc.get(), &StateHolder::stateChanged, this, &AuthPageController::loadingChanged);
    m_listening = m_bloc->stream().listen([this](const AuthState& state) { react(state); });
    return m_bloc.get();
}

void AuthPageController::go(const QString& location, const QVariant& extra)
{
    if (m_context && m_context->router()) {
        m_context->router()->goTo(location, extra);
    }
}

void AuthPageController::switchTo(const QString& location, const QString& email)
{
    if (m_context && m_context->router()) {
        m_context->router()->replaceTop(location, QVariantMap{{QStringLiteral("email"), email}});
    }
}

QString AuthPageController::carriedEmail(const QVariant& extra)
{
    // A variant that holds no map converts to an empty one, and a missing key gives an invalid
    // variant, so both end as an empty text.
    return extra.toMap().value(QStringLiteral("email")).toString();
}

void AuthPageController::react(const AuthState& state)
{
    // The context may have gone before a state arrives. Without a host a success still navigates,
    // but a failure shows nothing.
    OverlayHost* host = m_context ? m_context->overlayHost() : nullptr;
    if (std::holds_alternative<AuthSuccess>(state)) {
        if (host) {
            SnackbarUtils::showSuccess(*host, m_successMessage);
        }
        go(QStringLiteral("/"));
    } else if (const auto* failure = std::get_if<AuthFailure>(&state); failure && host) {
        SnackbarUtils::showError(*host, failure->message);
    }
}

} // namespace orvane
