/*
 * Builds the error value of a failed request and its one-line text. The reply body is stored apart
 * and does not appear in that text.
 */
#include "core/network/api_error.h"

namespace orvane {

ApiError::ApiError(Kind kind, QString message, std::optional<int> statusCode, QByteArray body)
    : m_kind(kind), m_message(std::move(message)), m_statusCode(statusCode), m_body(std::move(body))
{
}

ApiError ApiError::httpStatus(int statusCode, QByteArray body, const QString& method, const QString& path)
{
    // A 404 for GET on "/items" gives "The server answered GET /items with status code 404", which
    // toString() prefixes with "HTTP error 404: ".
    return ApiError(Kind::HttpStatus,
                    QStringLiteral("The server answered %1 with status code %2").arg(method + u' ' + path).arg(statusCode),
                    statusCode, std::move(body));
}

QString ApiError::toString() const
{
    switch (m_kind) {
    case Kind::HttpStatus:
        return QStringLiteral("HTTP error %1: %2").arg(m_statusCode.value_or(0)).arg(m_message);
    case Kind::Network:
        return QStringLiteral("network error: ") + m_message;
    case Kind::Timeout:
        return QStringLiteral("network timeout: ") + m_message;
    // These kinds get no prefix: their message stands alone, followed by the status code when
    // there is one.
    case Kind::InvalidReply:
    case Kind::NotConfigured:
    case Kind::InsecureAddress:
    case Kind::Storage:
        break;
    }
    if (m_statusCode) {
        return QStringLiteral("%1 (status code %2)").arg(m_message).arg(*m_statusCode);
    }
    return m_message;
}

} // namespace orvane
