/*
 * Checks where the app's routes, its sign-in redirect and its rules for extra values lead. The
 * rules are tested directly through static functions and match(), with no navigation; other tests
 * run a whole router whose redirect reads the sign-in state asynchronously, first from FakeSignIn
 * and then from an AuthService over an in-memory store. Those must let start(), go() or a push
 * finish before they look at the location. The source of the state is declared before the router
 * that reads it, so it is destroyed after it.
 */
#include "app/di/service_locator.h"
#include "app/router/app_router.h"
#include "core/network/memory_secure_storage.h"
#include "core/network/http_client.h" // auth_service.h needs it complete
#include "core/services/auth_service.h"
#include "core/utils/logger.h"
#include "features/activities/domain/entities/activity.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "features/tags/domain/entities/tag.h"

#include <QSignalSpy>
#include <QTimer>

#include <QCoroTask>
#include <QCoroTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// The secure store's answer, given after a short wait as the real one is.
struct FakeSignIn {
    SignInState state;
    int reads = 0;
    bool fail = false;

    // The coroutine reads fail and state through the captured this after its wait, so the
    // FakeSignIn, and the callable returned here, must outlive each read under way.
    SignInStateSource source()
    {
        return [this]() -> QCoro::Task<SignInState> {
            ++reads;
            QTimer timer;
            timer.start(1ms);
            co_await timer;
            if (fail) {
                throw std::runtime_error("keychain locked");
            }
            co_return state;
        };
    }
};

struct Signed {
    const char* name;
    SignInState state;
};
// The first flag is true for a guest as well; the second tells a guest from someone signed in. For
// nobody both are false.
const Signed kNobody{"nobody", {false, false}};
const Signed kGuest{"guest", {true, true}};
const Signed kSignedIn{"signed in", {true, false}};

TEST(AppRouterTest, RedirectTable)
{
    struct Case {
        Signed who;
        QString location;
        std::optional<QString> expected;
    };
    // A nullopt leaves the location as it is. Nobody is sent to /login even from a page that does
    // not exist, so the redirect does not depend on the route table. Signed-in users are sent away
    // from the two sign-in pages only, compared as whole paths.
    const Case cases[] = {
        {kNobody, "/", "/login"},
        {kNobody, "/sync-settings", "/login"},
        {kNobody, "/activities/:id", "/login"},
        {kNobody, "/no-such-page", "/login"},
        {kNobody, "/login", std::nullopt},
        {kNobody, "/register", std::nullopt},
        {kGuest, "/", std::nullopt},
        {kGuest, "/settings", std::nullopt},
        {kGuest, "/login", std::nullopt}, // how a guest signs in later
        {kGuest, "/register", std::nullopt},
        {kSignedIn, "/", std::nullopt},
        {kSignedIn, "/sync-settings", std::nullopt},
        {kSignedIn, "/login", "/"},
        {kSignedIn, "/register", "/"},
        {kSignedIn, "/login/extra", std::nullopt}, // not a sign-in page
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.who.name) + " " + tc.location.toStdString());
        EXPECT_EQ(AppRouter::signInRedirect(tc.location, tc.who.state), tc.expected);
    }
}

