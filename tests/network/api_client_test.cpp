/*
 * Drives the API client against a local scripted server and judges it by the requests the server
 * received, the values left in secure storage and the lines logged. A typical test signs in,
 * changes what the server will do through scripts, token expiry or revocation, then waits for a
 * request and checks its result. With a refresh token stored, a 401 leads to a refresh and one
 * resend, and the outcome of those two steps decides whether the session survives. Later tests
 * build clients with their own options to cover reply limits, addresses and TLS.
 */
#include "network_fixture.h"
#include "support/test_paths.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>

namespace orvane::test {
namespace {

using Script = TestSyncServer::Script;

class NetworkApiClientTest : public NetworkFixture { };

TEST_F(NetworkApiClientTest, EveryRequestCarriesJsonHeadersDeviceIdAndTokenWhenSignedIn)
{
    // Signed out: no Authorization, but a device id from the first request on.
    EXPECT_FALSE(QCoro::waitFor(auth.getProfile()).has_value());
    signIn();
    EXPECT_TRUE(QCoro::waitFor(auth.getProfile()).has_value());
    ASSERT_TRUE(QCoro::waitFor(http().post(QStringLiteral("/sync/all"),
                                           {{"lastSyncAt", nullptr}, {"deviceId", "d"}, {"changes", nlohmann::ordered_json::object()}}))
                    .ok());

    const auto all = server.requests();
    // Two, although more was sent: neither the signed-out profile request nor the login is in the
    // server's record after signIn(). The loop below relies on this, because the signed-out
    // request carried no token.
    ASSERT_EQ(all.size(), 2) << paths().join(u',').toStdString() << " " << logLines.join(u'\n').toStdString();
    const QString token = *storage.value(SecureStorage::kAccessToken);
    const QByteArray deviceId = storage.value(SecureStorage::kDeviceId)->toUtf8();
    for (const auto& request : all) {
        SCOPED_TRACE(request.path.toStdString());
        EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
        EXPECT_EQ(request.header("Accept"), QByteArray("application/json"));
        EXPECT_EQ(request.header("X-Device-ID"), deviceId);
        EXPECT_EQ(request.header("Authorization"), "Bearer " + token.toUtf8());
    }
}

TEST_F(NetworkApiClientTest, RequestWithoutTokenHasNoAuthorizationHeader)
{
    // Being signed out does not stop the request from going out; the empty result comes from the
    // server's refusal, so there is a request whose headers can be checked.
    EXPECT_FALSE(QCoro::waitFor(auth.getProfile()).has_value());
    const auto requests = server.requests(QStringLiteral("/auth/profile"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_FALSE(requests.first().header("Authorization").has_value());
    EXPECT_TRUE(requests.first().header("X-Device-ID").has_value());
}

TEST_F(NetworkApiClientTest, FirstRequestCreatesTheDeviceIdAndLaterOnesReuseIt)
{
    EXPECT_FALSE(storage.value(SecureStorage::kDeviceId).has_value());
    // Two requests started together on a fresh installation.
    auto first = http().get(QStringLiteral("/auth/profile"));
    // Started before the first is awaited, so both can find the storage without an id. The single
    // write checked below shows that they end up sharing one id instead of each storing its own.
    auto second = http().get(QStringLiteral("/auth/profile"));
    (void)QCoro::waitFor(first);
    (void)QCoro::waitFor(second);
    (void)QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));

    const std::optional<QString> stored = storage.value(SecureStorage::kDeviceId);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(storage.writeCount(SecureStorage::kDeviceId), 1);
    // QUuid::Random is version 4. A stored text that is not a UUID would parse to a null id and
    // fail here too.
    EXPECT_EQ(QUuid::fromString(*stored).version(), QUuid::Random);
    const auto requests = server.requests();
    // Three calls give three requests: with no refresh token stored, a 401 leads to neither a
    // refresh nor a resend.
    ASSERT_EQ(requests.size(), 3);
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("X-Device-ID"), stored->toUtf8());
    }
}

