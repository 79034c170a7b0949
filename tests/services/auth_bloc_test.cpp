/*
 * Drives AuthBloc through a SyncClient against a test server and checks the exact states that a
 * sign-in, a registration or a guest start emits, together with what happened to sync and the
 * socket on the way. makeBloc builds the client and the bloc and subscribes a listener that stores
 * the states and takes a snapshot of the sync side at the moment of success. run then adds one
 * event and waits for its handler to end, so the checks after it read settled values; makeBloc has
 * to come first. The last test needs no server and checks how error text becomes the shown
 * message.
 */
#include "features/auth/presentation/bloc/auth_bloc.h"

#include "sync/sync_fixture.h"

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace orvane::test {
namespace {

const QString kWrongPassword = QStringLiteral("wrong-password");

// One sign-in screen's holder over an installation that nobody signed in to
// yet; the link's callbacks start empty so the holder must set them.
class ServicesAuthBloc : public SyncTest {
protected:
    void makeBloc(TestSyncServer& target)
    {
        client = std::make_unique<SyncClient>(target);
        client->socket.onConnected = nullptr;
        client->socket.onSyncNeeded = nullptr;
        client->socket.onDataUpdate = nullptr;
        bloc = std::make_unique<AuthBloc>(client->auth, *client->sync, client->socket);
        // Subscribed before an event is added, so no state that an event causes is missed. The
        // comparisons with the whole of seen also rely on subscribing delivering nothing by
        // itself.
        sub = bloc->stream().listen([this](const AuthState& s) {
            seen.push_back(s);
            // Measured inside the listener, not after run: a pull that came later than the success
            // state would otherwise look the same as one that came before it.
            if (std::holds_alternative<AuthSuccess>(s)) {
                syncsAtSuccess = syncRequests();
                remoteTagAtSuccess = client->boxes.tags.get(QStringLiteral("t-remote")) != nullptr;
                callbacksAtSuccess = client->socket.onConnected && client->socket.onSyncNeeded &&
                                     client->socket.onDataUpdate;
            }
        });
    }

    void TearDown() override
    {
        // A test that stops before makeBloc has no bloc to close. Otherwise the subscription goes
        // first, so that closing cannot call a listener that writes into the fixture, then the
        // bloc, then the client whose parts it was built from.
        if (bloc) {
            sub.cancel();
            bloc->close();
            bloc.reset();
        }
        client.reset();
        SyncTest::TearDown();
    }

    template <typename E>
    void run(E event)
    {
        bloc->add(std::move(event));
        // An ASSERT in a helper leaves just the helper: after a timeout the test body goes on to
        // its own checks. The wait also relies on add having counted the handler already, since a
        // count still at 0 would end it too early.
        ASSERT_TRUE(waitFor([this] { return bloc->runningHandlers() == 0; }, 15000));
    }

    bool syncEnabled() { return QCoro::waitFor(client->sync->isSyncEnabled()); }

    std::unique_ptr<SyncClient> client;
    std::unique_ptr<AuthBloc> bloc;
    lodex::Subscription sub;
    std::vector<AuthState> seen;
    // Stays at -1 when no success was seen, which tells that case from a success with 0 sync
    // requests before it.
    int syncsAtSuccess = -1;
    bool remoteTagAtSuccess = false;
    bool callbacksAtSuccess = false;
};

TEST_F(ServicesAuthBloc, SignInSwitchesSyncOnConnectsAndPullsBeforeSuccess)
{
    // The tag is put on the server before the sign-in, so finding it in the client's box at
    // success shows that a pull had finished by then.
    server.putRecord(kEmail, QStringLiteral("tags"),
                     Json{{"id", "t-remote"}, {"name", "Remote"}, {"color", 4283215696LL},
                          {"created_at", "2026-01-02T10:00:00"}, {"updated_at", "2026-01-02T10:00:00"},
                          {"is_deleted", false}},
                     {}, false);
    makeBloc(server);
    run(LoginRequested{kEmail, kPassword});

    ASSERT_EQ(seen, (std::vector<AuthState>{AuthLoading{}, AuthSuccess{}}));
    EXPECT_EQ(bloc->statusIndex(), 2);
    EXPECT_GE(syncsAtSuccess, 1);
    EXPECT_TRUE(remoteTagAtSuccess);
    EXPECT_TRUE(callbacksAtSuccess);
    EXPECT_TRUE(syncEnabled());
    EXPECT_TRUE(QCoro::waitFor(client->auth.isSignedIn()));
    // Polled, because the socket is authenticated in its own time and may be ready later than the
    // success state.
    EXPECT_TRUE(waitFor([this] { return server.authenticatedSocketCount(kEmail) == 1; }));
}

TEST_F(ServicesAuthBloc, RegistrationSignsInTheNewAccount)
{
    makeBloc(server);
    run(RegisterRequested{QStringLiteral("boris@example.org"), kPassword, QStringLiteral("Boris")});

    ASSERT_EQ(seen, (std::vector<AuthState>{AuthLoading{}, AuthSuccess{}}));
    // Asked of the server, so the account exists there and success is not just the client's own
    // view.
    EXPECT_TRUE(server.accountId(QStringLiteral("boris@example.org")).has_value());
    EXPECT_TRUE(syncEnabled());
    EXPECT_TRUE(callbacksAtSuccess);
    EXPECT_GE(syncsAtSuccess, 1);
}

// One refused submit and the text it must show. The name becomes the end of the test's name, so it
// has to be unique and made of letters, digits and underscores. Without a forcedStatus the server
// answers by its own rules.
struct RejectedCase {
    const char* name;
    bool registration;
    QString email;
    QString password;
    std::optional<int> forcedStatus; // forced on the sign-in endpoint
    QString message;
};

class ServicesAuthBlocRejected : public ServicesAuthBloc, public ::testing::WithParamInterface<RejectedCase> { };

TEST_P(ServicesAuthBlocRejected, ShowsTheMappedTextAndLeavesSyncOff)
{
    const RejectedCase& c = GetParam();
    // The status is forced on the endpoint this case submits to, so a registration case scripts
    // /auth/register and leaves /auth/login alone.
    if (c.forcedStatus) {
        TestSyncServer::Script script;
        script.status = c.forcedStatus;
        server.script(c.registration ? QStringLiteral("/auth/register") : QStringLiteral("/auth/login"), script);
    }
    makeBloc(server);
    if (c.registration) {
        run(RegisterRequested{c.email, c.password, QStringLiteral("Anna")});
    } else {
        run(LoginRequested{c.email, c.password});
    }

    ASSERT_EQ(seen, (std::vector<AuthState>{AuthLoading{}, AuthFailure{c.message}}));
    EXPECT_EQ(bloc->errorMessage(), c.message);
    EXPECT_TRUE(logged(c.registration ? QStringLiteral("Registration failed") : QStringLiteral("Login failed")));
    EXPECT_FALSE(logged(c.password));
    // A refused submit stops before the sync step: the setting is still off, no connect callback
    // is attached and no request went out.
    EXPECT_FALSE(syncEnabled());
    EXPECT_FALSE(client->socket.onConnected);
    EXPECT_EQ(syncRequests(), 0);
}

// RegisterConflict depends on its address already having an account on the server. The forced
// cases show that one status reads differently by form: 401 on registration is not told as a wrong
// password, and 500 gives each form its own general text.
INSTANTIATE_TEST_SUITE_P(
    Server, ServicesAuthBlocRejected,
    ::testing::Values(
        RejectedCase{"WrongPassword", false, QStringLiteral("anna@example.org"), kWrongPassword, std::nullopt,
                     QStringLiteral("Неверный email или пароль")},
        RejectedCase{"Register401", true, QStringLiteral("new@example.org"), QStringLiteral("Secret-Pass-123"), 401,
                     QStringLiteral("Ошибка авторизации")},
        RejectedCase{"RegisterConflict", true, QStringLiteral("anna@example.org"), QStringLiteral("Secret-Pass-123"),
                     std::nullopt, QStringLiteral("Пользователь с таким email уже существует")},
        RejectedCase{"Login500", false, QStringLiteral("anna@example.org"), QStringLiteral("Secret-Pass-123"), 500,
                     QStringLiteral("Ошибка входа")},
        RejectedCase{"Register500", true, QStringLiteral("new@example.org"), QStringLiteral("Secret-Pass-123"), 500,
                     QStringLiteral("Ошибка регистрации")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesAuthBloc, SignInWithoutNetworkShowsNoConnection)
{
    // A server that is gone: its port refuses the connection.
    auto gone = std::make_unique<TestSyncServer>();
    // The server has to run while makeBloc builds the client, so that there is a port to point at,
    // and has to be gone before the first submit.
    ASSERT_TRUE(gone->start());
    makeBloc(*gone);
    gone.reset();

    run(LoginRequested{kEmail, kPassword});
    ASSERT_EQ(seen, (std::vector<AuthState>{AuthLoading{}, AuthFailure{QStringLiteral("Нет подключения к интернету")}}));
    EXPECT_TRUE(logged(QStringLiteral("Login failed")));

    // A new submit starts again with loading.
    run(RegisterRequested{kEmail, kPassword, QStringLiteral("Anna")});
    // seen is not cleared between submits, so entries 2 and 3 belong to the second one. The size
    // is asserted first because indexing past the end would be undefined.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2], AuthState(AuthLoading{}));
    EXPECT_EQ(seen[3], AuthState(AuthFailure{QStringLiteral("Нет подключения к интернету")}));
    EXPECT_EQ(bloc->errorMessage(), QStringLiteral("Нет подключения к интернету"));
}

TEST_F(ServicesAuthBloc, GuestModeNeverTouchesSyncOrTheLink)
{
    makeBloc(server);
    run(GuestModeRequested{});

    // A guest start emits the same states as a sign-in, so the difference shows only in the checks
    // that follow.
    ASSERT_EQ(seen, (std::vector<AuthState>{AuthLoading{}, AuthSuccess{}}));
    EXPECT_TRUE(QCoro::waitFor(client->auth.isGuestMode()));
    EXPECT_FALSE(syncEnabled());
    EXPECT_FALSE(client->socket.onConnected);
    EXPECT_FALSE(client->socket.onDataUpdate);
    EXPECT_EQ(syncRequests(), 0);
    EXPECT_EQ(server.webSocketClients().size(), 0);
}

TEST(ServicesAuthBlocMessages, MapsTheErrorTextInOrder)
{
    struct Case {
        const char* text;
        const char* login;
        const char* registration;
    };
    // The text holding both numbers fixes the order: 401 is looked for before 409, although 409
    // stands earlier in it. Text that matches nothing falls to the general message of the form.
    const Case cases[] = {
        {"HTTP error 401: Unauthorized", "Неверный email или пароль", "Ошибка авторизации"},
        {"HTTP error 409: conflict", "Пользователь с таким email уже существует",
         "Пользователь с таким email уже существует"},
        {"409 then 401", "Неверный email или пароль", "Ошибка авторизации"},
        {"network error: Connection refused", "Нет подключения к интернету", "Нет подключения к интернету"},
        {"SocketException: down", "Нет подключения к интернету", "Нет подключения к интернету"},
        {"Network error", "Ошибка входа", "Ошибка регистрации"}, // the words are case-sensitive
        {"HTTP error 500: boom", "Ошибка входа", "Ошибка регистрации"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AuthBloc::failureMessage(QString::fromUtf8(c.text), AuthAction::login), QString::fromUtf8(c.login));
        EXPECT_EQ(AuthBloc::failureMessage(QString::fromUtf8(c.text), AuthAction::registration),
                  QString::fromUtf8(c.registration));
    }
}

} // namespace
} // namespace orvane::test
