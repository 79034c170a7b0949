/*
 * Exercises the WebSocket link of the sync client against a local test server, from the first
 * token handshake to backoff after repeated losses. A typical case signs a client in, subscribes
 * to the link's callbacks or signals, calls connect() and then spins waitFor() until a condition
 * holds, because the answers arrive through the event loop. The fixture owns the server and a list
 * of captured log lines, which is how refused or failed steps are observed. Some cases build a
 * second link on the signed-in client's auth object and point it at another address. A time scale
 * shrinks the real waits, while the reported reconnect delays stay in unscaled milliseconds.
 */
#include "sync_client.h"

#include "core/network/http_client.h"
#include "core/utils/logger.h"

#include <QTcpServer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <vector>

namespace orvane::test {
namespace {

using Json = nlohmann::ordered_json;
using std::chrono::milliseconds;

const QString kEmail = QStringLiteral("anna@example.org");
const QString kPassword = QStringLiteral("Secret-Pass-123");

// Gives each test its own server, with one registered account, and its own log capture. Tests look
// at both ends: the client's state and what the server saw.
class WebSocketLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        server.addAccount(kEmail, kPassword);
        // The sink captures this fixture by pointer, so TearDown() has to reset it before the
        // fixture is destroyed; otherwise later log calls would write into a dead object.
        Logger::setSink([this](const QString& line) { logLines.append(line); });
    }
    void TearDown() override { Logger::resetSink(); }

    // Substring search over what was captured since the start of the test or since the last
    // logLines.clear(). Older lines still match, so a test that expects the same text twice must
    // clear the list in between.
    bool logged(const QString& text) const
    {
        for (const auto& line : logLines) {
            if (line.contains(text)) {
                return true;
            }
        }
        return false;
    }

    // Connects and waits for "auth_success".
    void connectAndAuthenticate(LinkClient& client)
    {
        bool authenticated = false;
        // Subscribed before connect() so the signal can't be missed. The slot writes to a local
        // variable, hence the disconnect once the wait is over.
        auto connection = QObject::connect(&client.socket, &WebSocketService::authenticated,
                                           [&authenticated] { authenticated = true; });
        client.socket.connect();
        ASSERT_TRUE(waitFor([&] { return authenticated; }));
        QObject::disconnect(connection);
    }

    // The messages the server received from the client's device.
    QList<Json> receivedFrom(const QString& deviceId) const
    {
        // Joins the messages of the sockets with this device id in the server's list, so the
        // result isn't tied to a single connection.
        QList<Json> all;
        for (const auto& client : server.webSocketClients()) {
            if (client.deviceId == deviceId) {
                all += client.received;
            }
        }
        return all;
    }

    TestSyncServer server;
    QStringList logLines;
};

// The handshake seen from both ends: the client reports itself connected exactly once, and the
// first message the server got is "auth" carrying the same token that the auth object hands out.
TEST_F(WebSocketLinkTest, SyncLinkAuthenticatesWithTheAccessTokenOnOpen)
{
    LinkClient client(server);
    client.signIn(kEmail, kPassword);
    int connected = 0;
    client.socket.onConnected = [&connected] { ++connected; };

    connectAndAuthenticate(client);

    EXPECT_TRUE(client.socket.isConnected());
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(server.authenticatedSocketCount(kEmail), 1);
    const auto received = receivedFrom(client.deviceId());
    ASSERT_FALSE(received.isEmpty());
    EXPECT_EQ(received.first().at("type"), "auth");
    EXPECT_EQ(QString::fromStdString(received.first().at("token").get<std::string>()),
              QCoro::waitFor(client.auth.getAccessToken()).value_or(QString()));

    // A second connect while connected is refused.
    client.socket.connect();
    // Checked without waiting, so the refusal must be logged before connect() first gives control
    // back.
    EXPECT_TRUE(logged(QStringLiteral("Already connected or connecting")));
}