TEST_F(NetworkApiClientTest, ExpiredTokenIsRefreshedOnceAndTheRequestSentAgain)
{
    signIn();
    const QString oldToken = *storage.value(SecureStorage::kAccessToken);
    const QString refreshToken = *storage.value(SecureStorage::kRefreshToken);
    // The tokens expire on the server alone. The client still holds the old one and learns of the
    // expiry from the 401, which is why the first path below is an ordinary profile request.
    server.expireAccessTokens();

    const auto profile = QCoro::waitFor(auth.getProfile());

    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->at("email"), kEmail.toStdString());
    EXPECT_EQ(paths(), (QStringList{"/auth/profile", "/auth/refresh", "/auth/profile"}));
    const QString newToken = *storage.value(SecureStorage::kAccessToken);
    EXPECT_NE(newToken, oldToken);
    // The refresh replaces the access token and leaves the refresh token as it was, so the same
    // one serves the next expiry.
    EXPECT_EQ(*storage.value(SecureStorage::kRefreshToken), refreshToken);
    EXPECT_EQ(server.requests().last().header("Authorization"), "Bearer " + newToken.toUtf8());
    EXPECT_EQ(QCoro::waitFor(auth.getAccessToken()), newToken);
}

TEST_F(NetworkApiClientTest, A401ToTheResentRequestSignsOut)
{
    signIn();
    // Two refusals are needed: the first sets off the refresh, which succeeds, and the second
    // meets the resend with the new token. With one, the resend would succeed as in the test
    // above.
    server.script(QStringLiteral("/auth/profile"), Script{.status = 401, .times = 2});

    const auto result = QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().statusCode(), 401);
    EXPECT_EQ(paths(), (QStringList{"/auth/profile", "/auth/refresh", "/auth/profile", "/auth/logout"}));
    EXPECT_TRUE(logContains(QStringLiteral("❌ [ApiClient] Token refresh failed")));
    // Empty means that the device id is gone as well, not just the two tokens.
    EXPECT_TRUE(storage.isEmpty());
    EXPECT_FALSE(QCoro::waitFor(auth.isAuthenticated()));
}

// One way for the resent request to fail, and the kind of error the caller should then get.
struct RetryFailure {
    const char* name;
    Script script;
    ApiError::Kind kind;
};

class NetworkRetryFailureTest : public NetworkFixture, public ::testing::WithParamInterface<RetryFailure> { };

TEST_P(NetworkRetryFailureTest, AFailedResendThatIsNotA401KeepsTheUserSignedIn)
{
    signIn();
    const auto before = storage.values();
    server.script(QStringLiteral("/auth/profile"), Script{.status = 401});
    // Scripts for one path are used up in order: the 401 answers the first request, and the
    // parameter's script answers the resend after a successful refresh.
    server.script(QStringLiteral("/auth/profile"), GetParam().script);

    const auto result = QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), GetParam().kind) << result.error().toString().toStdString();
    // (The network layer may itself try a dropped request once more.)
    EXPECT_EQ(paths().mid(0, 3), (QStringList{"/auth/profile", "/auth/refresh", "/auth/profile"}));
    // Counted over the whole list, since a dropped resend may add further profile requests after
    // the first three paths but must not lead to a second refresh.
    EXPECT_EQ(paths().count(QStringLiteral("/auth/refresh")), 1);
    EXPECT_FALSE(paths().contains(QStringLiteral("/auth/logout")));
    EXPECT_FALSE(logContains(QStringLiteral("Token refresh failed")));
    EXPECT_TRUE(QCoro::waitFor(auth.isSignedIn()));
    EXPECT_EQ(storage.value(SecureStorage::kRefreshToken), before.value(SecureStorage::kRefreshToken));
    EXPECT_EQ(storage.value(SecureStorage::kDeviceId), before.value(SecureStorage::kDeviceId));
}

