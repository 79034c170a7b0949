#pragma once

#include "core/network/http_client.h"
#include "core/network/server_address.h"

#include <memory>

namespace orvane {

class AuthService;

// Owns the program's one HTTP client: the server's base address under
// "/api/v1", the timeout, the JSON headers, and two interceptors in this
// order: authentication (token, device id, one refresh after a 401) and
// logging of failed requests. Hands the client to AuthService on creation.
class ApiClient {
public:
    static inline const QString kApiPath = QStringLiteral("/api/v1");

    struct Options {
        // The server's address without "/api/v1".
        QUrl serverUrl = ServerAddress::apiBaseUrl();
        std::chrono::milliseconds timeout = HttpClient::kDefaultTimeout;
    };

    explicit ApiClient(AuthService& auth);
    ApiClient(AuthService& auth, Options options);
    ~ApiClient();

    ApiClient(const ApiClient&) = delete;
    ApiClient& operator=(const ApiClient&) = delete;

    HttpClient& httpClient() { return *m_client; }

private:
    class AuthInterceptor;
    class LogInterceptor;

    AuthService& m_auth;
    std::unique_ptr<AuthInterceptor> m_authInterceptor;
    std::unique_ptr<LogInterceptor> m_logInterceptor;
    std::unique_ptr<HttpClient> m_client;
};

} // namespace orvane
