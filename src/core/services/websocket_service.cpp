/*
 * Drives the sync link as a loop over two flags, connecting and connected, and one socket pointer.
 * connect() awaits the token and the device id, then opens a socket whose signals do the rest:
 * onOpened sends the token and starts the pings, onData routes messages to the callbacks, and
 * onError or onDone drops the socket and arms the retry timer, which calls connect() again.
 * disconnect() leaves the loop and bumps a generation counter, so that a connect() still waiting
 * gives up.
 */
#include "core/services/websocket_service.h"

#include "core/network/http_client.h"
#include "core/network/server_address.h"
#include "core/services/auth_service.h"
#include "core/utils/bounded_json.h"

#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <stdexcept>
#include <cmath>

namespace orvane {

namespace {

// The message's "deviceId" names this device only when it is a text equal
// to ours; absent, null or of another kind does not match.
bool isFromDevice(const nlohmann::ordered_json& message, const std::optional<QString>& deviceId)
{
    // Before a connect has obtained the device id nothing counts as our own, so a message is
    // handled as coming from elsewhere.
    if (!deviceId) {
        return false;
    }
    const auto it = message.find("deviceId");
    return it != message.end() && it->is_string() && QString::fromStdString(it->get<std::string>()) == *deviceId;
}

// A text is returned as it is and any other kind as its JSON, so 42 gives "42"; dumping a text as
// well would wrap it in quotes. Absent or null gives an empty string.
QString messageText(const nlohmann::ordered_json& message)
{
    const auto it = message.find("message");
    if (it == message.end() || it->is_null()) {
        return {};
    }
    return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}

} // namespace

WebSocketService::WebSocketService(AuthService& auth, QObject* parent)
    : WebSocketService(auth, Options{ServerAddress::webSocketUrl(), 1.0}, parent)
{
}

WebSocketService::WebSocketService(AuthService& auth, Options options, QObject* parent)
    : QObject(parent),
      m_auth(auth),
      m_options(std::move(options)),
      m_reconnectTimer(new QTimer(this)),
      m_pingTimer(new QTimer(this))
{
    // One shot per loss: a failed attempt arms the next one itself, with a longer delay.
    m_reconnectTimer->setSingleShot(true);
    m_reconnectTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_reconnectTimer, &QTimer::timeout, this, [this] {
        // connect() called by hand does not stop this timer, so the link may already be up or
        // opening when it fires.
        if (!m_isConnected && !m_isConnecting) {
            connect();
        }
    });
    QObject::connect(m_pingTimer, &QTimer::timeout, this, [this] {
        // A loss does not stop the ping timer, only disconnect() does; ticks that fall between two
        // links end here.
        if (m_isConnected) {
            send(Json{{"type", "ping"}});
        }
    });
    // Signed out by the server: the link's token is dead too, and retrying
    // with it would only be refused again.
    QObject::connect(&m_auth, &AuthService::sessionRefused, this, [this] { disconnect(); });
}

WebSocketService::~WebSocketService()
{
    // The socket is a child of this object, so its signals are cut while the members still exist;
    // closing it later could call onDone on a half-destroyed service.
    ++m_generation;
    dropSocket();
}

bool WebSocketService::isReconnectArmed() const
{
    return m_reconnectTimer->isActive();
}

bool WebSocketService::isPingArmed() const
{
    return m_pingTimer->isActive();
}

// Attempt 1 waits 2 s, attempt 2 waits 4 s, attempt 8 and all later ones 256 s. The clamp also
// turns 0 or less into the first delay and keeps the shift in range.
std::chrono::milliseconds WebSocketService::reconnectDelay(int attempt)
{
    const int exponent = std::clamp(attempt - 1, 0, kMaxBackoffExponent);
    return kReconnectBase * (1 << exponent);
}

// At a scale of 0.01, 2000 ms becomes 20 ms. The floor of 1 ms matters for tiny scales, since a
// timer of 0 ms fires on every pass of the event loop.
int WebSocketService::scaled(std::chrono::milliseconds interval) const
{
    const double ms = static_cast<double>(interval.count()) * m_options.timeScale;
    return static_cast<int>(std::max(1.0, std::round(ms)));
}

