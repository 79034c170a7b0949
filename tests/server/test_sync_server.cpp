/*
 * Answers the REST calls and WebSocket messages of a sync client from memory, and lets a test
 * steer those answers. An API request is recorded and announced, then checked against the scripts
 * queued for its path; without a script that settles it, route() picks the handler. Handlers work
 * on the accounts and on two token tables, which the WebSocket side reads too: a socket gets its
 * account and device from the access token it sends. Changes that arrive by sync go through
 * store() and are then pushed to the account's other devices. start() has to succeed before the
 * address methods give a usable port.
 */
#include "server/test_sync_server.h"

#include <QHttpServerRequest>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>

#include <utility>

namespace orvane::test {

namespace {

const QString kApiPrefix = QStringLiteral("/api/v1");
// The order in which handleSyncAll() applies incoming lists and writes outgoing ones. A key under
// "changes" that is not named here is ignored without an error.
const QStringList kTypes{QStringLiteral("tags"), QStringLiteral("activities"), QStringLiteral("knowledge")};

// A missing key, a value that is not a string and an object that is not one all give an empty
// string, so handlers test isEmpty() once for "absent or unusable" and get<std::string>() cannot
// throw.
QString text(const nlohmann::ordered_json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || !object.at(key).is_string()) {
        return {};
    }
    return QString::fromStdString(object.at(key).get<std::string>());
}

// The random UUID keeps tokens distinct, and the prefix tells the kinds apart in a log: "at-" for
// access tokens, "rt-" for refresh tokens.
QString newToken(const char* prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// These spellings matter beyond the record: route() compares them with "GET" and "POST". Any
// method without a case of its own becomes "OTHER".
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    default: return "OTHER";
    }
}

// The wire form's type name of a "/sync/all" list.
QString conflictType(const QString& listName)
{
    if (listName == QLatin1String("tags")) {
        return QStringLiteral("tag");
    }
    if (listName == QLatin1String("activities")) {
        return QStringLiteral("activity");
    }
    return QStringLiteral("knowledge");
}

// The way back from conflictType(), but for names a client sends: an unknown one gives nullopt,
// which handleResolveConflict() turns into a 400.
std::optional<QString> listName(const QString& entityType)
{
    if (entityType == QLatin1String("tag")) {
        return QStringLiteral("tags");
    }
    if (entityType == QLatin1String("activity")) {
        return QStringLiteral("activities");
    }
    if (entityType == QLatin1String("knowledge")) {
        return QStringLiteral("knowledge");
    }
    return std::nullopt;
}

} // namespace

// Header names are compared without regard to case, as HTTP asks, and the first match wins. A
// header sent with an empty value gives an empty array, not nullopt.
std::optional<QByteArray> TestSyncServer::RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

TestSyncServer::Json TestSyncServer::RecordedRequest::json() const
{
    // With exceptions switched off, a malformed body gives a discarded value. Its is_object() is
    // false, which is how route() notices it.
    return Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
}

TestSyncServer::TestSyncServer(QObject* parent)
    : QAbstractHttpServer(parent)
{
    // The link is upgraded from the REST port, as on the real server: one
    // address serves both.
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &TestSyncServer::onNewWebSocket);
}

TestSyncServer::~TestSyncServer()
{
    // Sockets left hanging by a script never got an answer, so they are cut here and their clients
    // see the connection end. Some may be gone already, hence the null test.
    for (const auto& socket : std::as_const(m_hanging)) {
        if (socket) {
            socket->abort();
        }
    }
    closeWebSockets();
}

bool TestSyncServer::start()
{
    return start(0);
}

// Port 0 lets the system choose a free port. listen() returns the port it really got, or 0 on
// failure, so m_port serves both as the result and as the source of the addresses.
bool TestSyncServer::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QUrl TestSyncServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

QUrl TestSyncServer::apiUrl() const
{
    return QUrl(url().toString() + kApiPrefix);
}

QUrl TestSyncServer::webSocketUrl() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(m_port));
}