// The drop is repeated five times so that a retry by the network layer meets another drop and not
// the server's normal answer. The last argument turns the name field into the test name, where
// GoogleTest accepts no spaces, hence the joined words.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkRetryFailureTest,
    ::testing::Values(RetryFailure{"ServerError", Script{.status = 503}, ApiError::Kind::HttpStatus},
                      RetryFailure{"DroppedConnection", Script{.dropConnection = true, .times = 5}, ApiError::Kind::Network},
                      RetryFailure{"Timeout", Script{.hang = true}, ApiError::Kind::Timeout}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a refresh the server refuses (401) ends the session: the user is
// signed out without a further request and told once. A refresh that fails
// otherwise says nothing about the session, which stays.
TEST_F(NetworkApiClientTest, ARefusedRefreshSignsOutAndAnyOtherFailureKeepsTheSession)
{
    struct Case {
        const char* name;
        std::optional<Script> refresh; // none: the server's own refusal of a revoked token
        bool signedOut;
    };
    // The rows that sign out are those where the server answers the refresh with a 401. The last
    // row is a refresh that succeeds by status but brings no token: it counts as failed, yet not
    // as a refusal, so the session stays.
    const Case cases[] = {
        {"revoked", std::nullopt, true},
        {"refused", Script{.status = 401}, true},
        {"server error", Script{.status = 500}, false},
        {"dropped", Script{.dropConnection = true, .times = 5}, false},
        {"no token in the reply", Script{.status = 200, .body = "{}"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn();
        int refused = 0;
        // Serves as the context of the connection below. It is destroyed at the end of each pass,
        // which disconnects the lambda before the counter it refers to goes out of scope;
        // otherwise later passes would call lambdas with dangling references.
        QObject counting;
        QObject::connect(&auth, &AuthService::sessionRefused, &counting, [&refused] { ++refused; });
        server.expireAccessTokens();
        if (c.refresh) {
            server.script(QStringLiteral("/auth/refresh"), *c.refresh);
        } else {
            server.revokeRefreshTokens();
        }

        const auto result = QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));

        ASSERT_FALSE(result.ok());
        // Even when the refresh fails with a 500 or a dropped connection, the result is the 401 of
        // the original request, not the error of the refresh.
        EXPECT_EQ(result.error().statusCode(), 401) << "the caller gets the first error";
        EXPECT_EQ(paths().mid(0, 2), (QStringList{"/auth/profile", "/auth/refresh"}));
        // One refresh; the network layer may itself try a dropped request once more.
        const bool dropped = c.refresh && c.refresh->dropConnection;
        EXPECT_LE(paths().count(QStringLiteral("/auth/refresh")), dropped ? 2 : 1);
        EXPECT_EQ(paths().count(QStringLiteral("/auth/profile")), 1) << "nothing is sent again";
        EXPECT_FALSE(paths().contains(QStringLiteral("/auth/logout"))) << "a refused token is not sent again";
        EXPECT_EQ(refused, c.signedOut ? 1 : 0);
        EXPECT_EQ(QCoro::waitFor(auth.isSignedIn()), !c.signedOut);
        EXPECT_EQ(storage.value(SecureStorage::kAccessToken).has_value(), !c.signedOut);
        EXPECT_EQ(storage.value(SecureStorage::kRefreshToken).has_value(), !c.signedOut);
        // The rows that sign out come first, so the later rows depend on the log starting afresh
        // in each pass; a line left over from "revoked" would fail them.
        EXPECT_EQ(logContains(QStringLiteral("The server refused the session")), c.signedOut);
        // The "dropped" row can leave unused replies, as five are scripted and at most two
        // refreshes are sent. Left in place, they would answer the refresh of the next row.
        server.clearScripts();
        // The rows that keep the session end still signed in, so it is closed here before the next
        // pass signs in.
        QCoro::waitFor(auth.logout());
    }
}

// Requests refused together each try their refresh; the user is signed out
// and told once.
TEST_F(NetworkApiClientTest, RequestsRefusedTogetherSignOutOnce)
{
    signIn();
    int refused = 0;
    QObject::connect(&auth, &AuthService::sessionRefused, [&refused] { ++refused; });
    server.expireAccessTokens();
    server.revokeRefreshTokens();

    // Both requests are started before either is awaited, so both go out with the same expired
    // token and are refused independently. Awaiting the first before starting the second would
    // sign out in between and leave the second with no refresh to try.
    auto first = http().get(QStringLiteral("/auth/profile"));
    auto second = http().get(QStringLiteral("/auth/profile"));
    const auto firstResult = QCoro::waitFor(std::move(first));
    const auto secondResult = QCoro::waitFor(std::move(second));

    EXPECT_EQ(firstResult.error().statusCode(), 401);
    EXPECT_EQ(secondResult.error().statusCode(), 401);
    // Two refusals, one signal: whichever request comes second finds the session already ended.
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(QCoro::waitFor(auth.isAuthenticated()));
    EXPECT_TRUE(storage.isEmpty());

    // Once signed out, a later refusal has no session to end.
    storage.setValue(SecureStorage::kGuestMode, QStringLiteral("true"));
    // Called directly because no request could lead here now: without a stored refresh token, no
    // refresh is sent that could be refused.
    QCoro::waitFor(auth.endRefusedSession(false));
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(QCoro::waitFor(auth.isGuestMode())) << "a guest stays a guest";
}

TEST_F(NetworkApiClientTest, NoRefreshTokenMeansNoRefreshRequest)
{
    // Stored by hand instead of through signIn(), which would add a refresh token. The server did
    // not issue this token and answers with a 401.
    storage.setValue(SecureStorage::kAccessToken, QStringLiteral("stale"));
    const auto result = QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(paths(), QStringList{"/auth/profile"});
    EXPECT_TRUE(logContains(QStringLiteral("⚠️ [AuthService] No refresh token available")));
}

TEST_F(NetworkApiClientTest, AHangingServerTimesOut)
{
    server.script(QStringLiteral("/sync/all"), Script{.hang = true});
    QElapsedTimer clock;
    clock.start();

    const auto result = QCoro::waitFor(http().post(QStringLiteral("/sync/all"), nlohmann::ordered_json::object()));

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), ApiError::Kind::Timeout);
    EXPECT_FALSE(result.error().hasResponse());
    EXPECT_TRUE(result.error().toString().contains(QStringLiteral("network")));
    // A loose upper bound: it shows that the wait ends by the timeout without making the test
    // depend on exact timing on a busy machine.
    EXPECT_LT(clock.elapsed(), 10 * kTimeout.count());
    // The log shows null in place of a status because no response arrived, which matches
    // hasResponse() above.
    EXPECT_TRUE(logContains(QStringLiteral("ERROR[null] => /sync/all")));
}