TEST(AppRouterTest, RoutesAndMatching)
{
    auto router = AppRouter::create({});
    const auto routes = AppRouter::routes();
    ASSERT_EQ(routes.size(), 8u);
    EXPECT_EQ(routes[0].path, "/");
    EXPECT_EQ(routes[1].path, "/activities/:id");
    EXPECT_EQ(routes[2].path, "/tags/:id");
    EXPECT_EQ(routes[3].path, "/knowledge/:id");
    EXPECT_EQ(routes[7].name, "sync-settings");

    struct Case {
        QString location;
        QString name;
        QVariantMap parameters;
    };
    // An empty location counts as /, a closing slash is ignored and case matters. :id is an
    // ordinary value for the parameter of the same name. Parameters are decoded, so %20 arrives as
    // a space. An empty name marks a location no route takes: /activities has one segment too few,
    // /activities/1/2 one too many.
    const Case cases[] = {
        {"/", "main", {}},
        {"", "main", {}},
        {"/activities/:id", "activity-detail", {{"id", ":id"}}},
        {"/activities/42", "activity-detail", {{"id", "42"}}},
        {"/activities/%D0%B0%20b", "activity-detail", {{"id", "а b"}}},
        {"/knowledge/7?from=search", "knowledge-editor", {{"id", "7"}}},
        {"/settings/", "settings", {}},
        {"/login", "login", {}},
        {"/register", "register", {}},
        {"/sync-settings", "sync-settings", {}},
        {"/activities", "", {}},
        {"/activities/1/2", "", {}},
        {"/Login", "", {}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.location.toStdString());
        const RouteMatch m = router->match(tc.location);
        EXPECT_EQ(m.name, tc.name);
        EXPECT_EQ(m.isError(), tc.name.isEmpty());
        if (!m.isError()) {
            EXPECT_EQ(m.pathParameters, tc.parameters);
        }
    }
    EXPECT_EQ(router->match("/knowledge/7?from=search").queryParameters.value("from"), "search");
    // The query is split off, so two locations that differ only in it give the same location.
    EXPECT_EQ(router->match("/knowledge/7?from=search").location, "/knowledge/7");
}