// Local time with milliseconds and no offset. handleSyncAll() parses "lastSyncAt" with the same
// format, so a "serverTime" handed back by a client on the next sync reads as the same moment.
QString TestSyncServer::isoNow()
{
    return QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
}

// ---- accounts and tokens ----

QString TestSyncServer::addAccount(const QString& email, const QString& password, const QString& name)
{
    // Ids count up from m_nextAccount, such as "user-7" and then "user-8". The address is not
    // checked for duplicates here; handleRegister() does that before it calls.
    Account account;
    account.id = QStringLiteral("user-%1").arg(m_nextAccount++);
    account.email = email;
    account.password = password;
    account.name = name;
    m_accounts.insert(account.id, account);
    return account.id;
}

std::optional<QString> TestSyncServer::accountId(const QString& email) const
{
    const Account* account = accountByEmail(email);
    return account ? std::optional<QString>(account->id) : std::nullopt;
}

TestSyncServer::Account* TestSyncServer::accountByEmail(const QString& email)
{
    for (auto& account : m_accounts) {
        if (account.email.compare(email, Qt::CaseInsensitive) == 0) {
            return &account;
        }
    }
    return nullptr;
}

const TestSyncServer::Account* TestSyncServer::accountByEmail(const QString& email) const
{
    // The cast only shares the search above; the result goes out as const again.
    return const_cast<TestSyncServer*>(this)->accountByEmail(email);
}

// The account must exist, which the assertion checks in debug builds. Both tokens remember the
// device, and sessions issued earlier stay valid, so one account can be logged in on several
// devices.
TestSyncServer::Session TestSyncServer::issueSession(const QString& email, const QString& deviceId)
{
    Account* account = accountByEmail(email);
    Q_ASSERT(account);
    Session session{newToken("at-"), newToken("rt-")};
    m_accessTokens.insert(session.accessToken, TokenInfo{account->id, deviceId, true});
    m_refreshTokens.insert(session.refreshToken, TokenInfo{account->id, deviceId, true});
    return session;
}

// Tokens are marked, not removed, and those issued later are valid again. A WebSocket that has
// already authenticated keeps its account, since the token is looked at only when an "auth"
// message comes in.
void TestSyncServer::expireAccessTokens()
{
    for (auto& token : m_accessTokens) {
        token.valid = false;
    }
}

void TestSyncServer::revokeRefreshTokens()
{
    for (auto& token : m_refreshTokens) {
        token.valid = false;
    }
}

bool TestSyncServer::isAccessTokenValid(const QString& token) const
{
    const auto it = m_accessTokens.constFind(token);
    return it != m_accessTokens.constEnd() && it->valid;
}

bool TestSyncServer::isRefreshTokenValid(const QString& token) const
{
    const auto it = m_refreshTokens.constFind(token);
    return it != m_refreshTokens.constEnd() && it->valid;
}

// ---- scripting ----

void TestSyncServer::script(const QString& path, Script script)
{
    // Scripts for one path queue up and are used in the order they were added. The path is the one
    // left after the API prefix is cut, such as "/sync/all".
    m_scripts[path].append(std::move(script));
}

void TestSyncServer::clearScripts()
{
    m_scripts.clear();
}

QList<TestSyncServer::RecordedRequest> TestSyncServer::requests(const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const auto& request : m_requests) {
        // API requests are recorded without the "/api/v1" prefix, served files under their full
        // path, so the path asked for has to follow the same form.
        if (request.path == path) {
            matching.append(request);
        }
    }
    return matching;
}

// ---- records ----

QList<TestSyncServer::Json> TestSyncServer::records(const QString& email, const QString& type) const
{
    QList<Json> list;
    if (const Account* account = accountByEmail(email)) {
        for (const auto& stored : account->records.value(type)) {
            list.append(stored.json);
        }
    }
    return list;
}

// An unknown account, type or id gives nullopt alike. The record is returned as a copy, so later
// changes on the server do not show in it.
std::optional<TestSyncServer::Json> TestSyncServer::record(const QString& email, const QString& type,
                                                           const QString& id) const
{
    const Account* account = accountByEmail(email);
    if (!account) {
        return std::nullopt;
    }
    const auto records = account->records.value(type);
    const auto it = records.constFind(id);
    return it == records.constEnd() ? std::nullopt : std::optional<Json>(it->json);
}