// Runs a table of messages through one authenticated link and counts which callback each one
// reaches. A message is dropped as an echo only if its deviceId is the client's own.
TEST_F(WebSocketLinkTest, SyncLinkDispatchesMessagesAndDropsItsOwnEcho)
{
    LinkClient client(server);
    client.signIn(kEmail, kPassword);
    const QString ownId = client.deviceId();
    QList<Json> updates;
    int syncNeeded = 0;
    client.socket.onDataUpdate = [&updates](const Json& data) { updates.append(data); };
    client.socket.onSyncNeeded = [&syncNeeded] { ++syncNeeded; };
    connectAndAuthenticate(client);

    const Json data{{"tags", Json::array({Json{{"id", "t1"}, {"name", "Work"}}})}};
    // The two numbers are the callback calls expected for this message alone, without the marker
    // that follows it.
    struct Case {
        const char* name;
        Json message;
        int updates;
        int syncNeeded;
    };
    // A missing or null deviceId counts as another device, so the update is delivered. Missing or
    // null data delivers nothing, and an unknown or absent type is ignored.
    const std::vector<Case> cases{
        {"own data_update", Json{{"type", "data_update"}, {"deviceId", ownId.toStdString()}, {"data", data}}, 0, 0},
        {"other data_update", Json{{"type", "data_update"}, {"deviceId", "other"}, {"data", data}}, 1, 0},
        {"data_update without deviceId", Json{{"type", "data_update"}, {"data", data}}, 1, 0},
        {"data_update with null deviceId", Json{{"type", "data_update"}, {"deviceId", nullptr}, {"data", data}}, 1, 0},
        {"data_update without data", Json{{"type", "data_update"}, {"deviceId", "other"}}, 0, 0},
        {"data_update with null data", Json{{"type", "data_update"}, {"data", nullptr}}, 0, 0},
        {"own sync_required", Json{{"type", "sync_required"}, {"deviceId", ownId.toStdString()}}, 0, 0},
        {"other sync_required", Json{{"type", "sync_required"}, {"deviceId", "other"}}, 0, 1},
        {"sync_required without deviceId", Json{{"type", "sync_required"}}, 0, 1},
        {"pong", Json{{"type", "pong"}}, 0, 0},
        {"unknown type", Json{{"type", "party"}}, 0, 0},
        {"no type", Json{{"deviceId", "other"}}, 0, 0},
    };
    // Grows with each case, so a marker left from an earlier case can't end the wait too soon.
    int marker = 0;
    for (const auto& c : cases) {
        updates.clear();
        syncNeeded = 0;
        server.pushToAccount(kEmail, c.message);
        // Messages arrive in order: once a marker update is in, the case's
        // message has been handled.
        const Json markerData{{"marker", ++marker}};
        // Needed because several cases expect no callback, and silence can't be waited for. The
        // marker comes from "other", so the echo filter lets it through.
        server.pushToAccount(kEmail, Json{{"type", "data_update"}, {"deviceId", "other"}, {"data", markerData}});
        ASSERT_TRUE(waitFor([&] { return !updates.isEmpty() && updates.back() == markerData; })) << c.name;
        // Takes the marker off before counting: another device's update leaves {data, marker}, so
        // 1 remains, while an own echo leaves {marker}, so 0 remains.
        updates.removeLast();
        EXPECT_EQ(updates.size(), c.updates) << c.name;
        EXPECT_EQ(syncNeeded, c.syncNeeded) << c.name;
        // EXPECT_EQ doesn't stop the test, so the emptiness check keeps first() from being called
        // on an empty list after a failed count.
        if (c.updates == 1 && !updates.isEmpty()) {
            EXPECT_EQ(updates.first(), data) << c.name;
        }
    }
    EXPECT_TRUE(client.socket.isConnected());
}