TEST(AppRouterTest, ExtraValuesOfTheWrongKindAreRouteErrors)
{
    auto router = AppRouter::create({});
    Activity activity;
    activity.id = "a1";
    KnowledgeItem item;
    Tag tag;
    KnowledgeSaveCallback onSave = [](const KnowledgeItem&) { };
    KnowledgeDeleteCallback onDelete = [](const QString&) { };

    struct Case {
        const char* what;
        QString location;
        QVariant extra;
        bool accepted;
    };
    // Extra values are checked for kind, not content. Activity and knowledge pages take nothing or
    // a map, in which each key may be missing but a value of the wrong type is an error: onDelete
    // holding a save callback fails. The tag page needs the tag itself, so both no value and a map
    // around a tag fail.
    const Case cases[] = {
        {"activity: none", "/activities/:id", QVariant(), true},
        {"activity: empty map", "/activities/:id", QVariantMap(), true},
        {"activity: all keys", "/activities/a1",
         QVariantMap{{"activity", QVariant::fromValue(activity)},
                     {"initialType", QVariant::fromValue(ActivityType::event)},
                     {"initialDueDate", QDateTime(QDate(2026, 12, 15), QTime(0, 0))}},
         true},
        {"activity: not a map", "/activities/a1", QVariant::fromValue(activity), false},
        {"activity: wrong key kind", "/activities/a1", QVariantMap{{"activity", "a1"}}, false},
        {"activity: date as text", "/activities/a1", QVariantMap{{"initialDueDate", "2026-12-15"}}, false},
        {"knowledge: none", "/knowledge/:id", QVariant(), true},
        {"knowledge: item and callback", "/knowledge/k",
         QVariantMap{{"item", QVariant::fromValue(item)}, {"onSave", QVariant::fromValue(onSave)}}, true},
        {"knowledge: item and both callbacks", "/knowledge/k",
         QVariantMap{{"item", QVariant::fromValue(item)}, {"onSave", QVariant::fromValue(onSave)},
                     {"onDelete", QVariant::fromValue(onDelete)}},
         true},
        {"knowledge: a save callback under the delete key", "/knowledge/k",
         QVariantMap{{"onDelete", QVariant::fromValue(onSave)}}, false},
        {"knowledge: item of another kind", "/knowledge/k", QVariantMap{{"item", QVariant::fromValue(tag)}}, false},
        {"knowledge: text", "/knowledge/k", QString("k"), false},
        {"tag: a tag", "/tags/t", QVariant::fromValue(tag), true},
        {"tag: none", "/tags/t", QVariant(), false},
        {"tag: a map", "/tags/t", QVariantMap{{"tag", QVariant::fromValue(tag)}}, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        const RouteMatch m = router->match(tc.location, tc.extra);
        EXPECT_EQ(!m.isError(), tc.accepted) << m.error.toStdString();
    }
}

TEST(AppRouterTest, FirstStartWithNothingStoredOpensLogin)
{
    FakeSignIn signIn{kNobody.state};
    auto router = AppRouter::create(signIn.source());
    // Attached before start(), so a main page shown while the state is still being read would be
    // counted as a second signal.
    QSignalSpy replaced(router.get(), &Router::replaced);
    QCoro::waitFor(router->start());
    EXPECT_EQ(router->location(), "/login");
    EXPECT_EQ(router->depth(), 1);
    ASSERT_EQ(replaced.count(), 1) << "the main page is never shown first";
    EXPECT_EQ(replaced[0][0].toMap().value("name"), "login");
}

TEST(AppRouterTest, PushedLocationAndDepth)
{
    struct Case {
        Signed who;
        QString target;
        bool push;
        QString expected;
        int depth;
    };
    // Depth counts the first page. Where nobody is signed in, start() already ends on /login, so
    // pushing /sync-settings, redirected to /login, gives two pages of the same location: a push
    // is not dropped because its redirect leads to the page on top. The signed-in push of
    // /register ends at / over / in the same way.
    const Case cases[] = {
        {kNobody, "/sync-settings", true, "/login", 2},
        {kNobody, "/activities/:id", false, "/login", 1},
        {kNobody, "/register", false, "/register", 1},
        {kGuest, "/login", true, "/login", 2},
        {kGuest, "/sync-settings", true, "/sync-settings", 2},
        {kSignedIn, "/login", false, "/", 1},
        {kSignedIn, "/register", true, "/", 2},
        {kSignedIn, "/knowledge/:id", true, "/knowledge/:id", 2},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.who.name) + " " + tc.target.toStdString());
        FakeSignIn signIn{tc.who.state};
        auto router = AppRouter::create(signIn.source());
        QCoro::waitFor(router->start());
        const int readsAtStart = signIn.reads;
        QSignalSpy settled(router.get(), &Router::settled);
        if (tc.push) {
            router->pushLocation(tc.target);
        } else {
            router->goTo(tc.target);
        }
        EXPECT_EQ(router->pendingNavigations(), 1) << "applied only after the redirect answered";
        // wait() needs a signal emitted after it is called. The source's timer ensures that, as it
        // cannot fire before the event loop runs.
        ASSERT_TRUE(settled.wait(2000));
        EXPECT_EQ(router->location(), tc.expected);
        EXPECT_EQ(router->depth(), tc.depth);
        EXPECT_GT(signIn.reads, readsAtStart) << "read afresh at every navigation";
    }
}

