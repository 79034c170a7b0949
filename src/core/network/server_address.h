#pragma once

#include <QString>
#include <QUrl>

namespace orvane {

// The sync server's addresses, fixed at build time, and the rule every
// address must pass before anything is sent to it: an encrypted scheme, or
// the plain one for a server on this machine only.
class ServerAddress {
public:
    static QUrl apiBaseUrl();
    static QUrl webSocketUrl();

    static bool isLoopbackHost(const QString& host);
    // https, or http with a loopback host.
    static bool isAllowedApiUrl(const QUrl& url);
    // wss, or ws with a loopback host.
    static bool isAllowedWebSocketUrl(const QUrl& url);

private:
    static bool isAllowed(const QUrl& url, const QString& secureScheme, const QString& plainScheme);
};

} // namespace orvane
