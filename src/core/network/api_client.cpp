/*
 * Builds the HTTP client and wires it to AuthService through two interceptors. One puts the token
 * and device id on each request and, after a 401, refreshes the token and sends the request once
 * more; the other logs failures. The auth interceptor and the client refer to each other, so the
 * client is created first and set on the interceptor before any request is sent.
 */
#include "core/network/api_client.h"

#include "core/services/auth_service.h"
#include "core/utils/logger.h"

namespace orvane {

namespace {

const QString kRefreshPath = QStringLiteral("/auth/refresh");
const QString kTag = QStringLiteral("ApiClient");

QUrl withApiPath(const QUrl& serverUrl)
{
    // Trailing slashes go first, so a base path of "/base//" becomes "/base/api/v1" without a
    // doubled slash.
    QString base = serverUrl.toString(QUrl::FullyEncoded);
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    return QUrl(base + ApiClient::kApiPath);
}

} // namespace

class ApiClient::AuthInterceptor final : public HttpInterceptor {
public:
    explicit AuthInterceptor(AuthService& auth) : m_auth(auth) { }

    void setClient(HttpClient* client) { m_client = client; }

    QCoro::Task<void> onRequest(HttpRequest& request) override
    {
        // (Each co_await is a statement of its own: g++ 12 miscompiles a
        // co_await inside a condition.)
        const std::optional<QString> token = co_await m_auth.getAccessToken();
        if (token) {
            request.setHeader("Authorization", "Bearer " + token->toUtf8());
        }
        const QString deviceId = co_await m_auth.getDeviceId();
        request.setHeader("X-Device-ID", deviceId.toUtf8());
    }

    QCoro::Task<HttpResult> onError(const HttpRequest& request, ApiError error) override
    {
        // Only a first 401 leads to a refresh. Without the isRetry test a server that keeps
        // answering 401 would cause endless retries, and without the path test a refused refresh
        // would start another refresh.
        if (!error.isUnauthorized() || request.isRetry || request.skipTokenRefresh || request.path == kRefreshPath) {
            co_return error;
        }
        const std::optional<QString> token = co_await m_auth.refreshAccessToken();
        if (!token) {
            co_return error;
        }
        // The request is const here, so the retry is a marked copy.
        HttpRequest retry = request;
        retry.isRetry = true;
        retry.setHeader("Authorization", "Bearer " + token->toUtf8());
        // Through the whole chain again: the retry gets fresh headers and its
        // own failure is logged.
        HttpResult second = co_await m_client->send(std::move(retry));
        if (second.ok()) {
            co_return second;
        }
        if (second.error().isUnauthorized()) {
            // The server refuses even the fresh token: the session is over.
            m_logger.error(QStringLiteral("Token refresh failed"), second.error().toString());
            co_await m_auth.endRefusedSession(true);
            // The caller gets the first 401, as the session has ended by now.
            co_return error;
        }
        // A timeout, a dropped connection or a server error says nothing
        // about the session: stay signed in and report what happened.
        co_return second.error();
    }

private:
    AuthService& m_auth;
    HttpClient* m_client = nullptr;
    Logger m_logger{kTag};
};

class ApiClient::LogInterceptor final : public HttpInterceptor {
public:
    QCoro::Task<HttpResult> onError(const HttpRequest& request, ApiError error) override
    {
        // A failure without a status code is logged as "ERROR[null]".
        const QString status = error.statusCode() ? QString::number(*error.statusCode()) : QStringLiteral("null");
        m_logger.error(QStringLiteral("ERROR[%1] => %2").arg(status, request.path), error.toString());
        co_return error;
    }

private:
    Logger m_logger{kTag};
};

ApiClient::ApiClient(AuthService& auth) : ApiClient(auth, Options{}) { }

ApiClient::ApiClient(AuthService& auth, Options options)
    : m_auth(auth),
      m_authInterceptor(std::make_unique<AuthInterceptor>(auth)),
      m_logInterceptor(std::make_unique<LogInterceptor>()),
      m_client(std::make_unique<HttpClient>(HttpClient::Options{withApiPath(options.serverUrl), options.timeout}))
{
    // The client gets raw pointers and this object keeps ownership. m_client is declared after the
    // interceptors and so is destroyed before them. AuthService receives the client last, when
    // both interceptors are in place.
    m_authInterceptor->setClient(m_client.get());
    m_client->addInterceptor(m_authInterceptor.get());
    m_client->addInterceptor(m_logInterceptor.get());
    m_auth.setHttpClient(m_client.get());
}

ApiClient::~ApiClient()
{
    // Clears the pointer only while it is still this client, so one set later by someone else
    // stays. AuthService must outlive this object.
    if (m_auth.httpClient() == m_client.get()) {
        m_auth.setHttpClient(nullptr);
    }
}

} // namespace orvane
