#pragma once

#include "core/bloc/bloc.h"
#include "core/network/api_result.h"
#include "core/utils/logger.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <variant>

namespace orvane {

class AuthService;
class SyncService;
class WebSocketService;

struct AuthInitial {
    friend bool operator==(const AuthInitial&, const AuthInitial&) = default;
};
struct AuthLoading {
    friend bool operator==(const AuthLoading&, const AuthLoading&) = default;
};
struct AuthSuccess {
    friend bool operator==(const AuthSuccess&, const AuthSuccess&) = default;
};
struct AuthFailure {
    QString message; // the text shown to the user
    friend bool operator==(const AuthFailure&, const AuthFailure&) = default;
};
using AuthState = std::variant<AuthInitial, AuthLoading, AuthSuccess, AuthFailure>;

// The screens trim the e-mail address (and the name) before sending; the
// password goes as typed.
struct LoginRequested {
    QString email;
    QString password;
    friend bool operator==(const LoginRequested&, const LoginRequested&) = default;
};
struct RegisterRequested {
    QString email;
    QString password;
    QString name;
    friend bool operator==(const RegisterRequested&, const RegisterRequested&) = default;
};
struct GuestModeRequested {
    friend bool operator==(const GuestModeRequested&, const GuestModeRequested&) = default;
};

enum class AuthAction { login, registration };

// Runs sign-in, registration and guest mode for one sign-in screen (each
// screen makes its own). After a sign-in or registration it switches sync on,
// wires and connects the WebSocket link and runs a forced synchronisation
// before reporting success, so the screens move on with the data pulled.
class AuthBloc final : public Bloc<AuthState> {
    Q_OBJECT
    // 0 initial, 1 loading, 2 success, 3 failure (the variant's index).
    Q_PROPERTY(int status READ statusIndex NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)

public:
    AuthBloc(AuthService& auth, SyncService& sync, WebSocketService& socket, QObject* parent = nullptr);

    int statusIndex() const { return static_cast<int>(state().index()); }
    bool isLoading() const { return std::holds_alternative<AuthLoading>(state()); }
    QString errorMessage() const;

    // The screens' submits: the e-mail address and the name are trimmed.
    Q_INVOKABLE void requestLogin(const QString& email, const QString& password);
    Q_INVOKABLE void requestRegistration(const QString& email, const QString& password, const QString& name);
    Q_INVOKABLE void requestGuestMode();

    // The user's text for a failed action, chosen by the words in the
    // error's text form ("401" is looked for first).
    static QString failureMessage(const QString& errorText, AuthAction action);

private:
    QCoro::Task<> handleLogin(LoginRequested event);
    QCoro::Task<> handleRegister(RegisterRequested event);
    // Sign-in and registration alike: loading, the attempt, then the sync
    // set-up and success, or the failure logged under `logMessage`.
    using SignInAttempt = std::function<QCoro::Task<ApiResult<nlohmann::ordered_json>>()>;
    QCoro::Task<> signIn(SignInAttempt attempt, QString logMessage, AuthAction action);
    QCoro::Task<> handleGuestMode();
    QCoro::Task<> setUpSync();
    void fail(const QString& logMessage, const QString& errorText, AuthAction action);

    AuthService& m_auth;
    SyncService& m_sync;
    WebSocketService& m_socket;
    Logger m_logger{QStringLiteral("AuthBloc")};
};

} // namespace orvane