TEST_F(NetworkApiClientTest, ASlowButAnsweringServerIsNotCutOff)
{
    // A quarter of the limit is a noticeable delay that still leaves room for a slow machine.
    server.script(QStringLiteral("/auth/profile"), Script{.delay = kTimeout / 4});
    signIn();
    EXPECT_TRUE(QCoro::waitFor(auth.getProfile()).has_value());
}

TEST_F(NetworkApiClientTest, ErrorsCarryStatusAndBodyOutsideTheSuccessRange)
{
    // 300 is the first status past the success range and 299, in the loop below, the last one
    // inside it; together they pin the boundary. None of these is a 401, so no refresh is
    // involved.
    for (const int status : {300, 404, 500}) {
        SCOPED_TRACE(status);
        server.script(QStringLiteral("/auth/profile"), Script{.status = status, .body = R"({"error":"boom"})"});
        const auto result = QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind(), ApiError::Kind::HttpStatus);
        EXPECT_EQ(result.error().statusCode(), status);
        EXPECT_EQ(result.error().body(), QByteArray(R"({"error":"boom"})"));
        EXPECT_TRUE(result.error().toString().contains(QString::number(status)));
    }
    for (const int status : {200, 204, 299}) {
        SCOPED_TRACE(status);
        server.script(QStringLiteral("/auth/profile"), Script{.status = status, .body = R"({"ok":1})"});
        const auto result = QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));
        ASSERT_TRUE(result.ok());
        // Just the status is compared here: by the HTTP rules a 204 reply has no body, whatever
        // the script holds.
        EXPECT_EQ(result.value().statusCode, status);
    }
}

