#pragma once

#include "core/network/api_result.h"
#include "core/services/secure_storage.h"
#include "core/utils/logger.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

class HttpClient;

// Keeps the sign-in state (tokens, user id, device id, guest flag) in the
// secure store and talks to the server's account endpoints. The HTTP client
// is handed over by ApiClient; the sign-in calls fail until then.
class AuthService : public QObject {
    Q_OBJECT
public:
    explicit AuthService(SecureStorage& storage, QObject* parent = nullptr);
    ~AuthService() override;

    void setHttpClient(HttpClient* client);
    HttpClient* httpClient() const { return m_client; }

    QCoro::Task<std::optional<QString>> getAccessToken();
    QCoro::Task<std::optional<QString>> getRefreshToken();
    // Made once per installation (and again after a sign-out). Callers that
    // ask while the first read is under way share its answer.
    QCoro::Task<QString> getDeviceId();

    // Signed in (an access token is stored) or a guest.
    QCoro::Task<bool> isAuthenticated();
    // Guest: no access token and the guest flag set.
    QCoro::Task<bool> isGuestMode();
    QCoro::Task<bool> isSignedIn();
    QCoro::Task<ApiStatus> setGuestMode();

    QCoro::Task<ApiStatus> saveTokens(QString accessToken, QString refreshToken);
    QCoro::Task<ApiStatus> saveUserId(QString userId);

    // Both give the server's reply object and pass their errors on.
    QCoro::Task<ApiResult<nlohmann::ordered_json>> login(QString email, QString password);
    QCoro::Task<ApiResult<nlohmann::ordered_json>> registerUser(QString email, QString name, QString password);

    // The new access token, or none; never fails.
    QCoro::Task<std::optional<QString>> refreshAccessToken();
    // Tells the server, then empties the secure store whatever the answer.
    QCoro::Task<void> logout();
    // The server refused this session: signs out as logout does (telling the
    // server only when asked: a refused refresh token is known to it no more)
    // and emits sessionRefused. The boxes and the sync queue are not touched,
    // so what was not sent yet goes with the next sign-in. Calls that overlap
    // or come after the sign-out do nothing.
    QCoro::Task<void> endRefusedSession(bool tellServer);
    // The "user" object of the profile reply, or none.
    QCoro::Task<std::optional<nlohmann::ordered_json>> getProfile();

Q_SIGNALS:
    void deviceIdLoaded(const QString& deviceId);
    // endRefusedSession signed the user out.
    void sessionRefused();

private:
    QCoro::Task<ApiResult<nlohmann::ordered_json>> signIn(QString path, nlohmann::ordered_json body,
                                                          int successStatus, QString failureMessage,
                                                          QString logMessage);
    QCoro::Task<ApiStatus> storeCredentials(const nlohmann::ordered_json& reply, int statusCode);
    // Empties the secure store and the cached values.
    QCoro::Task<void> forgetSession();

    SecureStorage& m_storage;
    QPointer<HttpClient> m_client;
    Logger m_logger{QStringLiteral("AuthService")};

    std::optional<QString> m_accessToken;
    std::optional<QString> m_refreshToken;
    std::optional<QString> m_deviceId;
    bool m_deviceIdLoading = false;
    bool m_endingSession = false;
    // Bumped by logout, so a device id read that started before it does not
    // bring the old id back into the cache.
    quint64 m_generation = 0;
};

} // namespace orvane