// Four bad messages go over the same link. Each must end in a log line, with no callback called
// and the connection still open.
TEST_F(WebSocketLinkTest, SyncLinkLogsBadMessagesAndKeepsTheLink)
{
    LinkClient client(server);
    client.signIn(kEmail, kPassword);
    int calls = 0;
    client.socket.onDataUpdate = [&calls](const Json&) { ++calls; };
    client.socket.onSyncNeeded = [&calls] { ++calls; };
    connectAndAuthenticate(client);

    // The brackets balance, so this is well-formed JSON nested 50,000 levels deep inside "tags".
    // It must end as a logged error and not exhaust the stack.
    const QString deep = QStringLiteral(R"({"type":"data_update","data":{"tags":)") + QString(50000, QLatin1Char('['))
        + QString(50000, QLatin1Char(']')) + QStringLiteral(R"(,"activities":[]}})");
    for (const QString& text : {QStringLiteral("not json {"), QStringLiteral("[1,2,3]"),
                                QStringLiteral(R"({"type":"data_update","data":[1]})"), deep}) {
        // Without this, the line logged for the previous message would satisfy the wait for the
        // next one.
        logLines.clear();
        // Written straight to the server's sockets, since pushToAccount() takes a Json value and
        // couldn't carry text that doesn't parse.
        for (const auto& socket : server.webSocketClients()) {
            if (socket.socket) {
                socket.socket->sendTextMessage(text);
            }
        }
        ASSERT_TRUE(waitFor([&] { return logged(QStringLiteral("Error handling WebSocket message")); }))
            << text.toStdString();
    }
    // A well-formed error sent after authentication is only logged. Unlike a rejected token, it
    // leaves the link up.
    server.pushToAccount(kEmail, Json{{"type", "error"}, {"message", "Slow down"}});
    ASSERT_TRUE(waitFor([&] { return logged(QStringLiteral("WebSocket error")); }));
    EXPECT_TRUE(logged(QStringLiteral("Error: Slow down")));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(client.socket.isConnected());
}

// A message past the 64 MB of a REST reply is never held: the link closes
// and starts again, and what comes after is heard.
TEST_F(WebSocketLinkTest, SyncLinkClosesOnAMessageLongerThanTheLimitAndReconnects)
{
    // At this scale the first reconnect delay of 2000 ms shrinks to about 1 ms.
    LinkClient client(server, 0.0005);
    client.signIn(kEmail, kPassword);
    QList<Json> updates;
    int authentications = 0;
    client.socket.onDataUpdate = [&updates](const Json& data) { updates.append(data); };
    QObject::connect(&client.socket, &WebSocketService::authenticated, [&authentications] { ++authentications; });
    client.socket.connect();
    ASSERT_TRUE(waitFor([&] { return authentications == 1; }));

    // The name alone fills the limit, one byte per 'x', so the JSON around it pushes the message
    // over.
    const QString huge = QStringLiteral(R"({"type":"data_update","data":{"tags":[{"id":"t1","name":")")
        + QString(HttpClient::kMaxReplyBytes, QLatin1Char('x')) + QStringLiteral(R"("}]}})");
    for (const auto& socket : server.webSocketClients()) {
        if (socket.socket) {
            // One frame, so the link can refuse it by its header.
            socket.socket->setOutgoingFrameSize(static_cast<quint64>(huge.size()) * 2);
            socket.socket->sendTextMessage(huge);
        }
    }
    // A second authentication can only follow a close and a reconnect, so this one wait covers
    // both. It gets a longer timeout because of the size of the payload.
    ASSERT_TRUE(waitFor([&] { return authentications == 2; }, 20000));
    const Json after{{"marker", 1}};
    server.pushToAccount(kEmail, Json{{"type", "data_update"}, {"data", after}});
    ASSERT_TRUE(waitFor([&] { return !updates.isEmpty(); }));
    // Comparing the whole list also shows that the oversized update never reached the callback.
    EXPECT_EQ(updates, QList<Json>{after});
}

TEST_F(WebSocketLinkTest, SyncLinkPingsWhileConnected)
{
    LinkClient client(server, 0.002); // ping every 60 ms
    client.signIn(kEmail, kPassword);
    connectAndAuthenticate(client);
    const QString id = client.deviceId();
    // Counts only "ping", because the same list also holds the "auth" message from the handshake.
    auto pings = [&] {
        int n = 0;
        for (const auto& m : receivedFrom(id)) {
            n += m.value("type", "") == "ping" ? 1 : 0;
        }
        return n;
    };
    // Three pings show that the timer repeats; a single one could come from a one-off send.
    ASSERT_TRUE(waitFor([&] { return pings() >= 3; }));
    EXPECT_TRUE(client.socket.isPingArmed());

    // Closed: the ping timer stops with the socket.
    client.socket.disconnect();
    EXPECT_FALSE(client.socket.isPingArmed());
    ASSERT_TRUE(waitFor([&] { return server.authenticatedSocketCount(kEmail) == 0; }));
}