TEST_F(NetworkApiClientTest, RedirectsAreErrorsAndAreNotFollowed)
{
    signIn();
    // A second server makes a followed redirect visible. Signing in first matters, since following
    // it would carry the user's session to another address.
    TestSyncServer elsewhere;
    ASSERT_TRUE(elsewhere.start());
    const QByteArray target = elsewhere.apiUrl().toString().toUtf8() + "/auth/profile";
    server.script(QStringLiteral("/auth/profile"), Script{.status = 302, .headers = {{"Location", target}}});

    const auto result = QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().statusCode(), 302);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST_F(NetworkApiClientTest, MalformedJsonReplyIsAnError)
{
    server.script(QStringLiteral("/auth/profile"), Script{.malformedJson = true});
    const auto result = QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), ApiError::Kind::InvalidReply);

    // Nested deep enough to overflow the stack if it were parsed.
    const QByteArray deep = "{\"data\": " + QByteArray(50000, '[') + QByteArray(50000, ']') + ", \"serverTime\": 1}";
    // The brackets balance, so the text is well-formed JSON with 50,000 arrays inside one another.
    // The refusal therefore comes from the depth, not from a syntax error as in the first half.
    server.script(QStringLiteral("/auth/profile"), Script{.status = 200, .body = deep});
    const auto nested = QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));
    ASSERT_FALSE(nested.ok());
    EXPECT_EQ(nested.error().kind(), ApiError::Kind::InvalidReply);
}

// A JSON string of exactly `bytes` bytes.
QByteArray jsonText(qint64 bytes)
{
    // The two quotes count towards the length: jsonText(1000) is 998 letters between quotes. Needs
    // at least 2 bytes.
    return '"' + QByteArray(bytes - 2, 'x') + '"';
}

// A server that answers every request with `body` and no length, ending the
// reply by closing the connection, as a streaming server may.
class UnsizedReplyServer : public QTcpServer {
public:
    explicit UnsizedReplyServer(QByteArray body) : m_body(std::move(body))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Loops because several connections may be waiting by the time the signal is handled.
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (socket->readAll().contains("\r\n\r\n")) {
                        // With no Content-Length, the closing of the connection is what marks the
                        // end of the body, so the client cannot know the size in advance and has
                        // to count what arrives.
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
                        socket->write(m_body);
                        // Closes after the pending bytes have been sent; abort() would throw away
                        // what is still buffered of a large body.
                        socket->disconnectFromHost();
                    }
                });
            }
        });
    }

private:
    QByteArray m_body;
};

// Replies past 64 MB are cut off while they arrive, whether the server
// declares the length or streams the body; the limit itself is a length
// that is still read.
TEST_F(NetworkApiClientTest, RepliesLongerThanTheLimitAreRefusedWhileTheyArrive)
{
    // Pins the constant because the message expected below spells it out: 64 * 1024 * 1024 =
    // 67108864.
    ASSERT_EQ(HttpClient::kMaxReplyBytes, 64LL * 1024 * 1024);
    const QByteArray huge = jsonText(HttpClient::kMaxReplyBytes + 1024 * 1024);
    // Serving 65 MB under a loaded sanitizer run can take longer than the
    // usual test timeout, and the failure must be the length's.
    constexpr auto kGenerous = std::chrono::seconds(15);
    {
        SCOPED_TRACE("declared length, success and error status");
        HttpClient client(HttpClient::Options{server.apiUrl(), kGenerous});
        // The limit holds for error replies too, whose bodies are read for the error object. The
        // oversized 500 is reported as InvalidReply, not as HttpStatus.
        for (const int status : {200, 500}) {
            server.script(QStringLiteral("/auth/profile"), Script{.status = status, .body = huge});
            const auto result = QCoro::waitFor(client.get(QStringLiteral("/auth/profile")));
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().kind(), ApiError::Kind::InvalidReply);
            EXPECT_TRUE(result.error().message().contains(QStringLiteral("longer than 67108864 bytes")))
                << result.error().message().toStdString();
            EXPECT_EQ(result.error().statusCode(), status);
            // The bytes received before the cut are dropped, while the status, known from the
            // headers, is kept.
            EXPECT_TRUE(result.error().body().isEmpty());
        }
    }
    {
        SCOPED_TRACE("no length, the body streamed until the server closes");
        UnsizedReplyServer streaming(huge);
        // Port 0 lets the system choose a free port, which serverPort() then reports for the
        // client's address.
        ASSERT_TRUE(streaming.listen(QHostAddress::LocalHost, 0));
        HttpClient client(HttpClient::Options{QUrl(QStringLiteral("http://127.0.0.1:%1").arg(streaming.serverPort())),
                                              kGenerous});
        const auto result = QCoro::waitFor(client.get(QStringLiteral("/stream")));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind(), ApiError::Kind::InvalidReply);
        EXPECT_TRUE(result.error().message().contains(QStringLiteral("longer than")));
    }
    {
        SCOPED_TRACE("the boundary, on a client with a small limit");
        HttpClient small(HttpClient::Options{server.apiUrl(), kGenerous, 1000});
        // A body of exactly 1000 bytes passes and one of 1001 fails, so the limit is inclusive.
        // The small limit checks this without sending 64 MB again.
        for (const auto& [bytes, accepted] : {std::pair{1000, true}, std::pair{1001, false}}) {
            server.script(QStringLiteral("/auth/profile"), Script{.status = 200, .body = jsonText(bytes)});
            const auto result = QCoro::waitFor(small.get(QStringLiteral("/auth/profile")));
            EXPECT_EQ(result.ok(), accepted) << bytes;
        }
        // One byte over the limit again, but without a declared length, so the count of arriving
        // bytes must be just as exact as the check of the header.
        UnsizedReplyServer streaming(jsonText(1001));
        ASSERT_TRUE(streaming.listen(QHostAddress::LocalHost, 0));
        HttpClient unsized(HttpClient::Options{QUrl(QStringLiteral("http://127.0.0.1:%1").arg(streaming.serverPort())),
                                               kGenerous, 1000});
        EXPECT_FALSE(QCoro::waitFor(unsized.get(QStringLiteral("/stream"))).ok());
    }
}

