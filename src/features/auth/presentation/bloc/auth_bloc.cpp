/*
 * Runs login, registration and guest entry as coroutines that go from a loading state to either
 * success or failure. The request methods turn calls into events; login and registration then
 * share signIn and differ in the attempt and texts they hand it. An accepted attempt is followed
 * by the sync setup, and success is emitted after that has finished. Guest entry has its own
 * handler, without that setup.
 */
#include "features/auth/presentation/bloc/auth_bloc.h"

#include "core/network/http_client.h"
#include "core/services/auth_service.h"
#include "core/services/socket_sync_link.h"
#include "core/services/sync_service.h"
#include "core/services/websocket_service.h"

#include <exception>
#include <optional>

namespace orvane {

AuthBloc::AuthBloc(AuthService& auth, SyncService& sync, WebSocketService& socket, QObject* parent)
    : Bloc<AuthState>(AuthInitial{}, parent), m_auth(auth), m_sync(sync), m_socket(socket)
{
    on<LoginRequested>([this](LoginRequested e) { return handleLogin(std::move(e)); });
    on<RegisterRequested>([this](RegisterRequested e) { return handleRegister(std::move(e)); });
    on<GuestModeRequested>([this](GuestModeRequested) { return handleGuestMode(); });
}

QString AuthBloc::errorMessage() const
{
    if (const auto* failure = std::get_if<AuthFailure>(&state())) {
        return failure->message;
    }
    return {};
}

void AuthBloc::requestLogin(const QString& email, const QString& password)
{
    // The password is passed on exactly as typed, since spaces may belong to it.
    add(LoginRequested{email.trimmed(), password});
}

void AuthBloc::requestRegistration(const QString& email, const QString& password, const QString& name)
{
    add(RegisterRequested{email.trimmed(), password, name.trimmed()});
}

void AuthBloc::requestGuestMode()
{
    add(GuestModeRequested{});
}

// Picks the user's message by case-sensitive substring, first match first: a text holding both 401
// and 409 gets the 401 message. The action matters for 401 and for the fallback.
QString AuthBloc::failureMessage(const QString& errorText, AuthAction action)
{
    const bool login = action == AuthAction::login;
    if (errorText.contains(QLatin1String("401"))) {
        return login ? QStringLiteral("Неверный email или пароль") : QStringLiteral("Ошибка авторизации");
    }
    if (errorText.contains(QLatin1String("409"))) {
        return QStringLiteral("Пользователь с таким email уже существует");
    }
    if (errorText.contains(QLatin1String("network")) || errorText.contains(QLatin1String("SocketException"))) {
        return QStringLiteral("Нет подключения к интернету");
    }
    return login ? QStringLiteral("Ошибка входа") : QStringLiteral("Ошибка регистрации");
}

void AuthBloc::fail(const QString& logMessage, const QString& errorText, AuthAction action)
{
    // The error text never holds the password (ApiError keeps bodies apart).
    m_logger.error(logMessage, errorText);
    emitState(AuthFailure{failureMessage(errorText, action)});
}

QCoro::Task<> AuthBloc::handleLogin(LoginRequested event)
{
    // The lambda owns a copy of the event, and signIn takes the lambda by value, so the strings
    // stay alive while the request is suspended.
    auto attempt = [this, event] { return m_auth.login(event.email, event.password); };
    co_await signIn(attempt, QStringLiteral("Login failed"), AuthAction::login);
}

QCoro::Task<> AuthBloc::handleRegister(RegisterRequested event)
{
    auto attempt = [this, event] { return m_auth.registerUser(event.email, event.name, event.password); };
    co_await signIn(attempt, QStringLiteral("Registration failed"), AuthAction::registration);
}

QCoro::Task<> AuthBloc::signIn(SignInAttempt attempt, QString logMessage, AuthAction action)
{
    emitState(AuthLoading{});
    // Returned and thrown errors both end up here, so one branch below reports them. The final
    // state is emitted outside the try, so an exception raised while emitting it is not taken for
    // a failed sign-in.
    std::optional<QString> error;
    try {
        auto signingIn = attempt();
        const auto result = co_await signingIn;
        if (result.ok()) {
            // Being inside the try, a setup that throws a std::exception ends in AuthFailure even
            // though the attempt itself was accepted.
            auto setup = setUpSync();
            co_await setup;
        } else {
            error = result.error().toString();
        }
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (error) {
        fail(logMessage, *error, action);
    } else {
        emitState(AuthSuccess{});
    }
}

QCoro::Task<> AuthBloc::handleGuestMode()
{
    emitState(AuthLoading{});
    std::optional<QString> error;
    try {
        auto entering = m_auth.setGuestMode();
        const auto result = co_await entering;
        if (!result.ok()) {
            error = result.error().toString();
        }
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (error) {
        m_logger.error(QStringLiteral("Guest mode failed"), *error);
        // The message is fixed; the error text goes to the log alone and is not mapped by
        // failureMessage.
        emitState(AuthFailure{QStringLiteral("Не удалось включить режим гостя")});
    } else {
        emitState(AuthSuccess{});
    }
}

// Each step is awaited before the next one starts. The socket is linked to the sync engine before
// it connects, so the handlers are in place when the connection comes up, and the sync of
// everything runs last. An exception from a step skips the remaining ones and passes to signIn.
QCoro::Task<> AuthBloc::setUpSync()
{
    auto enabling = m_sync.setSyncEnabled(true);
    co_await enabling;

    // The link outlives this holder (one per screen): the handlers hold the
    // sync engine only.
    linkSocketToSync(m_socket, m_sync);

    auto connecting = m_socket.connect();
    co_await connecting;

    auto syncing = m_sync.syncAll(true);
    co_await syncing;
}

} // namespace orvane