TEST(AppRouterTest, UnreadableSignInStateCountsAsNobody)
{
    // The stored state says signed in, for which / would stay open, so /login can come only from
    // the failed read.
    FakeSignIn signIn{kSignedIn.state};
    signIn.fail = true;
    auto router = AppRouter::create(signIn.source());
    QCoro::waitFor(router->start());
    EXPECT_EQ(router->location(), "/login");
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

TEST(AppRouterTest, SignInStateComesFromTheSecureStoreAtEachNavigation)
{
    ServiceLocator locator;
    auto storage = std::make_shared<MemorySecureStorage>();
    locator.registerSingleton<SecureStorage>(storage);
    locator.registerLazySingleton<AuthService>(
        [](ServiceLocator& l) { return std::make_shared<AuthService>(l.ref<SecureStorage>()); });
    auto router = AppRouter::create(AppRouter::signInStateFromRegistry(locator));

    QCoro::waitFor(router->start());
    EXPECT_EQ(router->location(), "/login") << "nothing stored";

    // The router is told nothing of the change; the next navigation has to find it by reading the
    // store again.
    storage->setValue(SecureStorage::kGuestMode, "true");
    QCoro::waitFor(router->go("/"));
    EXPECT_EQ(router->location(), "/") << "a guest";
    QCoro::waitFor(router->go("/register"));
    EXPECT_EQ(router->location(), "/register") << "a guest may register";

    // The guest value is still stored, so the token has to win over it: a guest would be left on
    // /login, while a signed-in user is sent to /.
    storage->setValue(SecureStorage::kAccessToken, "token");
    QCoro::waitFor(router->go("/login"));
    EXPECT_EQ(router->location(), "/") << "signed in";
    EXPECT_GT(storage->readCount(SecureStorage::kGuestMode), 0);
}

TEST(AppRouterTest, NoSignInServiceMeansNobodyIsSignedIn)
{
    ServiceLocator empty;
    // The sink is shared by the whole process, so it is silenced just for this navigation and put
    // back before the test ends.
    Logger::setSink([](const QString&) { });
    auto router = AppRouter::create(AppRouter::signInStateFromRegistry(empty));
    // go() works without start() before it, and the failed lookup must end as nobody signed in,
    // not as an error page.
    QCoro::waitFor(router->go("/sync-settings"));
    Logger::resetSink();
    EXPECT_EQ(router->location(), "/login");
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

TEST(AppRouterTest, PageArgumentsFromTheExtraValue)
{
    Activity activity;
    activity.id = "a1";
    const QDateTime day(QDate(2026, 12, 15), QTime(0, 0));
    const ActivityDetailArgs full = AppRouter::activityDetailArgs(
        QVariantMap{{"activity", QVariant::fromValue(activity)},
                    {"initialType", QVariant::fromValue(ActivityType::task)},
                    {"initialDueDate", day}});
    EXPECT_EQ(full.activity->id, "a1");
    EXPECT_EQ(full.initialType, ActivityType::task);
    EXPECT_EQ(full.initialDueDate, day);
    const ActivityDetailArgs none = AppRouter::activityDetailArgs(QVariantMap());
    EXPECT_FALSE(none.activity || none.initialType || none.initialDueDate) << "a new activity of the default type";

    KnowledgeItem item;
    item.id = "k1";
    int saved = 0;
    KnowledgeSaveCallback onSave = [&saved](const KnowledgeItem&) { ++saved; };

    struct Case {
        const char* what;
        QVariant extra;
        KnowledgeEditorArgs::Save save;
        bool hasItem;
    };
    // How the editor saves follows from what is given: a usable callback wins, else an item means
    // update, else add. With both item and onSave it is given, not update. A callback that is
    // present but empty is passed over, so that case falls through to add.
    const Case cases[] = {
        {"no extra value: a new item is added", QVariant(), KnowledgeEditorArgs::Save::add, false},
        {"an item without a callback: it is updated", QVariantMap{{"item", QVariant::fromValue(item)}},
         KnowledgeEditorArgs::Save::update, true},
        {"a callback: it is called", QVariantMap{{"item", QVariant::fromValue(item)}, {"onSave", QVariant::fromValue(onSave)}},
         KnowledgeEditorArgs::Save::given, true},
        {"an empty callback counts as none", QVariantMap{{"onSave", QVariant::fromValue(KnowledgeSaveCallback())}},
         KnowledgeEditorArgs::Save::add, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        const KnowledgeEditorArgs args = AppRouter::knowledgeEditorArgs(tc.extra);
        EXPECT_EQ(args.save, tc.save);
        EXPECT_EQ(args.item.has_value(), tc.hasItem);
        // Only here is there a callback to call; calling it shows that it survived the trip
        // through the QVariant.
        if (args.save == KnowledgeEditorArgs::Save::given) {
            args.onSave(item);
        }
    }
    EXPECT_EQ(saved, 1);
}

} // namespace
} // namespace orvane