// Every write of a record ends here, which keeps version, times and JSON in step. No version is
// compared: callers that care about conflicts check first. The reference points into the account's
// records, so use or copy it before the next write.
TestSyncServer::StoredRecord& TestSyncServer::store(Account& account, const QString& type, Json record)
{
    const QString id = text(record, "id");
    auto& records = account.records[type];
    StoredRecord& stored = records[id];
    // operator[] has just made an entry if there was none, and a fresh entry still holds null
    // JSON.
    const bool isNew = stored.json.is_null();
    // The wire forms leave out the creation time; the server keeps its own.
    std::string createdAt;
    // The creation time already stored wins over one in the incoming record, so an edit cannot
    // move it. A new record takes its own "created_at", then its "updated_at", then the present
    // time.
    if (!isNew && stored.json.contains("created_at")) {
        createdAt = stored.json.at("created_at").get<std::string>();
    } else if (record.contains("created_at") && record.at("created_at").is_string()) {
        createdAt = record.at("created_at").get<std::string>();
    } else if (record.contains("updated_at") && record.at("updated_at").is_string()) {
        createdAt = record.at("updated_at").get<std::string>();
    } else {
        createdAt = isoNow().toStdString();
    }
    // The number counts writes on the server and replaces whatever the client sent: a record at
    // version 3 becomes 4 even if the change says 9.
    stored.version += 1;
    record["created_at"] = createdAt;
    // The server stamps a change that comes without a time.
    if (!record.contains("updated_at") || !record.at("updated_at").is_string()) {
        record["updated_at"] = isoNow().toStdString();
    }
    record["version"] = stored.version;
    stored.json = std::move(record);
    // The server's own clock, apart from the client's "updated_at". handleSyncAll() filters by
    // this time, so a change made offline long ago still reaches devices that synced in between.
    stored.modifiedAt = QDateTime::currentDateTime();
    return stored;
}

// Plays a change from another device: it is stored without a conflict check and, with push set,
// announced as "data_update" whatever m_push says. An empty fromDeviceId sends a null "deviceId"
// and leaves no device out.
TestSyncServer::Json TestSyncServer::putRecord(const QString& email, const QString& type, Json record,
                                               const QString& fromDeviceId, bool push)
{
    Account* account = accountByEmail(email);
    Q_ASSERT(account);
    Json stored = store(*account, type, std::move(record)).json;
    if (push) {
        Json data = Json::object();
        data[type.toStdString()] = Json::array({stored});
        pushToAccount(email,
                      Json{{"type", "data_update"},
                           {"deviceId", fromDeviceId.isEmpty() ? Json(nullptr) : Json(fromDeviceId.toStdString())},
                           {"data", data}},
                      fromDeviceId);
    }
    return stored;
}

// ---- HTTP ----

void TestSyncServer::writeReply(QTcpSocket* socket, int status, const QByteArray& body,
                                const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    head += "Content-Type: application/json\r\n";
    for (const auto& [name, value] : headers) {
        head += name + ": " + value + "\r\n";
    }
    // The connection stays open after the answer, so the client can tell where the body ends only
    // by this length, counted in bytes.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: keep-alive\r\n\r\n";
    socket->write(head + body);
}

TestSyncServer::Reply TestSyncServer::json(int status, const Json& body)
{
    return Reply{status, QByteArray::fromStdString(body.dump())};
}

TestSyncServer::Reply TestSyncServer::error(int status, const QString& message)
{
    return json(status, Json{{"error", message.toStdString()}});
}

// Called by the Qt base class when handleRequest() returns false, which happens for paths outside
// the API prefix that are neither a served file nor the WebSocket upgrade.
void TestSyncServer::missingHandler(const QHttpServerRequest& /*request*/, QTcpSocket* socket)
{
    writeReply(socket, 404, R"({"error":"Not found"})");
}

