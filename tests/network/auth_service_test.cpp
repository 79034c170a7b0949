/*
 * Runs AuthService coroutines to their end against a local test server and an in-memory store,
 * then looks at what each call left behind: the result, the stored keys, the recorded requests and
 * the log lines. Tests that need a session call signIn() first; it clears the requests and the
 * log, so later path lists hold just the calls under test. server.script() puts a chosen answer in
 * place of the server's normal one for a path. Two parameterised suites run one body over a table,
 * for failed logins and for sign-in states.
 */
#include "network_fixture.h"

namespace orvane::test {
namespace {

using Script = TestSyncServer::Script;

class NetworkAuthServiceTest : public NetworkFixture { };

TEST_F(NetworkAuthServiceTest, LoginStoresTokensAndUserIdAndSendsTheBodyInOrder)
{
    const auto reply = QCoro::waitFor(auth.login(kEmail, kPassword));

    ASSERT_TRUE(reply.ok());
    // Compared as raw bytes, so the order of the keys counts; comparing parsed objects could
    // accept the password before the email.
    EXPECT_EQ(server.requests().first().body, QByteArray(R"({"email":"anna@example.org","password":"Secret-Pass-123"})"));
    // The expected tokens are taken from the reply itself, so the test holds whatever values the
    // server hands out.
    EXPECT_EQ(storage.value(SecureStorage::kAccessToken), QString::fromStdString(reply.value().at("token")));
    EXPECT_EQ(storage.value(SecureStorage::kRefreshToken), QString::fromStdString(reply.value().at("refreshToken")));
    EXPECT_EQ(storage.value(SecureStorage::kUserId), server.accountId(kEmail));
    EXPECT_TRUE(QCoro::waitFor(auth.isSignedIn()));
}

TEST_F(NetworkAuthServiceTest, RegisterAcceptsExactly201)
{
    const auto created = QCoro::waitFor(auth.registerUser(QStringLiteral("new@example.org"), QStringLiteral("Neo"),
                                                          QStringLiteral("pw")));
    ASSERT_TRUE(created.ok()) << created.error().toString().toStdString();
    // The arguments go in as email, name, password, but the body is written as email, password,
    // name.
    EXPECT_EQ(server.requests().first().body,
              QByteArray(R"({"email":"new@example.org","password":"pw","name":"Neo"})"));
    EXPECT_TRUE(storage.value(SecureStorage::kAccessToken).has_value());

    // The same reply with status 200 is not a registration.
    QCoro::waitFor(auth.logout());
    // The body has both tokens and a user id, so nothing but the status 200 can make this
    // registration fail.
    server.script(QStringLiteral("/auth/register"),
                  Script{.status = 200, .body = R"({"token":"t","refreshToken":"r","user":{"id":"u"}})"});
    const auto wrongStatus = QCoro::waitFor(
        auth.registerUser(QStringLiteral("other@example.org"), QStringLiteral("O"), QStringLiteral("pw")));
    ASSERT_FALSE(wrongStatus.ok());
    EXPECT_EQ(wrongStatus.error().message(), QStringLiteral("Registration failed"));
    // This says something only because of the logout before it: the token of the first
    // registration would otherwise still be in the store.
    EXPECT_FALSE(storage.value(SecureStorage::kAccessToken).has_value());
    EXPECT_TRUE(logContains(QStringLiteral("❌ [AuthService] Registration error")));

    // An existing address is refused with 409, which the screens look for.
    const auto taken = QCoro::waitFor(auth.registerUser(kEmail, QStringLiteral("A"), QStringLiteral("pw")));
    // kEmail is the account that SetUp() adds to the server, so the address is already in use
    // without further preparation.
    ASSERT_FALSE(taken.ok());
    EXPECT_TRUE(taken.error().toString().contains(QStringLiteral("409")));
}

// One row of the failed login table. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct SignInFailure {
    const char* name;
    Script script;
    QString expectedText; // a part of the error's text form
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NetworkLoginFailureTest : public NetworkFixture, public ::testing::WithParamInterface<SignInFailure> { };

TEST_P(NetworkLoginFailureTest, FailedLoginPassesTheErrorOnAndStoresNothing)
{
    server.script(QStringLiteral("/auth/login"), GetParam().script);
    const auto result = QCoro::waitFor(auth.login(kEmail, kPassword));
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.error().toString().contains(GetParam().expectedText)) << result.error().toString().toStdString();
    // The store starts empty, so a value found here could only come from the failed login.
    EXPECT_FALSE(storage.value(SecureStorage::kAccessToken).has_value());
    EXPECT_FALSE(storage.value(SecureStorage::kUserId).has_value());
    EXPECT_TRUE(logContains(QStringLiteral("❌ [AuthService] Login error")));
    // A rejected sign-in is an answer, not an expired session: no refresh.
    EXPECT_TRUE(server.requests(QStringLiteral("/auth/refresh")).isEmpty());
}

// Status201 has a complete body and fails by its status alone. UserIdNotText has two good tokens
// and a numeric id, so the whole reply must be checked before the first key is written. Dropped
// repeats the drop five times, so that a retried request would not reach the normal login, which
// accepts these credentials. Hanging ends through the client's timeout of 1000 ms and is reported
// as a network error too.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkLoginFailureTest,
    ::testing::Values(
        SignInFailure{"Unauthorized", Script{.status = 401}, QStringLiteral("401")},
        SignInFailure{"Status201", Script{.status = 201, .body = R"({"token":"t","refreshToken":"r","user":{"id":"u"}})"},
                      QStringLiteral("Login failed")},
        SignInFailure{"NoToken", Script{.status = 200, .body = R"({"refreshToken":"r","user":{"id":"u"}})"},
                      QStringLiteral("\"token\"")},
        SignInFailure{"UserIdNotText", Script{.status = 200, .body = R"({"token":"t","refreshToken":"r","user":{"id":7}})"},
                      QStringLiteral("user.id")},
        SignInFailure{"Malformed", Script{.malformedJson = true}, QStringLiteral("not valid JSON")},
        SignInFailure{"Dropped", Script{.dropConnection = true, .times = 5}, QStringLiteral("network")},
        SignInFailure{"Hanging", Script{.hang = true}, QStringLiteral("network")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkAuthServiceTest, WrongPasswordWithAStoredRefreshTokenDoesNotSignOut)
{
    signIn();
    const auto failed = QCoro::waitFor(auth.login(kEmail, QStringLiteral("wrong")));
    ASSERT_FALSE(failed.ok());
    // signIn() left a refresh token in the store, so a refresh would be possible; the single path
    // shows that the rejected login starts none.
    EXPECT_EQ(paths(), QStringList{"/auth/login"});
    // The test never asks for a device id itself, so this one was stored in the course of the
    // requests. A sign-out would have removed it.
    EXPECT_TRUE(storage.value(SecureStorage::kDeviceId).has_value());
    EXPECT_TRUE(QCoro::waitFor(auth.isSignedIn()));
}

TEST_F(NetworkAuthServiceTest, WithoutAnHttpClientSignInFails)
{
    // Destroys the client while the service lives on. The service must notice this and answer
    // NotConfigured instead of using the client that is gone.
    api.reset();
    const auto result = QCoro::waitFor(auth.login(kEmail, kPassword));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), ApiError::Kind::NotConfigured);
    // These two calls return an optional and no error, so a missing client shows up as an empty
    // result.
    EXPECT_FALSE(QCoro::waitFor(auth.refreshAccessToken()).has_value());
    EXPECT_FALSE(QCoro::waitFor(auth.getProfile()).has_value());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(NetworkAuthServiceTest, LogoutEmptiesTheStoreAndTheNextDeviceIdIsNew)
{
    signIn();
    const QString deviceId = QCoro::waitFor(auth.getDeviceId());
    // Settings beyond the tokens are filled in as well, so that the check for an empty store
    // covers them.
    storage.setValue(SecureStorage::kSyncEnabled, QStringLiteral("true"));
    storage.setValue(SecureStorage::kLastSyncAt, QStringLiteral("2025-03-07T09:30:00.000"));
    storage.setValue(SecureStorage::kGuestMode, QStringLiteral("true"));
    // Read before the logout empties the store; the expected body and the validity check need it
    // afterwards.
    const QString refreshToken = *storage.value(SecureStorage::kRefreshToken);

    QCoro::waitFor(auth.logout());

    EXPECT_EQ(paths(), QStringList{"/auth/logout"});
    EXPECT_EQ(server.requests().first().body, "{\"refreshToken\":\"" + refreshToken.toUtf8() + "\"}");
    EXPECT_FALSE(server.isRefreshTokenValid(refreshToken));
    EXPECT_TRUE(storage.isEmpty());
    EXPECT_FALSE(QCoro::waitFor(auth.isAuthenticated()));
    EXPECT_FALSE(QCoro::waitFor(auth.getAccessToken()).has_value());
    // Would also fail if the service kept the old id in memory after the store was emptied.
    EXPECT_NE(QCoro::waitFor(auth.getDeviceId()), deviceId);
}

TEST_F(NetworkAuthServiceTest, LogoutIsNotRetriedAfterA401AndStillSignsOut)
{
    signIn();
    server.expireAccessTokens();
    server.script(QStringLiteral("/auth/logout"), Script{.status = 401});

    QCoro::waitFor(auth.logout());

    // A retry would list /auth/logout twice, and an attempt to renew the token would add
    // /auth/refresh.
    EXPECT_EQ(paths(), QStringList{"/auth/logout"});
    EXPECT_TRUE(logContains(QStringLiteral("❌ [AuthService] Logout error")));
    EXPECT_TRUE(storage.isEmpty());
}

TEST_F(NetworkAuthServiceTest, LogoutSignsOutEvenWhenTheServerIsUnreachable)
{
    signIn();
    for (const Script& script : {Script{.dropConnection = true}, Script{.hang = true}, Script{.status = 500}}) {
        // The logout of the previous pass emptied the store, so both tokens are put back;
        // otherwise the second and third pass would start from a store that is empty already.
        storage.setValue(SecureStorage::kRefreshToken, QStringLiteral("r"));
        storage.setValue(SecureStorage::kAccessToken, QStringLiteral("a"));
        server.script(QStringLiteral("/auth/logout"), script);
        QCoro::waitFor(auth.logout());
        EXPECT_TRUE(storage.isEmpty());
    }
}

TEST_F(NetworkAuthServiceTest, ConcurrentFirstReadsOfTheDeviceIdMakeOneId)
{
    // A QCoro task starts running when it is called, so all three calls are under way before the
    // first wait.
    auto first = auth.getDeviceId();
    auto second = auth.getDeviceId();
    auto third = auth.getDeviceId();
    const QString a = QCoro::waitFor(first);
    const QString b = QCoro::waitFor(second);
    const QString c = QCoro::waitFor(third);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(storage.value(SecureStorage::kDeviceId), a);
    EXPECT_EQ(storage.writeCount(SecureStorage::kDeviceId), 1);
    // One read for three callers: the later calls share the work of the first instead of each
    // looking into the store.
    EXPECT_EQ(storage.readCount(SecureStorage::kDeviceId), 1);
}

TEST_F(NetworkAuthServiceTest, StoredDeviceIdIsKept)
{
    storage.setValue(SecureStorage::kDeviceId, QStringLiteral("device-7"));
    EXPECT_EQ(QCoro::waitFor(auth.getDeviceId()), QStringLiteral("device-7"));
    // setValue() by the test is not counted as a write, so zero means that getDeviceId() wrote
    // nothing back.
    EXPECT_EQ(storage.writeCount(SecureStorage::kDeviceId), 0);
}

// One row: what the store holds and the three answers expected from it. An input of std::nullopt
// leaves the key unset, which differs from storing an empty text.
struct SignInState {
    const char* name;
    std::optional<QString> accessToken;
    std::optional<QString> guestMode;
    bool signedIn;
    bool authenticated;
    bool guest;
};

class NetworkSignInStateTest : public NetworkFixture, public ::testing::WithParamInterface<SignInState> { };

TEST_P(NetworkSignInStateTest, SignInStateFollowsTokenAndGuestFlag)
{
    const SignInState& state = GetParam();
    if (state.accessToken) {
        storage.setValue(SecureStorage::kAccessToken, *state.accessToken);
    }
    if (state.guestMode) {
        storage.setValue(SecureStorage::kGuestMode, *state.guestMode);
    }
    EXPECT_EQ(QCoro::waitFor(auth.isSignedIn()), state.signedIn);
    EXPECT_EQ(QCoro::waitFor(auth.isAuthenticated()), state.authenticated);
    EXPECT_EQ(QCoro::waitFor(auth.isGuestMode()), state.guest);
}

// A user is authenticated when signed in or a guest. The guest flag counts only as the exact text
// "true", and a token overrides it: with both set, guest is false. An empty token counts as no
// token.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkSignInStateTest,
    ::testing::Values(SignInState{"Nobody", std::nullopt, std::nullopt, false, false, false},
                      SignInState{"Guest", std::nullopt, QStringLiteral("true"), false, true, true},
                      SignInState{"GuestFlagNotTrue", std::nullopt, QStringLiteral("yes"), false, false, false},
                      SignInState{"SignedIn", QStringLiteral("t"), std::nullopt, true, true, false},
                      SignInState{"SignedInAndGuestFlag", QStringLiteral("t"), QStringLiteral("true"), true, true, false},
                      SignInState{"EmptyToken", QString(), std::nullopt, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkAuthServiceTest, SetGuestModeWritesTheFlag)
{
    ASSERT_TRUE(QCoro::waitFor(auth.setGuestMode()).ok());
    EXPECT_EQ(storage.value(SecureStorage::kGuestMode), QStringLiteral("true"));
    EXPECT_TRUE(QCoro::waitFor(auth.isGuestMode()));
}

TEST_F(NetworkAuthServiceTest, RefreshKeepsTheRefreshTokenAndFailsQuietlyOnOtherStatuses)
{
    signIn();
    const QString refreshToken = *storage.value(SecureStorage::kRefreshToken);
    const std::optional<QString> token = QCoro::waitFor(auth.refreshAccessToken());
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(storage.value(SecureStorage::kAccessToken), token);
    // The refresh replaces the access token alone; the refresh token stays usable for the next
    // time.
    EXPECT_EQ(storage.value(SecureStorage::kRefreshToken), refreshToken);

    // Neither answer may count as a refresh: first a status other than 200, then a 200 whose token
    // is a number.
    server.script(QStringLiteral("/auth/refresh"), Script{.status = 204, .body = "{}"});
    EXPECT_FALSE(QCoro::waitFor(auth.refreshAccessToken()).has_value());
    server.script(QStringLiteral("/auth/refresh"), Script{.status = 200, .body = R"({"token":5})"});
    EXPECT_FALSE(QCoro::waitFor(auth.refreshAccessToken()).has_value());
    // Still the token of the successful refresh: a failed one neither clears nor overwrites it.
    EXPECT_EQ(storage.value(SecureStorage::kAccessToken), token);
}

TEST_F(NetworkAuthServiceTest, ProfileGivesTheUserObjectOrNone)
{
    signIn();
    const auto profile = QCoro::waitFor(auth.getProfile());
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->at("id"), server.accountId(kEmail)->toStdString());

    // A 200 without a user object and a plain 500 give the caller the same empty result.
    server.script(QStringLiteral("/auth/profile"), Script{.status = 200, .body = R"({"other":1})"});
    EXPECT_FALSE(QCoro::waitFor(auth.getProfile()).has_value());
    server.script(QStringLiteral("/auth/profile"), Script{.status = 500});
    EXPECT_FALSE(QCoro::waitFor(auth.getProfile()).has_value());
    EXPECT_TRUE(logContains(QStringLiteral("❌ [AuthService] Failed to get profile")));
}

TEST_F(NetworkAuthServiceTest, StoreThatRefusesTokensFailsTheLogin)
{
    // The server accepts this login; it fails because one of the tokens cannot be stored.
    storage.failWrites(SecureStorage::kRefreshToken);
    const auto result = QCoro::waitFor(auth.login(kEmail, kPassword));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), ApiError::Kind::Storage);
}

} // namespace
} // namespace orvane::test