// Finishes when the socket starts opening, not when it is open. A missing token or a refused
// address ends without a retry, while an exception arms one.
QCoro::Task<void> WebSocketService::connect()
{
    if (m_isConnected || m_isConnecting) {
        m_logger.warning(QStringLiteral("Already connected or connecting"));
        co_return;
    }
    // Set before the first co_await, so that a second call made during the wait is turned away
    // above.
    m_isConnecting = true;
    const quint64 generation = m_generation;
    QPointer<WebSocketService> self(this);
    try {
        const std::optional<QString> token = co_await m_auth.getAccessToken();
        // The service may have been deleted during the wait, so self is tested before any member
        // is read. On a changed generation the flag is left alone: disconnect() has cleared it,
        // and a newer connect() may have set it again for itself.
        if (!self || m_generation != generation) {
            co_return;
        }
        if (!token || token->isEmpty()) {
            m_logger.warning(QStringLiteral("No access token, cannot connect to WebSocket"));
            m_isConnecting = false;
            co_return;
        }
        const QString deviceId = co_await m_auth.getDeviceId();
        if (!self || m_generation != generation) {
            co_return;
        }
        m_deviceId = deviceId;
        if (!ServerAddress::isAllowedWebSocketUrl(m_options.url)) {
            // The token would travel in clear text: never retry such an address.
            m_logger.error(QStringLiteral("WebSocket connection error"),
                           QStringLiteral("Refusing an address that is neither wss nor a loopback ws: ")
                               + m_options.url.toDisplayString());
            m_isConnecting = false;
            co_return;
        }
        // Kept as a member because the token is sent only later, from onOpened.
        m_accessToken = *token;

        dropSocket();
        auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        m_socket = socket;
        // As for a REST reply: a larger message closes the link instead of being held.
        socket->setMaxAllowedIncomingMessageSize(static_cast<quint64>(HttpClient::kMaxReplyBytes));
        socket->setMaxAllowedIncomingFrameSize(static_cast<quint64>(HttpClient::kMaxReplyBytes));
        QObject::connect(socket, &QWebSocket::connected, this, &WebSocketService::onOpened);
        QObject::connect(socket, &QWebSocket::textMessageReceived, this, &WebSocketService::onData);
        QObject::connect(socket, &QWebSocket::binaryMessageReceived, this,
                         [this](const QByteArray& message) { onData(QString::fromUtf8(message)); });
        // error names both a getter and a signal in QWebSocket, so qOverload picks the signal. The
        // text is read before onError drops the socket.
        QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                         [this, socket](QAbstractSocket::SocketError) { onError(socket->errorString()); });
        QObject::connect(socket, &QWebSocket::disconnected, this, &WebSocketService::onDone);
        socket->open(m_options.url);
    } catch (const std::exception& e) {
        // The exception can arrive after the service is gone, so even the logger must wait for
        // this test.
        if (!self) {
            co_return;
        }
        m_logger.error(QStringLiteral("WebSocket connection error"), e,
                       QStringLiteral("WebSocketService::connect"));
        m_isConnecting = false;
        scheduleReconnect();
    }
}

void WebSocketService::setConnected(bool connected)
{
    if (m_isConnected != connected) {
        m_isConnected = connected;
        Q_EMIT connectedChanged(connected);
    }
}

void WebSocketService::onOpened()
{
    // Must come before send(), which discards messages while not connected; the auth message would
    // be lost.
    setConnected(true);
    m_isConnecting = false;
    send(Json{{"type", "auth"}, {"token", m_accessToken.toStdString()}});
    startPingTimer();
    // Runs once the token is sent but before the server has answered; authenticated() reports the
    // acceptance.
    if (onConnected) {
        onConnected();
    }
}

// The attempt count is kept, so a failure after the next connect continues the back-off instead of
// restarting at 2 s.
void WebSocketService::disconnect()
{
    ++m_generation;
    m_pingTimer->stop();
    m_reconnectTimer->stop();
    dropSocket();
    setConnected(false);
    m_isConnecting = false;
}