// The key is the full URL path, and files are looked up before the API prefix is tested. Scripts
// do not apply to them. A second call with the same path replaces the file.
void TestSyncServer::serveFile(const QString& path, QByteArray bytes, QByteArray contentType)
{
    m_files.insert(path, {std::move(bytes), std::move(contentType)});
}

void TestSyncServer::setAvatarUrl(const QString& email, const QString& url)
{
    if (Account* account = accountByEmail(email)) {
        account->avatarUrl = url;
    }
}

bool TestSyncServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QString path = request.url().path();
    // Without the Upgrade header, "/ws" is treated like any other path. An upgrade is neither
    // recorded nor scripted.
    if (path == QLatin1String("/ws")
        && request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
        // Taken over by the server's WebSocket side once this returns true.
        return true;
    }
    if (const auto file = m_files.constFind(path); file != m_files.constEnd()) {
        m_requests.append(RecordedRequest{methodName(request.method()), path, request.headers(), request.body()});
        Q_EMIT requestReceived(path);
        const QByteArray& bytes = file->first;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + file->second + "\r\nContent-Length: "
                      + QByteArray::number(bytes.size()) + "\r\nConnection: keep-alive\r\n\r\n" + bytes);
        return true;
    }
    if (!path.startsWith(kApiPrefix)) {
        return false;
    }
    // "/api/v1/sync/all" becomes "/sync/all", the form used from here on for records, scripts,
    // held answers and routing.
    path = path.mid(kApiPrefix.size());

    // The local copy is needed after the signal: a slot may empty m_requests, as the standalone
    // program does, while route() still has to read this request.
    RecordedRequest recorded{methodName(request.method()), path, request.headers(), request.body()};
    m_requests.append(recorded);
    // Emitted before the scripts are looked up, so a directly connected slot can still queue one
    // for this very request.
    Q_EMIT requestReceived(path);

    std::optional<Script> script;
    auto scripts = m_scripts.find(path);
    if (scripts != m_scripts.end() && !scripts->isEmpty()) {
        Script& first = scripts->first();
        // Copied before the count goes down, since removeFirst() destroys the queued one. With
        // times at 2, the first request leaves 1 and the second brings it to 0 and removes the
        // script. With times at 0 it is never counted down and stays in front until
        // clearScripts().
        script = first;
        if (first.times > 0 && --first.times == 0) {
            scripts->removeFirst();
        }
    }

    Reply reply;
    // The request counts as handled but gets no answer. The socket is remembered so that the
    // destructor can cut it.
    if (script && script->hang) {
        m_hanging.append(socket);
        return true;
    }
    // Malformed JSON goes before a forced status, and both keep the request away from route(), so
    // the server's data stays unchanged. A dropped connection skips the handlers too; a script
    // that only delays or holds lets them run.
    if (script && script->malformedJson) {
        reply = Reply{script->status.value_or(200), R"({"token": "unterminated)"};
    } else if (script && script->status) {
        reply = Reply{*script->status, script->body.isEmpty() ? R"({"error":"Forced failure"})" : script->body,
                      script->headers};
    } else if (!script || !script->dropConnection) {
        reply = route(recorded);
    }

    const bool drop = script && script->dropConnection;
    const auto delay = script ? script->delay : std::chrono::milliseconds{0};
    // The answer may be written much later, and the client can have hung up by then. The guarded
    // pointer turns null in that case and finish does nothing.
    QPointer<QTcpSocket> target(socket);
    auto finish = [target, drop, reply] {
        if (!target) {
            return;
        }
        if (drop) {
            target->abort();
        } else {
            writeReply(target, reply.status, reply.body, reply.headers);
        }
    };
    // Holding wins over a delay. In both cases the handler has already run, so its effects are
    // visible at once and only the answer is late.
    if (script && script->hold) {
        m_held[path].append(finish);
    } else if (delay.count() > 0) {
        // The server is the timer's context object, so an answer still pending is dropped when the
        // server is destroyed.
        QTimer::singleShot(delay, this, finish);
    } else {
        finish();
    }
    return true;
}

