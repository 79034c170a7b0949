/*
 * Supplies the built-in addresses and decides by scheme and host whether a URL may be used.
 */
#include "core/network/server_address.h"

#include <QHostAddress>

namespace orvane {

QUrl ServerAddress::apiBaseUrl()
{
    return QUrl(QStringLiteral(ORVANE_API_BASE_URL));
}

QUrl ServerAddress::webSocketUrl()
{
    return QUrl(QStringLiteral(ORVANE_WS_URL));
}

bool ServerAddress::isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool ServerAddress::isAllowedApiUrl(const QUrl& url)
{
    return isAllowed(url, QStringLiteral("https"), QStringLiteral("http"));
}

bool ServerAddress::isAllowedWebSocketUrl(const QUrl& url)
{
    return isAllowed(url, QStringLiteral("wss"), QStringLiteral("ws"));
}

bool ServerAddress::isAllowed(const QUrl& url, const QString& secureScheme, const QString& plainScheme)
{
    // Comes first, so that an encrypted scheme without a host is refused too.
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == secureScheme) {
        return true;
    }
    return scheme == plainScheme && isLoopbackHost(url.host());
}

} // namespace orvane