TEST_F(WebSocketLinkTest, SyncLinkAuthErrorEndsReconnecting)
{
    LinkClient client(server);
    client.signIn(kEmail, kPassword);
    // Done after signing in, so the client still holds a token and sends it, and the refusal comes
    // from the server.
    server.expireAccessTokens();
    int scheduled = 0;
    QObject::connect(&client.socket, &WebSocketService::reconnectScheduled, [&scheduled] { ++scheduled; });

    client.socket.connect();
    ASSERT_TRUE(waitFor([&] { return logged(QStringLiteral("WebSocket authentication failed")); }));
    // Once both ends are closed, the close has brought no reconnect.
    ASSERT_TRUE(waitFor([&] { return server.openSocketCount() == 0; }));
    // Runs events still queued on the client, so that a reconnect triggered late by the close
    // would show up in the checks below.
    deliverPosted();
    EXPECT_FALSE(client.socket.isConnected());
    EXPECT_FALSE(client.socket.isConnecting());
    EXPECT_FALSE(client.socket.isReconnectArmed());
    EXPECT_EQ(scheduled, 0);
    EXPECT_TRUE(logged(QStringLiteral("Error: Invalid token")));
}

// Having no token ends the attempt without arming a retry, so nothing happens until connect() is
// called again after sign-in. The same link object is then usable.
TEST_F(WebSocketLinkTest, SyncLinkWithoutTokenStaysIdleUntilSignedIn)
{
    LinkClient client(server);
    client.socket.connect();
    ASSERT_TRUE(waitFor([&] { return !client.socket.isConnecting(); }));
    EXPECT_TRUE(logged(QStringLiteral("No access token, cannot connect to WebSocket")));
    EXPECT_FALSE(client.socket.isReconnectArmed());
    EXPECT_FALSE(client.socket.isConnected());

    client.signIn(kEmail, kPassword);
    connectAndAuthenticate(client);
    EXPECT_TRUE(client.socket.isConnected());
}

TEST_F(WebSocketLinkTest, SyncLinkRefusesAPlainAddressOffThisMachine)
{
    LinkClient client(server);
    client.signIn(kEmail, kPassword);
    // Borrows the signed-in auth object, so a missing token can't be the reason for the failure.
    // The outcome is final: an error is logged and no reconnect is armed.
    WebSocketService remote(client.auth, WebSocketService::Options{QUrl(QStringLiteral("ws://example.org/ws")), kTimeScale});
    remote.connect();
    ASSERT_TRUE(waitFor([&] { return !remote.isConnecting(); }));
    EXPECT_TRUE(logged(QStringLiteral("WebSocket connection error")));
    EXPECT_FALSE(remote.isConnected());
    EXPECT_FALSE(remote.isReconnectArmed());
}

TEST_F(WebSocketLinkTest, SyncLinkBacksOffAgainstAnUnreachableServer)
{
    LinkClient client(server);
    client.signIn(kEmail, kPassword);
    // Listening on port 0 lets the system pick a free port. Closing the listener then leaves an
    // address on this machine where connections are refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    WebSocketService link(client.auth,
                          WebSocketService::Options{QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)), 0.0005});
    std::vector<qint64> delays;
    QObject::connect(&link, &WebSocketService::reconnectScheduled,
                     [&delays](int, milliseconds delay) { delays.push_back(delay.count()); });

    link.connect();
    // The nine delays are nominal. The eight waits before the ninth add up to 510 s, or about 255
    // ms at a scale of 0.0005.
    ASSERT_TRUE(waitFor([&] { return delays.size() >= 9; }, 10000));
    link.disconnect();
    const std::vector<qint64> expected{2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 256000};
    // Only the first nine are compared, since another delay may be recorded before disconnect()
    // takes effect.
    EXPECT_EQ(std::vector<qint64>(delays.begin(), delays.begin() + 9), expected);
    EXPECT_FALSE(link.isReconnectArmed());
}