void TestSyncServer::release(const QString& path)
{
    // The queue is taken out before the answers run, in order of arrival. A request that comes in
    // later under the same script is held anew until the next call.
    const QList<std::function<void()>> answers = m_held.take(path);
    for (const auto& answer : answers) {
        answer();
    }
}

// Gives null for a missing header, another scheme, an unknown or expired token and a vanished
// account; the caller answers each with 401. The token details are copied out only when asked for.
TestSyncServer::Account* TestSyncServer::authorizedAccount(const RecordedRequest& request, TokenInfo* token)
{
    const QByteArray authorization = request.header("Authorization").value_or(QByteArray());
    if (!authorization.startsWith("Bearer ")) {
        return nullptr;
    }
    // "Bearer " is 7 characters long, and the rest is the token.
    const QString accessToken = QString::fromUtf8(authorization.mid(7));
    const auto it = m_accessTokens.constFind(accessToken);
    if (it == m_accessTokens.constEnd() || !it->valid) {
        return nullptr;
    }
    auto account = m_accounts.find(it->accountId);
    if (account == m_accounts.end()) {
        return nullptr;
    }
    if (token) {
        *token = *it;
    }
    return &*account;
}

TestSyncServer::Reply TestSyncServer::route(const RecordedRequest& request)
{
    // An empty body counts as an empty object, so a POST without one reaches its handler and fails
    // there on the missing fields. The check below also turns away valid JSON that is not an
    // object, such as a list.
    const Json body = request.body.isEmpty() ? Json::object() : request.json();
    const bool post = request.method == "POST";
    if (post && !body.is_object()) {
        return error(400, QStringLiteral("Invalid JSON body"));
    }
    if (post && request.path == QLatin1String("/auth/register")) {
        return handleRegister(body, request);
    }
    if (post && request.path == QLatin1String("/auth/login")) {
        return handleLogin(body, request);
    }
    if (post && request.path == QLatin1String("/auth/refresh")) {
        return handleRefresh(body);
    }
    if (post && request.path == QLatin1String("/auth/logout")) {
        return handleLogout(body);
    }

    // Unknown paths are sorted out before the token is checked, so they give 404 with or without a
    // login, and 401 appears only for these three.
    const bool known = (request.method == "GET" && request.path == QLatin1String("/auth/profile"))
                       || (post && request.path == QLatin1String("/sync/all"))
                       || (post && request.path == QLatin1String("/sync/resolve-conflict"));
    if (!known) {
        return error(404, QStringLiteral("Not found"));
    }
    TokenInfo token;
    Account* account = authorizedAccount(request, &token);
    if (!account) {
        return error(401, QStringLiteral("Unauthorized"));
    }
    if (request.path == QLatin1String("/auth/profile")) {
        return handleProfile(*account);
    }
    if (request.path == QLatin1String("/sync/all")) {
        const QString deviceId = text(body, "deviceId");
        // The device named in the body goes first, then the header. Only the local copy of the
        // token changes; the device that the token was issued for stays in the table.
        token.deviceId = deviceId.isEmpty()
                             ? QString::fromUtf8(request.header("X-Device-ID").value_or(QByteArray()))
                             : deviceId;
        return handleSyncAll(*account, token, body);
    }
    return handleResolveConflict(*account, body);
}

TestSyncServer::Json TestSyncServer::userJson(const Account& account) const
{
    Json user{{"id", account.id.toStdString()},
              {"email", account.email.toStdString()},
              {"name", account.name.toStdString()}};
    // The key is left out when no picture is set, so a client sees it as absent and not as an
    // empty address.
    if (!account.avatarUrl.isEmpty()) {
        user["avatar_url"] = account.avatarUrl.toStdString();
    }
    return user;
}

TestSyncServer::Json TestSyncServer::sessionReply(const Account& account, const QString& deviceId)
{
    const Session session = issueSession(account.email, deviceId);
    return Json{{"token", session.accessToken.toStdString()},
                {"refreshToken", session.refreshToken.toStdString()},
                {"user", userJson(account)}};
}

