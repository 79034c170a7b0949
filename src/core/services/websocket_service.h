#pragma once

#include "core/utils/logger.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;
class QWebSocket;

namespace orvane {

class AuthService;

// The one WebSocket link to the sync server. It authenticates with the
// access token once the socket is open, pings every 30 s, hands
// "sync_required" and "data_update" from other devices to the sync engine
// through its callbacks, and reconnects with a doubling delay after a loss.
class WebSocketService : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    static constexpr std::chrono::milliseconds kPingInterval{30'000};
    static constexpr std::chrono::milliseconds kReconnectBase{2'000};
    static constexpr int kMaxBackoffExponent = 7; // 2 s × 2^7 = 256 s

    struct Options {
        QUrl url;
        // Multiplies every timer interval (ping, reconnect) so tests can run
        // the real sequence fast; the delays reported stay unscaled.
        double timeScale = 1.0;
    };

    explicit WebSocketService(AuthService& auth, QObject* parent = nullptr);
    WebSocketService(AuthService& auth, Options options, QObject* parent = nullptr);
    ~WebSocketService() override;

    QCoro::Task<void> connect();
    // Closes the link for good until the next connect.
    void disconnect();

    bool isConnected() const { return m_isConnected; }
    bool isConnecting() const { return m_isConnecting; }
    int reconnectAttempts() const { return m_reconnectAttempts; }
    bool isReconnectArmed() const;
    bool isPingArmed() const;

    // The unscaled delay before the given attempt (1-based).
    static std::chrono::milliseconds reconnectDelay(int attempt);

    std::function<void()> onConnected;
    std::function<void()> onSyncNeeded;
    std::function<void(const Json& data)> onDataUpdate;

Q_SIGNALS:
    // A reconnect was armed: the attempt number and its unscaled delay.
    void reconnectScheduled(int attempt, std::chrono::milliseconds delay);
    // The server accepted the token.
    void authenticated();
    // isConnected() changed, whichever way: views follow the link with it.
    void connectedChanged(bool connected);

private:
    void setConnected(bool connected);
    void send(const Json& message);
    void onData(const QString& message);
    void onOpened();
    void onError(const QString& error);
    void onDone();
    void scheduleReconnect();
    void startPingTimer();
    void dropSocket();
    int scaled(std::chrono::milliseconds interval) const;

    AuthService& m_auth;
    Options m_options;
    Logger m_logger{QStringLiteral("WebSocketService")};

    QPointer<QWebSocket> m_socket;
    QTimer* m_reconnectTimer;
    QTimer* m_pingTimer;
    bool m_isConnected = false;
    bool m_isConnecting = false;
    int m_reconnectAttempts = 0;
    std::optional<QString> m_deviceId;
    QString m_accessToken;
    // Bumped by disconnect, so a connect waiting for the token does not open
    // a socket after the link was closed.
    quint64 m_generation = 0;
};

} // namespace orvane