TEST_F(NetworkApiClientTest, RefusedConnectionIsANetworkError)
{
    // A port that was just free: nothing listens there any more.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    // Closing the probe frees the port it was given, so a connection attempt is refused at once
    // instead of running into the timeout.
    probe.close();
    ApiClient offline(auth, ApiClient::Options{QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), kTimeout});

    const auto result = QCoro::waitFor(offline.httpClient().get(QStringLiteral("/auth/profile")));

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), ApiError::Kind::Network);
    EXPECT_TRUE(result.error().toString().contains(QStringLiteral("network")));
    api.reset();
}

TEST_F(NetworkApiClientTest, PlainHttpToAnotherHostIsRefusedBeforeAnythingIsSent)
{
    ApiClient insecure(auth, ApiClient::Options{QUrl(QStringLiteral("http://sync.example.org")), kTimeout});
    const auto result = QCoro::waitFor(insecure.httpClient().get(QStringLiteral("/auth/profile")));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), ApiError::Kind::InsecureAddress);
    EXPECT_TRUE(server.requests().isEmpty());
    api.reset();
}

TEST_F(NetworkApiClientTest, AnUntrustedCertificateFailsTheRequest)
{
    QFile certificateFile(orvane::test::testPath(ORVANE_TEST_TLS_DIR "/self_signed.crt"));
    QFile keyFile(orvane::test::testPath(ORVANE_TEST_TLS_DIR "/self_signed.key"));
    ASSERT_TRUE(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    TestSyncServer tlsServer;
    // The certificate is signed by its own key and is not added to the client's trusted ones, so
    // verification has to fail. It is set before start(), so the server uses TLS from its first
    // connection.
    tlsServer.sslSetup(QSslCertificate(certificateFile.readAll()), QSslKey(keyFile.readAll(), QSsl::Rsa));
    ASSERT_TRUE(tlsServer.start());
    // A generous timeout: under a loaded sanitizer run the handshake can take
    // longer than the usual test timeout, and the failure must be the TLS one.
    ApiClient client(auth, ApiClient::Options{QUrl(QStringLiteral("https://127.0.0.1:%1").arg(tlsServer.url().port())),
                                              std::chrono::seconds(15)});

    const auto result = QCoro::waitFor(client.httpClient().get(QStringLiteral("/auth/profile")));

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), ApiError::Kind::Network) << result.error().toString().toStdString();
    // A refused connection has the kind Network as well; the text is what shows that TLS was the
    // cause.
    EXPECT_TRUE(result.error().toString().contains(QStringLiteral("SSL"))) << result.error().toString().toStdString();
    // The handshake fails before any HTTP is sent, so neither the path nor the headers reach the
    // server.
    EXPECT_TRUE(tlsServer.requests().isEmpty());
    api.reset();
}