TestSyncServer::Reply TestSyncServer::handleRegister(const Json& body, const RecordedRequest& request)
{
    const QString email = text(body, "email");
    const QString password = text(body, "password");
    const QString name = text(body, "name");
    if (email.isEmpty() || password.isEmpty() || name.isEmpty()) {
        return error(400, QStringLiteral("email, password and name are required"));
    }
    // This must come before addAccount(), which would make a second account with the same address
    // that accountByEmail() could not tell apart.
    if (accountByEmail(email)) {
        return error(409, QStringLiteral("User already exists"));
    }
    const QString id = addAccount(email, password, name);
    const QString deviceId = QString::fromUtf8(request.header("X-Device-ID").value_or(QByteArray()));
    return json(201, sessionReply(m_accounts[id], deviceId));
}

TestSyncServer::Reply TestSyncServer::handleLogin(const Json& body, const RecordedRequest& request)
{
    const QString email = text(body, "email");
    const QString password = text(body, "password");
    if (email.isEmpty() || password.isEmpty()) {
        return error(400, QStringLiteral("email and password are required"));
    }
    const Account* account = accountByEmail(email);
    // An unknown address and a wrong password get the same answer. The password is compared
    // exactly, unlike the address.
    if (!account || account->password != password) {
        return error(401, QStringLiteral("Invalid credentials"));
    }
    const QString deviceId = QString::fromUtf8(request.header("X-Device-ID").value_or(QByteArray()));
    return json(200, sessionReply(*account, deviceId));
}

TestSyncServer::Reply TestSyncServer::handleRefresh(const Json& body)
{
    const QString refreshToken = text(body, "refreshToken");
    const auto it = m_refreshTokens.constFind(refreshToken);
    if (refreshToken.isEmpty() || it == m_refreshTokens.constEnd() || !it->valid) {
        return error(401, QStringLiteral("Invalid refresh token"));
    }
    const QString accessToken = newToken("at-");
    // The new access token takes over account and device from the refresh token. That one stays
    // valid and is not replaced, so the reply carries only "token".
    m_accessTokens.insert(accessToken, TokenInfo{it->accountId, it->deviceId, true});
    return json(200, Json{{"token", accessToken.toStdString()}});
}

TestSyncServer::Reply TestSyncServer::handleLogout(const Json& body)
{
    const QString refreshToken = text(body, "refreshToken");
    // Without this test operator[] would add an entry for an unknown token. The answer is 200
    // either way, and access tokens are not touched.
    if (m_refreshTokens.contains(refreshToken)) {
        m_refreshTokens[refreshToken].valid = false;
    }
    return json(200, Json{{"message", "Logged out"}});
}

TestSyncServer::Reply TestSyncServer::handleProfile(const Account& account)
{
    return json(200, Json{{"user", userJson(account)}});
}

