#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One REST request as the interceptors see it: a path under the client's
// base address, an optional JSON body and the headers added so far.
struct HttpRequest {
    QByteArray method = "GET";
    QString path;
    std::optional<nlohmann::ordered_json> body;
    HttpHeaders headers;
    // Set on a request that the auth interceptor sent again after a token
    // refresh, so a second 401 is not answered with another refresh.
    bool isRetry = false;
    // Credential requests (sign-in, registration, refresh, sign-out): a 401
    // there is the answer itself, not an expired access token.
    bool skipTokenRefresh = false;

    static HttpRequest get(QString path);
    static HttpRequest post(QString path, nlohmann::ordered_json body);

    // Replaces a header of the same name (case-insensitive) or appends it.
    void setHeader(const QByteArray& name, const QByteArray& value);
    std::optional<QByteArray> header(const QByteArray& name) const;
};

// A reply with a status from 200 to 299. `data` is the decoded JSON body, or
// null when the body is empty.
struct HttpResponse {
    int statusCode = 0;
    QByteArray body;
    nlohmann::ordered_json data;
};

} // namespace orvane
