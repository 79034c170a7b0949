#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;
class QWebSocket;

namespace orvane::test {

// The sync server as the program sees it, on 127.0.0.1 with one port:
// the account endpoints ("/auth/login" 200, "/auth/register" 201, "/auth/
// refresh", "/auth/logout", "/auth/profile"), "/sync/all" and
// "/sync/resolve-conflict" under "/api/v1", and a WebSocket endpoint that
// authenticates with the access token, answers "ping" and pushes
// "data_update" to the other devices of an account. It keeps its own
// records per account and can be scripted per test.
class TestSyncServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // What to do instead of (or before) the normal answer of one path.
    struct Script {
        std::optional<int> status{}; // answer with this status and `body`
        QByteArray body{};          // default for a forced status: {"error": "Forced failure"}
        std::chrono::milliseconds delay{0};
        bool dropConnection = false; // close the connection without an answer
        bool malformedJson = false;  // answer `status` (200 by default) with broken JSON
        bool hang = false;           // accept and never answer
        bool hold = false;           // answer as usual, but only once the test calls release()
        int times = 1;               // how many requests it applies to; -1 for all
        QList<QPair<QByteArray, QByteArray>> headers{}; // extra reply headers of a forced status
    };

    struct RecordedRequest {
        QByteArray method;
        QString path; // under "/api/v1", e.g. "/auth/login"
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        std::optional<QByteArray> header(const QByteArray& name) const;
        Json json() const;
    };

    struct WebSocketClient {
        QPointer<QWebSocket> socket;
        QString accountId; // empty until authenticated
        QString deviceId;
        QList<Json> received;
    };

    explicit TestSyncServer(QObject* parent = nullptr);
    ~TestSyncServer() override;

    // Listens on 127.0.0.1, REST and the WebSocket link on one port (an
    // ephemeral one unless given); false when it cannot.
    bool start();
    bool start(quint16 port);

    // "http://127.0.0.1:<port>", without "/api/v1".
    QUrl url() const;
    QUrl apiUrl() const;
    // "ws://127.0.0.1:<port>/ws", the same port as url().
    QUrl webSocketUrl() const;

    // Accounts. Returns the new account's id.
    QString addAccount(const QString& email, const QString& password, const QString& name = QStringLiteral("Test"));
    std::optional<QString> accountId(const QString& email) const;

    // Tokens: issues a session as a sign-in would.
    struct Session {
        QString accessToken;
        QString refreshToken;
    };
    Session issueSession(const QString& email, const QString& deviceId);
    // Every access token issued so far stops working; refresh tokens stay.
    void expireAccessTokens();
    // Refresh tokens stop working too.
    void revokeRefreshTokens();
    bool isAccessTokenValid(const QString& token) const;
    bool isRefreshTokenValid(const QString& token) const;

    // Scripting and observation.
    void script(const QString& path, Script script);
    void clearScripts();
    // Sends the answers held back for the path, in the order they came in.
    void release(const QString& path);
    int heldCount(const QString& path) const { return static_cast<int>(m_held.value(path).size()); }
    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requests(const QString& path) const;
    void clearRequests() { m_requests.clear(); }

    // Records kept for an account: type is "tags", "activities" or "knowledge".
    QList<Json> records(const QString& email, const QString& type) const;
    std::optional<Json> record(const QString& email, const QString& type, const QString& id) const;
    // Stores a record as another device would (version and time bumped),
    // and pushes "data_update" to the account's sockets unless told not to.
    Json putRecord(const QString& email, const QString& type, Json record, const QString& fromDeviceId = {},
                   bool push = true);

    // WebSocket side.
    QList<WebSocketClient> webSocketClients() const;
    int authenticatedSocketCount(const QString& email) const;
    // Sockets not closed yet, authenticated or not.
    int openSocketCount() const;
    // Sends a message to every authenticated socket of the account except those of `exceptDeviceId`.
    void pushToAccount(const QString& email, const Json& message, const QString& exceptDeviceId = {});
    void closeWebSockets();
    // When false, "ping" gets no "pong".
    void setAnswerPings(bool answer) { m_answerPings = answer; }
    // What other devices of the account hear after a "/sync/all" that
    // stored changes: the changed records, a bare notice, or both.
    enum class Push { DataUpdate, SyncRequired, Both, Nothing };
    void setPush(Push push) { m_push = push; }

    // A file served outside "/api/v1" (e.g. a profile picture), recorded
    // among the requests under its full path.
    void serveFile(const QString& path, QByteArray bytes, QByteArray contentType = "image/png");
    // The profile's "avatar_url"; none by default.
    void setAvatarUrl(const QString& email, const QString& url);

    static QString isoNow();

Q_SIGNALS:
    void requestReceived(const QString& path);
    void webSocketMessageReceived();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct StoredRecord {
        Json json;
        int version = 0;
        QDateTime modifiedAt;
    };
    struct Account {
        QString id;
        QString email;
        QString password;
        QString name;
        QString avatarUrl;
        QMap<QString, QMap<QString, StoredRecord>> records; // type → id → record
    };
    struct TokenInfo {
        QString accountId;
        QString deviceId;
        bool valid = true;
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers{};
    };

    Reply route(const RecordedRequest& request);
    Reply handleRegister(const Json& body, const RecordedRequest& request);
    Reply handleLogin(const Json& body, const RecordedRequest& request);
    Reply handleRefresh(const Json& body);
    Reply handleLogout(const Json& body);
    Reply handleProfile(const Account& account);
    Reply handleSyncAll(Account& account, const TokenInfo& token, const Json& body);
    Reply handleResolveConflict(Account& account, const Json& body);

    Account* authorizedAccount(const RecordedRequest& request, TokenInfo* token = nullptr);
    Account* accountByEmail(const QString& email);
    const Account* accountByEmail(const QString& email) const;
    Json userJson(const Account& account) const;
    Json sessionReply(const Account& account, const QString& deviceId);
    StoredRecord& store(Account& account, const QString& type, Json record);

    static void writeReply(QTcpSocket* socket, int status, const QByteArray& body,
                           const QList<QPair<QByteArray, QByteArray>>& headers = {});
    static Reply json(int status, const Json& body);
    static Reply error(int status, const QString& message);

    void onNewWebSocket();
    void onWebSocketMessage(QWebSocket* socket, const QString& text);
    static void sendJson(QWebSocket* socket, const Json& message);

    quint16 m_port = 0;
    QHash<QString, Account> m_accounts; // id → account
    QHash<QString, TokenInfo> m_accessTokens;
    QHash<QString, TokenInfo> m_refreshTokens;
    QHash<QString, QList<Script>> m_scripts;
    QList<RecordedRequest> m_requests;
    QList<WebSocketClient> m_sockets;
    QList<QPointer<QTcpSocket>> m_hanging;
    QHash<QString, QList<std::function<void()>>> m_held; // path → answers not yet sent
    QHash<QString, QPair<QByteArray, QByteArray>> m_files; // path → bytes, content type
    bool m_answerPings = true;
    Push m_push = Push::DataUpdate;
    int m_nextAccount = 1;
};

} // namespace orvane::test