// Runs in three steps: apply the changes or list them as conflicts, collect what the client lacks,
// then notify the other devices. Collecting comes second, so the reply also holds records just
// stored, with their new versions.
TestSyncServer::Reply TestSyncServer::handleSyncAll(Account& account, const TokenInfo& token, const Json& body)
{
    if (!body.contains("changes") || !body.at("changes").is_object()) {
        return error(400, QStringLiteral("changes must be an object"));
    }
    // Left empty when "lastSyncAt" is missing or null, which means a first sync: every record is
    // sent.
    std::optional<QDateTime> since;
    if (body.contains("lastSyncAt") && body.at("lastSyncAt").is_string()) {
        const QDateTime parsed = QDateTime::fromString(text(body, "lastSyncAt"), Qt::ISODateWithMs);
        if (!parsed.isValid()) {
            return error(400, QStringLiteral("lastSyncAt is not an ISO-8601 time"));
        }
        since = parsed;
    } else if (body.contains("lastSyncAt") && !body.at("lastSyncAt").is_null()) {
        return error(400, QStringLiteral("lastSyncAt must be a text or null"));
    }

    const Json& changes = body.at("changes");
    Json conflicts = Json::array();
    Json pushed = Json::object();
    for (const QString& type : kTypes) {
        const std::string key = type.toStdString();
        if (!changes.contains(key)) {
            continue;
        }
        if (!changes.at(key).is_array()) {
            return error(400, QStringLiteral("changes.%1 must be a list").arg(type));
        }
        for (const Json& incoming : changes.at(key)) {
            const QString id = text(incoming, "id");
            if (id.isEmpty()) {
                return error(400, QStringLiteral("a change has no id"));
            }
            // Look the record up in place: a copy of the type's records would
            // be detached by store() below, once per record.
            const StoredRecord* current = nullptr;
            if (const auto typeIt = std::as_const(account.records).find(type); typeIt != account.records.cend()) {
                if (const auto found = typeIt->constFind(id); found != typeIt->cend()) {
                    current = &*found;
                }
            }
            // A change without a whole-number version cannot be judged stale and is stored as it
            // comes.
            const bool hasVersion = incoming.contains("version") && incoming.at("version").is_number_integer();
            // Only an older version conflicts. With 3 on the server, an incoming 2 goes to the
            // conflicts and changes nothing, while an incoming 3 is stored and becomes 4.
            if (current && hasVersion
                && incoming.at("version").get<int>() < current->version) {
                conflicts.push_back(Json{{"type", conflictType(type).toStdString()},
                                         {"id", id.toStdString()},
                                         {"local", incoming},
                                         {"server", current->json},
                                         {"reason", "Server has a newer version"}});
                continue;
            }
            // The list springs into being at the first push_back, so types without an accepted
            // change do not appear in the message to other devices.
            pushed[key].push_back(store(account, type, incoming).json);
        }
    }

    Json data = Json::object();
    for (const QString& type : kTypes) {
        Json list = Json::array();
        for (const StoredRecord& stored : account.records.value(type)) {
            // Strictly later than the last sync, by the server's clock.
            if (!since || stored.modifiedAt > *since) {
                list.push_back(stored.json);
            }
        }
        // Each type gets its list, even an empty one, unlike in the pushed message.
        data[type.toStdString()] = std::move(list);
    }

    // If every change was a conflict, or none came, other devices hear nothing. With Push::Both
    // they get the data first and "sync_required" after it.
    if (!pushed.empty()) {
        const Json origin = token.deviceId.toStdString();
        if (m_push == Push::DataUpdate || m_push == Push::Both) {
            pushToAccount(account.email, Json{{"type", "data_update"}, {"deviceId", origin}, {"data", pushed}},
                          token.deviceId);
        }
        if (m_push == Push::SyncRequired || m_push == Push::Both) {
            pushToAccount(account.email, Json{{"type", "sync_required"}, {"deviceId", origin}}, token.deviceId);
        }
    }
    return json(200, Json{{"conflicts", conflicts}, {"data", data}, {"serverTime", isoNow().toStdString()}});
}

// "server" needs no write, as the stored record already is the outcome. "local" stores the chosen
// record as a new version, with no version check, and does not notify other devices.
TestSyncServer::Reply TestSyncServer::handleResolveConflict(Account& account, const Json& body)
{
    const QString conflictId = text(body, "conflictId");
    const QString resolution = text(body, "resolution");
    const std::optional<QString> type = listName(text(body, "entityType"));
    if (conflictId.isEmpty() || !type || resolution.isEmpty()) {
        return error(400, QStringLiteral("conflictId, entityType and resolution are required"));
    }
    if (resolution == QLatin1String("local")) {
        if (!body.contains("selectedVersion") || !body.at("selectedVersion").is_object()) {
            return error(400, QStringLiteral("selectedVersion must be an object"));
        }
        Json selected = body.at("selectedVersion");
        // The id of the conflict overrides the one inside the chosen record, so the write lands on
        // the record in dispute.
        selected["id"] = conflictId.toStdString();
        const StoredRecord& stored = store(account, *type, std::move(selected));
        return json(200, Json{{"success", true}, {"version", stored.version}});
    }
    if (resolution != QLatin1String("server")) {
        return error(400, QStringLiteral("resolution must be local or server"));
    }
    return json(200, Json{{"success", true}});
}

// ---- WebSocket ----