void WebSocketService::dropSocket()
{
    if (!m_socket) {
        return;
    }
    QWebSocket* socket = m_socket;
    m_socket = nullptr;
    // Cut the signals first, so closing it reports no end of stream.
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->close();
    // Often reached from a signal of this very socket, as in onError or onDone; deleting it at
    // once would destroy the sender in the middle of its own emission.
    socket->deleteLater();
}

// Messages are not queued: without an open link they are dropped silently.
void WebSocketService::send(const Json& message)
{
    if (!m_socket || !m_isConnected) {
        return;
    }
    // dump() throws when a string holds invalid UTF-8.
    try {
        const QString text = QString::fromStdString(message.dump());
        m_socket->sendTextMessage(text);
    } catch (const std::exception& e) {
        m_logger.error(QStringLiteral("Error sending WebSocket message"), e, QStringLiteral("WebSocketService::send"));
    }
}

// Whatever is thrown here, by the checks or by a callback, is logged and the link stays open, so
// one bad message does not cost the connection.
void WebSocketService::onData(const QString& text)
{
    try {
        const QByteArray utf8 = text.toUtf8();
        const Json message = parseBoundedJson<Json>(utf8);
        if (message.is_discarded()) {
            throw std::runtime_error("WebSocket message is not JSON, or is nested too deep");
        }
        if (!message.is_object()) {
            throw std::runtime_error("WebSocket message is not a JSON object");
        }
        const auto typeIt = message.find("type");
        // The kind is tested first because get<std::string>() throws on anything but a text.
        const std::string type = typeIt != message.end() && typeIt->is_string() ? typeIt->get<std::string>() : "";

        if (type == "auth_success") {
            // Only an accepted token counts as a working link; until then the
            // back-off keeps growing against a server that refuses or drops us.
            m_reconnectAttempts = 0;
            Q_EMIT authenticated();
        } else if (type == "auth_error") {
            m_logger.error(QStringLiteral("WebSocket authentication failed"), messageText(message));
            disconnect();
        } else if (type == "sync_required") {
            // Skips the echo of our own change; a message without a deviceId still starts a sync.
            if (!isFromDevice(message, m_deviceId) && onSyncNeeded) {
                onSyncNeeded();
            }
        } else if (type == "data_update") {
            const auto dataIt = message.find("data");
            // Our own echo and absent or null data are ignored quietly, whereas data of another
            // kind, such as an array, is logged as an error.
            if (isFromDevice(message, m_deviceId) || dataIt == message.end() || dataIt->is_null()) {
                return;
            }
            if (!dataIt->is_object()) {
                throw std::runtime_error("data_update without a data object");
            }
            if (onDataUpdate) {
                onDataUpdate(*dataIt);
            }
        } else if (type == "error") {
            m_logger.error(QStringLiteral("WebSocket error"), messageText(message));
        }
    } catch (const std::exception& e) {
        m_logger.error(QStringLiteral("Error handling WebSocket message"), e,
                       QStringLiteral("WebSocketService::onData"));
    }
}

void WebSocketService::onError(const QString& error)
{
    m_logger.error(QStringLiteral("WebSocket error"), error);
    setConnected(false);
    m_isConnecting = false;
    // Cuts the signals too, so the disconnected that may follow an error does not reach onDone as
    // a second loss.
    dropSocket();
    scheduleReconnect();
}

void WebSocketService::onDone()
{
    setConnected(false);
    m_isConnecting = false;
    dropSocket();
    scheduleReconnect();
}

void WebSocketService::scheduleReconnect()
{
    // An armed retry keeps its time and is not counted twice.
    if (m_reconnectTimer->isActive()) {
        return;
    }
    // Counted before the delay is computed, so the first loss is attempt 1 with 2 s and the third
    // is attempt 3 with 8 s.
    ++m_reconnectAttempts;
    const auto delay = reconnectDelay(m_reconnectAttempts);
    m_reconnectTimer->start(scaled(delay));
    Q_EMIT reconnectScheduled(m_reconnectAttempts, delay);
}

void WebSocketService::startPingTimer()
{
    m_pingTimer->stop();
    m_pingTimer->start(scaled(kPingInterval));
}

} // namespace orvane