TEST_F(NetworkApiClientTest, NoCredentialReachesTheLogOrTheErrorTexts)
{
    QStringList errorTexts;
    // A failing sign-in: wrong password, then a server error.
    const QString wrongPassword = QStringLiteral("Wrong-Pass-987");
    auto failed = QCoro::waitFor(auth.login(kEmail, wrongPassword));
    ASSERT_FALSE(failed.ok());
    errorTexts << failed.error().toString() << failed.error().message();
    // The password is right this time, so the error comes from the server's side and takes a
    // different path from the refused login above.
    server.script(QStringLiteral("/auth/login"), Script{.status = 500});
    failed = QCoro::waitFor(auth.login(kEmail, kPassword));
    ASSERT_FALSE(failed.ok());
    errorTexts << failed.error().toString();

    // A failing refresh: the server errs, then rejects the refresh token.
    QStringList lines = logLines;
    // The lines logged so far were copied aside first; they are gathered again before the next
    // sign-in and at the end, so the search covers the whole run.
    signIn();
    const QString accessToken = *storage.value(SecureStorage::kAccessToken);
    const QString refreshToken = *storage.value(SecureStorage::kRefreshToken);
    server.expireAccessTokens();
    // Fails the refresh with a 500, which keeps the session. The next request therefore still has
    // a refresh token to send, and the revocation below turns that attempt into a refusal.
    server.script(QStringLiteral("/auth/refresh"), Script{.status = 500});
    auto result = QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));
    ASSERT_FALSE(result.ok());
    errorTexts << result.error().toString();
    server.revokeRefreshTokens();
    result = QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));
    ASSERT_FALSE(result.ok());
    errorTexts << result.error().toString();
    // The refused refresh signed out; signed in again, a re-sent request
    // that is refused: the other sign-out path.
    lines += logLines;
    signIn();
    const QString secondAccessToken = *storage.value(SecureStorage::kAccessToken);
    const QString secondRefreshToken = *storage.value(SecureStorage::kRefreshToken);
    // A token with known text, so that the search below can look for it. The refresh succeeds with
    // it and the resend is refused by the second 401.
    server.script(QStringLiteral("/auth/refresh"), Script{.status = 200, .body = R"({"token":"at-fresh-secret"})"});
    server.script(QStringLiteral("/auth/profile"), Script{.status = 401, .times = 2});
    result = QCoro::waitFor(http().get(QStringLiteral("/auth/profile")));
    ASSERT_FALSE(result.ok());
    errorTexts << result.error().toString();

    lines += logLines;
    const QString log = lines.join(u'\n');
    // These lines prove that the failing paths ran and logged something. Without them, an empty
    // log would pass the search below.
    EXPECT_TRUE(log.contains(QStringLiteral("Login error")));
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to refresh token")));
    EXPECT_TRUE(log.contains(QStringLiteral("Token refresh failed")));
    // The header name and the scheme word are on the list too, so a dump of the request headers is
    // caught even if the token in it were shortened.
    const QStringList secrets{kPassword, wrongPassword, accessToken, refreshToken, secondAccessToken, secondRefreshToken,
                              QStringLiteral("at-fresh-secret"), QStringLiteral("Authorization"),
                              QStringLiteral("Bearer")};
    for (const QString& secret : secrets) {
        for (const QString& line : std::as_const(lines)) {
            EXPECT_FALSE(line.contains(secret)) << "log line holds " << secret.toStdString() << ": "
                                                << line.toStdString();
        }
        for (const QString& text : std::as_const(errorTexts)) {
            EXPECT_FALSE(text.contains(secret)) << text.toStdString();
        }
        // Messages from Qt itself are searched as well, since they do not pass through the
        // application's log lines.
        for (const QString& line : messages.lines()) {
            EXPECT_FALSE(line.contains(secret)) << "Qt message holds " << secret.toStdString() << ": "
                                                << line.toStdString();
        }
    }
}

} // namespace
} // namespace orvane::test
