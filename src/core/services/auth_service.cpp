/*
 * Holds the session: the tokens and the device id are cached in members over the asynchronous
 * secure store, and sign-in, refresh, sign-out and profile calls go through an HTTP client handed
 * over separately. Sign-in checks the whole reply, then writes each token to the store before
 * caching it; a refresh replaces the access token alone. Signing out raises m_generation, which
 * the cached getters compare before and after their store read, so that a read begun earlier
 * cannot refill the cache.
 */
#include "core/services/auth_service.h"

#include "core/network/http_client.h"
#include "core/utils/id_generator.h"

#include <QCoroSignal>

namespace orvane {

namespace {

const QString kLoginPath = QStringLiteral("/auth/login");
const QString kRegisterPath = QStringLiteral("/auth/register");
const QString kRefreshPath = QStringLiteral("/auth/refresh");
const QString kLogoutPath = QStringLiteral("/auth/logout");
const QString kProfilePath = QStringLiteral("/auth/profile");

ApiError notConfigured()
{
    return ApiError(ApiError::Kind::NotConfigured, QStringLiteral("The HTTP client is not set up"));
}

// Carries the status code because the server did answer; hasResponse() is therefore true for this
// error.
ApiError missingKey(const QString& key, int statusCode)
{
    return ApiError(ApiError::Kind::InvalidReply, QStringLiteral("The reply has no \"%1\" text").arg(key), statusCode);
}

// A value that is not an object, a missing key and a value of another type all give no text:
// {"id": 7} has none for "id". An empty string does count as found.
std::optional<QString> textAt(const nlohmann::ordered_json& object, const char* key)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

// Makes an empty stored value read as absent, so that it does not pass for a token or a device id.
std::optional<QString> nonEmpty(std::optional<QString> value)
{
    if (value && value->isEmpty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// The store is used by reference for the whole life of the service and must outlive it.
AuthService::AuthService(SecureStorage& storage, QObject* parent) : QObject(parent), m_storage(storage) { }

AuthService::~AuthService() = default;

// Without a client, sign-in, refresh and profile calls fail with a logged NotConfigured error,
// while logout skips the server and clears the local session.
void AuthService::setHttpClient(HttpClient* client)
{
    m_client = client;
}

// g++ 12 moves from a data member named in co_return, so the cached values
// are returned as explicit copies.
QCoro::Task<std::optional<QString>> AuthService::getAccessToken()
{
    if (m_accessToken) {
        co_return std::optional<QString>(m_accessToken);
    }
    // If this is 4 and a sign-out starts during the read, forgetSession has raised it to 5 or 6 by
    // the time the read returns. The value read is then dropped, and the caller gets what the
    // cache holds at that moment.
    const quint64 generation = m_generation;
    std::optional<QString> stored = co_await m_storage.read(SecureStorage::kAccessToken);
    stored = nonEmpty(std::move(stored));
    // A sign-out that ran meanwhile wins over what was read before it.
    if (generation != m_generation) {
        co_return std::optional<QString>(m_accessToken);
    }
    // Absence is not cached, so the next call asks the store again.
    if (stored) {
        m_accessToken = stored;
    }
    co_return stored;
}

// Works like getAccessToken, with the same generation check around the store read.
QCoro::Task<std::optional<QString>> AuthService::getRefreshToken()
{
    if (m_refreshToken) {
        co_return std::optional<QString>(m_refreshToken);
    }
    const quint64 generation = m_generation;
    std::optional<QString> stored = co_await m_storage.read(SecureStorage::kRefreshToken);
    stored = nonEmpty(std::move(stored));
    if (generation != m_generation) {
        co_return std::optional<QString>(m_refreshToken);
    }
    if (stored) {
        m_refreshToken = stored;
    }
    co_return stored;
}

// The first caller loads or creates the id; callers arriving during that time wait for
// deviceIdLoaded and get the same id from the signal.
QCoro::Task<QString> AuthService::getDeviceId()
{
    if (m_deviceId) {
        co_return QString(*m_deviceId);
    }
    if (m_deviceIdLoading) {
        // Two first reads must not each make an id of their own.
        co_return co_await qCoro(this, &AuthService::deviceIdLoaded);
    }
    // Nothing suspends between the test above and this line, so a second caller cannot slip in
    // between.
    m_deviceIdLoading = true;
    const quint64 generation = m_generation;
    const std::optional<QString> stored = co_await m_storage.read(SecureStorage::kDeviceId);
    QString id = nonEmpty(stored).value_or(QString());
    if (id.isEmpty()) {
        id = IdGenerator::newUuid();
        const bool written = co_await m_storage.write(SecureStorage::kDeviceId, id);
        // A failed write is not fatal: the new id is still returned and cached, so the running
        // program keeps using one id.
        if (!written) {
            m_logger.warning(QStringLiteral("Could not store the device id"));
        }
    }
    // After a sign-out during the load the id still goes to those waiting for it, but it is not
    // cached, and the next call reads the store again.
    if (generation == m_generation) {
        m_deviceId = id;
    }
    // Cleared before the signal, so that a slot calling getDeviceId does not start waiting for an
    // emission that is already under way.
    m_deviceIdLoading = false;
    Q_EMIT deviceIdLoaded(id);
    co_return id;
}

// Tells only that an access token is held; the server is not asked whether it still accepts it.
QCoro::Task<bool> AuthService::isSignedIn()
{
    const std::optional<QString> token = co_await getAccessToken();
    co_return token.has_value();
}

// Either a token or the guest flag is enough. The flag is read only when there is no token.
QCoro::Task<bool> AuthService::isAuthenticated()
{
    const std::optional<QString> token = co_await getAccessToken();
    if (token) {
        co_return true;
    }
    const std::optional<QString> guest = co_await m_storage.read(SecureStorage::kGuestMode);
    co_return guest == QStringLiteral("true");
}

// A token outranks the guest flag: with a token held and the flag still "true", the answer is
// false.
QCoro::Task<bool> AuthService::isGuestMode()
{
    const std::optional<QString> token = co_await getAccessToken();
    if (token) {
        co_return false;
    }
    const std::optional<QString> guest = co_await m_storage.read(SecureStorage::kGuestMode);
    co_return guest == QStringLiteral("true");
}

QCoro::Task<ApiStatus> AuthService::setGuestMode()
{
    const bool stored = co_await m_storage.write(SecureStorage::kGuestMode, QStringLiteral("true"));
    if (!stored) {
        co_return ApiError(ApiError::Kind::Storage, QStringLiteral("Could not store the guest flag"));
    }
    co_return ApiDone{};
}

QCoro::Task<ApiStatus> AuthService::saveTokens(QString accessToken, QString refreshToken)
{
    const bool accessStored = co_await m_storage.write(SecureStorage::kAccessToken, accessToken);
    if (!accessStored) {
        co_return ApiError(ApiError::Kind::Storage, QStringLiteral("Could not store the access token"));
    }
    // Cached only after the store accepted it, so a refused write does not put a token in memory
    // that the store lacks.
    m_accessToken = accessToken;
    const bool refreshStored = co_await m_storage.write(SecureStorage::kRefreshToken, refreshToken);
    if (!refreshStored) {
        co_return ApiError(ApiError::Kind::Storage, QStringLiteral("Could not store the refresh token"));
    }
    m_refreshToken = refreshToken;
    co_return ApiDone{};
}

QCoro::Task<ApiStatus> AuthService::saveUserId(QString userId)
{
    const bool stored = co_await m_storage.write(SecureStorage::kUserId, userId);
    if (!stored) {
        co_return ApiError(ApiError::Kind::Storage, QStringLiteral("Could not store the user id"));
    }
    co_return ApiDone{};
}

QCoro::Task<ApiResult<nlohmann::ordered_json>> AuthService::login(QString email, QString password)
{
    nlohmann::ordered_json body;
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    co_return co_await signIn(kLoginPath, std::move(body), 200, QStringLiteral("Login failed"),
                              QStringLiteral("Login error"));
}

QCoro::Task<ApiResult<nlohmann::ordered_json>> AuthService::registerUser(QString email, QString name,
                                                                         QString password)
{
    nlohmann::ordered_json body;
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    body["name"] = name.toStdString();
    co_return co_await signIn(kRegisterPath, std::move(body), 201, QStringLiteral("Registration failed"),
                              QStringLiteral("Registration error"));
}

// The shared path of login and registerUser. Each failure leaves through fail, so it is logged
// once with the caller's wording and returned as it is.
QCoro::Task<ApiResult<nlohmann::ordered_json>> AuthService::signIn(QString path, nlohmann::ordered_json body,
                                                                   int successStatus, QString failureMessage,
                                                                   QString logMessage)
{
    auto fail = [&](ApiError error) -> ApiResult<nlohmann::ordered_json> {
        // The error text never holds the body, so the password stays out of the log.
        m_logger.error(logMessage, error.toString());
        return error;
    };

    if (!m_client) {
        co_return fail(notConfigured());
    }
    HttpRequest request = HttpRequest::post(path, std::move(body));
    request.skipTokenRefresh = true;
    HttpResult result = co_await m_client->send(std::move(request));
    if (!result.ok()) {
        co_return fail(result.error());
    }
    const HttpResponse& response = result.value();
    // send has already turned statuses outside 200 to 299 into errors. This catches the wrong kind
    // of success, such as 200 for a registration, which expects 201.
    if (response.statusCode != successStatus) {
        co_return fail(ApiError(ApiError::Kind::InvalidReply, failureMessage, response.statusCode));
    }
    // Waits for the store before reporting success, so a caller that gets a reply can ask for the
    // access token straight away.
    ApiStatus stored = co_await storeCredentials(response.data, response.statusCode);
    if (!stored.ok()) {
        co_return fail(stored.error());
    }
    co_return response.data;
}

QCoro::Task<ApiStatus> AuthService::storeCredentials(const nlohmann::ordered_json& reply, int statusCode)
{
    // Every key is checked before anything is written, so a reply without a
    // user id does not leave a half signed-in state behind.
    const std::optional<QString> token = textAt(reply, "token");
    if (!token) {
        co_return missingKey(QStringLiteral("token"), statusCode);
    }
    const std::optional<QString> refreshToken = textAt(reply, "refreshToken");
    if (!refreshToken) {
        co_return missingKey(QStringLiteral("refreshToken"), statusCode);
    }
    // The reply is known to be an object here, since a token was found in it. contains() guards
    // at(), which throws on a missing key.
    const std::optional<QString> userId =
        reply.contains("user") ? textAt(reply.at("user"), "id") : std::optional<QString>();
    if (!userId) {
        co_return missingKey(QStringLiteral("user.id"), statusCode);
    }
    const ApiStatus saved = co_await saveTokens(*token, *refreshToken);
    if (!saved.ok()) {
        co_return saved;
    }
    // Runs only once both tokens are stored, and its outcome becomes the outcome of the whole
    // step.
    co_return co_await saveUserId(*userId);
}

// Gives the new access token, or none for any failure. Only a 401 ends the session; after a
// timeout or a 500 the tokens stay as they were, so a later call can try again.
QCoro::Task<std::optional<QString>> AuthService::refreshAccessToken()
{
    const std::optional<QString> refreshToken = co_await getRefreshToken();
    if (!refreshToken) {
        m_logger.warning(QStringLiteral("No refresh token available"));
        co_return std::nullopt;
    }
    if (!m_client) {
        m_logger.error(QStringLiteral("Failed to refresh token"), notConfigured().toString());
        co_return std::nullopt;
    }
    // The double braces make a JSON object with one key, not an array.
    HttpRequest request = HttpRequest::post(kRefreshPath, {{"refreshToken", refreshToken->toStdString()}});
    request.skipTokenRefresh = true;
    HttpResult result = co_await m_client->send(std::move(request));
    if (!result.ok()) {
        m_logger.error(QStringLiteral("Failed to refresh token"), result.error().toString());
        // The session is ended without telling the server, as the logout call would send the very
        // refresh token it has just refused.
        if (result.error().isUnauthorized()) {
            // The refresh token itself is refused: no request will be accepted
            // again until the user signs in, so sign out instead of keeping a
            // session that only looks alive.
            co_await endRefusedSession(false);
        }
        co_return std::nullopt;
    }
    if (result.value().statusCode != 200) {
        co_return std::nullopt;
    }
    const std::optional<QString> token = textAt(result.value().data, "token");
    if (!token) {
        m_logger.error(QStringLiteral("Failed to refresh token"), missingKey(QStringLiteral("token"), 200).toString());
        co_return std::nullopt;
    }
    // Written before it is cached, as in saveTokens: when the store refuses it, the cache keeps
    // its earlier value and the caller gets none.
    const bool stored = co_await m_storage.write(SecureStorage::kAccessToken, *token);
    if (!stored) {
        m_logger.error(QStringLiteral("Failed to refresh token"), QStringLiteral("Could not store the access token"));
        co_return std::nullopt;
    }
    m_accessToken = token;
    co_return token;
}

// The local session ends whatever the server says: a timeout or an error status is logged, and
// forgetSession still runs.
QCoro::Task<void> AuthService::logout()
{
    // Read first, because forgetSession clears it and the server needs it to identify the session.
    const std::optional<QString> refreshToken = co_await getRefreshToken();
    if (refreshToken && m_client) {
        HttpRequest request = HttpRequest::post(kLogoutPath, {{"refreshToken", refreshToken->toStdString()}});
        // A 401 here must not start a refresh that could end in another logout.
        request.skipTokenRefresh = true;
        HttpResult result = co_await m_client->send(std::move(request));
        if (!result.ok()) {
            m_logger.error(QStringLiteral("Logout error"), result.error().toString());
        }
    }
    co_await forgetSession();
}

QCoro::Task<void> AuthService::forgetSession()
{
    // Forget the cached values first, so requests running meanwhile stop
    // sending the old token, and again at the end for reads that overlapped.
    auto forget = [this] {
        // Clearing the members alone would not be enough: a getter suspended in the store would
        // put the old value back on resuming.
        ++m_generation;
        m_accessToken.reset();
        m_refreshToken.reset();
        m_deviceId.reset();
    };
    forget();
    const bool emptied = co_await m_storage.removeAll();
    if (!emptied) {
        m_logger.error(QStringLiteral("Could not empty the secure store"));
    }
    // A getter that began after the first pass saw the raised generation and may have cached a
    // value read before the store was emptied. This pass drops it.
    forget();
}

// With tellServer the sign-out goes through logout and its server call; without it only the local
// session is cleared.
QCoro::Task<void> AuthService::endRefusedSession(bool tellServer)
{
    // Several requests refused at once each end up here: one sign-out, told once.
    if (m_endingSession) {
        co_return;
    }
    // Set before the first suspension, so that callers arriving during the sign-out return at
    // once.
    m_endingSession = true;
    // Lives in the coroutine frame, not in the object, so it can be tested after the sign-out
    // before the flag is reset and the signal emitted.
    QPointer<AuthService> self(this);
    const std::optional<QString> access = co_await getAccessToken();
    const std::optional<QString> refresh = co_await getRefreshToken();
    // One token of the two is enough. A refusal that arrives after the session is gone finds
    // neither, and then nothing is cleared or announced again.
    const bool hadSession = access.has_value() || refresh.has_value();
    if (hadSession) {
        m_logger.warning(QStringLiteral("The server refused the session: signing out, local data kept"));
        if (tellServer) {
            co_await logout();
        } else {
            co_await forgetSession();
        }
    }
    if (!self) {
        co_return;
    }
    // Reset before the signal, so that a slot which starts a new session can have that one ended
    // as well.
    m_endingSession = false;
    if (hadSession) {
        Q_EMIT sessionRefused();
    }
}

// Returns the "user" object of the reply, not the whole reply. Failed calls are logged, while a
// reply of an unexpected shape gives no value without a log entry.
QCoro::Task<std::optional<nlohmann::ordered_json>> AuthService::getProfile()
{
    if (!m_client) {
        m_logger.error(QStringLiteral("Failed to get profile"), notConfigured().toString());
        co_return std::nullopt;
    }
    HttpResult result = co_await m_client->get(kProfilePath);
    if (!result.ok()) {
        m_logger.error(QStringLiteral("Failed to get profile"), result.error().toString());
        co_return std::nullopt;
    }
    const HttpResponse& response = result.value();
    // The object check also makes the find below meaningful, since only an object has keys to look
    // up.
    if (response.statusCode != 200 || !response.data.is_object()) {
        co_return std::nullopt;
    }
    const auto user = response.data.find("user");
    if (user == response.data.end() || !user->is_object()) {
        co_return std::nullopt;
    }
    co_return *user;
}

} // namespace orvane