// A server that accepts the socket and closes it before any "auth_success":
// the link must not treat the open socket as success.
TEST_F(WebSocketLinkTest, SyncLinkBacksOffWhenTheServerDropsBeforeAuthenticating)
{
    LinkClient client(server);
    client.signIn(kEmail, kPassword);
    QWebSocketServer dropping(QStringLiteral("dropping"), QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(dropping.listen(QHostAddress::LocalHost, 0));
    // Takes pending sockets until the queue returns null. Each is closed at once and freed through
    // deleteLater(), which waits for the event loop.
    QObject::connect(&dropping, &QWebSocketServer::newConnection, [&dropping] {
        while (QWebSocket* s = dropping.nextPendingConnection()) {
            s->close();
            s->deleteLater();
        }
    });
    WebSocketService link(client.auth, WebSocketService::Options{
        QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(dropping.serverPort())), 0.0005});
    std::vector<qint64> delays;
    QObject::connect(&link, &WebSocketService::reconnectScheduled,
                     [&delays](int, milliseconds delay) { delays.push_back(delay.count()); });
    link.connect();
    ASSERT_TRUE(waitFor([&] { return delays.size() >= 5; }, 10000));
    link.disconnect();
    // The delays keep doubling although every attempt got an open socket. Resetting the count on
    // open would give 2000 five times.
    EXPECT_EQ(std::vector<qint64>(delays.begin(), delays.begin() + 5),
              (std::vector<qint64>{2000, 4000, 8000, 16000, 32000}));
}

TEST_F(WebSocketLinkTest, SyncLinkStartsAgainAtTwoSecondsAfterAuthenticating)
{
    LinkClient client(server, 0.0005);
    client.signIn(kEmail, kPassword);
    std::vector<qint64> delays;
    int authentications = 0;
    QObject::connect(&client.socket, &WebSocketService::reconnectScheduled,
                     [&delays](int, milliseconds delay) { delays.push_back(delay.count()); });
    QObject::connect(&client.socket, &WebSocketService::authenticated, [&authentications] { ++authentications; });

    client.socket.connect();
    for (int loss = 1; loss <= 3; ++loss) {
        // The loss must come after authentication. Closing earlier would count as one more failed
        // attempt, and the next delay would be 4000.
        ASSERT_TRUE(waitFor([&] { return authentications == loss; }));
        server.closeWebSockets();
        ASSERT_TRUE(waitFor([&] { return delays.size() == static_cast<size_t>(loss); }));
    }
    ASSERT_TRUE(waitFor([&] { return authentications == 4; }));
    EXPECT_EQ(delays, (std::vector<qint64>{2000, 2000, 2000}));
    // Checked after the fourth authentication, which has cleared the attempt counted for the third
    // loss.
    EXPECT_EQ(client.socket.reconnectAttempts(), 0);
}

TEST_F(WebSocketLinkTest, SyncLinkDisconnectArmsNothing)
{
    LinkClient client(server);
    client.signIn(kEmail, kPassword);
    connectAndAuthenticate(client);
    client.socket.disconnect();
    EXPECT_FALSE(client.socket.isConnected());
    ASSERT_TRUE(waitFor([&] { return server.openSocketCount() == 0; }));
    deliverPosted();
    EXPECT_FALSE(client.socket.isReconnectArmed());
    EXPECT_FALSE(client.socket.isConnecting());

    // A disconnect while the token is being read leaves the link closed:
    // the connect ends without opening a socket.
    auto connecting = client.socket.connect();
    client.socket.disconnect();
    // Drives the pending connect to its end, so the checks below see its final state and not one
    // still in progress.
    QCoro::waitFor(std::move(connecting));
    deliverPosted();
    EXPECT_FALSE(client.socket.isConnected());
    EXPECT_FALSE(client.socket.isConnecting());
    EXPECT_EQ(server.authenticatedSocketCount(kEmail), 0);
}

// From attempt 1 the delay is 2000 * 2^(attempt - 1): attempt 5 gives 2000 * 16 = 32000 and
// attempt 8 gives 2000 * 128 = 256000, the cap. Attempt 0 is treated like 1. Attempt 100 checks
// that the doubling is bounded, as 2^99 doesn't fit in 64 bits.
TEST(SyncLinkDelay, DoublesFromTwoSecondsUpTo256)
{
    const std::vector<std::pair<int, qint64>> table{{0, 2000}, {1, 2000}, {2, 4000}, {5, 32000},
                                                    {8, 256000}, {9, 256000}, {100, 256000}};
    for (const auto& [attempt, ms] : table) {
        EXPECT_EQ(WebSocketService::reconnectDelay(attempt).count(), ms) << attempt;
    }
}

} // namespace
} // namespace orvane::test
