#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvane {

// An error of a REST call or of the sign-in service. Its text form names the
// reply's status code, or "network" for a transport failure, because the
// sign-in screens tell the cases apart by those words. It never holds a
// credential: request bodies and headers are not part of it, and the reply
// body is kept apart from the text.
class ApiError {
public:
    enum class Kind {
        HttpStatus,      // the server answered with a status outside 200 to 299
        Network,         // no answer: refused, dropped, host not found, TLS failure
        Timeout,         // no progress within the transfer timeout
        InvalidReply,    // an answer the caller cannot use (bad JSON, missing keys)
        NotConfigured,   // no HTTP client handed over yet
        InsecureAddress, // a server address that is neither https nor loopback
        Storage,         // the secure store refused a write
    };

    ApiError(Kind kind, QString message, std::optional<int> statusCode = std::nullopt,
             QByteArray body = {});

    static ApiError httpStatus(int statusCode, QByteArray body, const QString& method,
                               const QString& path);

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    // The reply's status code when the server answered.
    std::optional<int> statusCode() const { return m_statusCode; }
    bool hasResponse() const { return m_statusCode.has_value(); }
    // The reply's body as received (empty when there was no reply).
    const QByteArray& body() const { return m_body; }

    bool isUnauthorized() const { return m_statusCode == 401; }
    // Transport-level failures, as opposed to an answer from the server.
    bool isConnectionFailure() const { return m_kind == Kind::Network || m_kind == Kind::Timeout; }

    QString toString() const;

    friend bool operator==(const ApiError& a, const ApiError& b) = default;

private:
    Kind m_kind;
    QString m_message;
    std::optional<int> m_statusCode;
    QByteArray m_body;
};

} // namespace orvane