QList<TestSyncServer::WebSocketClient> TestSyncServer::webSocketClients() const
{
    return m_sockets;
}

int TestSyncServer::authenticatedSocketCount(const QString& email) const
{
    const std::optional<QString> id = accountId(email);
    int count = 0;
    for (const auto& client : m_sockets) {
        // Entries stay in the list after their socket is gone, so the socket is tested as well.
        // Connections that have not authenticated have an empty account id and do not count.
        if (client.socket && id && client.accountId == *id) {
            ++count;
        }
    }
    return count;
}

int TestSyncServer::openSocketCount() const
{
    int count = 0;
    for (const auto& client : m_sockets) {
        count += client.socket ? 1 : 0;
    }
    return count;
}

void TestSyncServer::sendJson(QWebSocket* socket, const Json& message)
{
    socket->sendTextMessage(QString::fromStdString(message.dump()));
}

// Reaches the open, authenticated sockets of one account. The device left out is matched against
// the one its access token was issued for, so the sender is skipped only if it used the same
// device id at login and at sync.
void TestSyncServer::pushToAccount(const QString& email, const Json& message, const QString& exceptDeviceId)
{
    const std::optional<QString> id = accountId(email);
    if (!id) {
        return;
    }
    for (const auto& client : std::as_const(m_sockets)) {
        if (client.socket && client.accountId == *id
            && (exceptDeviceId.isEmpty() || client.deviceId != exceptDeviceId)) {
            sendJson(client.socket, message);
        }
    }
}

void TestSyncServer::closeWebSockets()
{
    for (const auto& client : std::as_const(m_sockets)) {
        if (client.socket) {
            client.socket->close();
        }
    }
}

void TestSyncServer::onNewWebSocket()
{
    while (hasPendingWebSocketConnections()) {
        // release() takes the socket out of its unique_ptr; from here the server owns it as
        // parent, until the disconnect handler deletes it.
        QWebSocket* socket = nextPendingWebSocketConnection().release();
        socket->setParent(this);
        m_sockets.append(WebSocketClient{socket, {}, {}, {}});
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& message) { onWebSocketMessage(socket, message); });
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TestSyncServer::onWebSocketMessage(QWebSocket* socket, const QString& text)
{
    WebSocketClient* client = nullptr;
    for (auto& candidate : m_sockets) {
        if (candidate.socket == socket) {
            client = &candidate;
        }
    }
    if (!client) {
        return;
    }
    const Json message = Json::parse(text.toStdString(), nullptr, false);
    // Recorded before the signal and before any check, so a slot finds the message in the list,
    // even one that could not be parsed.
    client->received.append(message);
    Q_EMIT webSocketMessageReceived();
    if (!message.is_object() || !message.contains("type") || !message.at("type").is_string()) {
        sendJson(socket, Json{{"type", "error"}, {"message", "Invalid message"}});
        return;
    }
    const std::string type = message.at("type").get<std::string>();
    if (type == "auth") {
        // Spelled out in full because the parameter named text hides the helper function.
        const QString token = orvane::test::text(message, "token");
        const auto it = m_accessTokens.constFind(token);
        if (it == m_accessTokens.constEnd() || !it->valid) {
            sendJson(socket, Json{{"type", "auth_error"}, {"message", "Invalid token"}});
            return;
        }
        // From now on pushToAccount() finds this socket. A failed attempt changes nothing, so a
        // socket that had already authenticated stays so.
        client->accountId = it->accountId;
        client->deviceId = it->deviceId;
        sendJson(socket, Json{{"type", "auth_success"}});
    } else if (type == "ping") {
        // Pings are answered before authentication too. With m_answerPings off the link stays open
        // but silent, which lets a test try a client's timeout.
        if (m_answerPings) {
            sendJson(socket, Json{{"type", "pong"}});
        }
    } else if (client->accountId.isEmpty()) {
        sendJson(socket, Json{{"type", "error"}, {"message", "Not authenticated"}});
    } else {
        sendJson(socket, Json{{"type", "error"}, {"message", "Unknown message type"}});
    }
}

} // namespace orvane::test
