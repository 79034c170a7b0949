/*
 * Drives a Router over a small route table and checks its stack, its signals and the coroutines
 * that wait for its pushes. Navigation is asynchronous: a request first asks the redirect, and the
 * page is applied only once that has answered, so a test asks, runs the event loop through
 * settle() or QCoro::waitFor, and then looks. A test that counts the signals of later steps
 * attaches its spies after start(), since start() itself emits replaced. Where the result of a
 * push matters, a small coroutine awaits it and stores it in an optional, whose being set shows
 * that the push completed.
 */
#include "app/router/router.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

#include <QCoroTask>
#include <QCoroTimer>

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace orvane {
namespace {

using namespace std::chrono_literals;

std::vector<RouteDefinition> testRoutes()
{
    return {
        {"/", "home", {}},
        {"/items/:id", "item", {}},
        {"/items/:id/notes/:note", "note", {}},
        {"/only-numbers", "numbers", [](const QVariant& extra) { return extra.canConvert<int>(); }},
    };
}

// Redirects from a table, answering after `delayMs` so navigations overlap.
Router::Redirect tableRedirect(std::map<QString, QString> table, int delayMs = 0)
{
    return [table = std::move(table), delayMs](const RouteMatch& match)
               -> QCoro::Task<std::optional<QString>> {
        // Copies: the coroutine must not rely on the lambda's captures.
        const auto copy = table;
        // The match is a reference and the coroutine does not keep it alive, so the location is
        // copied out before the first suspension.
        const QString location = match.location;
        // With no delay the coroutine never suspends and its answer is ready when the call
        // returns; with one, the answer needs a running event loop, which leaves time for further
        // navigations to be asked for.
        if (delayMs > 0) {
            QTimer timer;
            timer.start(std::chrono::milliseconds(delayMs));
            co_await timer;
        }
        auto it = copy.find(location);
        if (it == copy.end()) {
            co_return std::nullopt;
        }
        co_return it->second;
    };
}

// Runs the event loop, so redirect timers can fire, until no navigation is pending. It gives up
// after 2000 ms and returns false, so callers assert on it before reading the stack.
bool settle(Router& router)
{
    return QTest::qWaitFor([&] { return router.pendingNavigations() == 0; }, 2000);
}

TEST(AppRouterCoreTest, PathParametersAndErrors)
{
    Router router(testRoutes(), {}, "/");
    // The path is split before it is decoded: x%2Fy is one segment and becomes x/y. Decoded first,
    // it would give five segments where the route has four, and nothing would match.
    const RouteMatch note = router.match("/items/5/notes/x%2Fy");
    EXPECT_EQ(note.name, "note");
    EXPECT_EQ(note.pathParameters, (QVariantMap{{"id", "5"}, {"note", "x/y"}}));
    EXPECT_TRUE(router.match("/items").isError());
    EXPECT_NE(router.match("/nowhere").error.indexOf("/nowhere"), -1);
    EXPECT_TRUE(router.match("/only-numbers", QVariant()).isError());
    EXPECT_FALSE(router.match("/only-numbers", 3).isError());
}

// What the view is handed for the error page: no route name, the location
// asked for, and an error that names it.
void expectErrorPage(const QVariantMap& page, const QString& location)
{
    EXPECT_EQ(page.value("name").toString(), "");
    EXPECT_EQ(page.value("location").toString(), location);
    EXPECT_NE(page.value("error").toString().indexOf(location), -1) << page.value("error").toString().toStdString();
}

TEST(AppRouterCoreTest, UnknownLocationShowsTheErrorPageWhoseWayOutIsHome)
{
    Router router(testRoutes(), {}, "/nowhere");
    QSignalSpy replaced(&router, &Router::replaced);
    QSignalSpy pushed(&router, &Router::pushed);
    QCoro::waitFor(router.start());
    ASSERT_NE(router.current(), nullptr);
    EXPECT_TRUE(router.current()->isError());
    ASSERT_EQ(replaced.count(), 1);
    expectErrorPage(replaced.at(0).at(0).toMap(), "/nowhere");
    expectErrorPage(router.currentForView(), "/nowhere");

    QCoro::waitFor(router.go("/"));
    EXPECT_EQ(router.current()->name, "home");
    EXPECT_EQ(router.depth(), 1);

    // Pushed, it lies over the page it was pushed from, which a pop shows again.
    router.pushLocation("/items/1/nothing-here");
    ASSERT_TRUE(settle(router));
    ASSERT_EQ(pushed.count(), 1);
    expectErrorPage(pushed.at(0).at(0).toMap(), "/items/1/nothing-here");
    EXPECT_EQ(router.depth(), 2);
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.current()->name, "home");
}

TEST(AppRouterCoreTest, NavigationsApplyInTheOrderAsked)
{
    Router router(testRoutes(), tableRedirect({}, 5), "/");
    QCoro::waitFor(router.start());
    QSignalSpy pushed(&router, &Router::pushed);
    QSignalSpy replaced(&router, &Router::replaced);
    router.pushLocation("/items/1");
    router.pushLocation("/items/2");
    // goTo() replaces the whole stack, which grows from / to /, 1 and then /, 1, 2, shrinks to 3
    // alone here and ends as 3, 4.
    router.goTo("/items/3");
    router.pushLocation("/items/4");
    EXPECT_EQ(router.depth(), 1) << "nothing applied before its redirect answered";
    ASSERT_TRUE(settle(router));

    std::vector<QString> locations;
    for (const auto& m : router.stack()) {
        locations.push_back(m.location);
    }
    EXPECT_EQ(locations, (std::vector<QString>{"/items/3", "/items/4"}));
    // Three pushes are announced although two of their pages are gone by the end: a later goTo()
    // does not cancel the navigations asked for before it.
    ASSERT_EQ(pushed.count(), 3);
    EXPECT_EQ(pushed[0][0].toMap().value("location"), "/items/1");
    EXPECT_EQ(pushed[1][0].toMap().value("location"), "/items/2");
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced[0][0].toMap().value("location"), "/items/3");
}

// A second tap on what opened a page pushes it no second time, whether the
// first push is still waiting for its redirect or already shown; a push of
// another location, or of the same one over another page, goes on.
TEST(AppRouterCoreTest, APushOfThePageAlreadyOnTopIsDropped)
{
    Router router(testRoutes(), tableRedirect({}, 5), "/");
    QCoro::waitFor(router.start());
    QSignalSpy pushed(&router, &Router::pushed);
    router.pushLocation("/items/1");
    router.pushLocationFaded("/items/1");
    EXPECT_EQ(router.pendingNavigations(), 1) << "dropped while the first waits for its redirect";
    ASSERT_TRUE(settle(router));
    router.pushLocation("/items/1");
    EXPECT_EQ(router.pendingNavigations(), 0) << "dropped once shown";

    std::optional<QVariant> result;
    // The lambda is kept in a variable because the coroutine reaches result through its captures,
    // which must still exist when it resumes.
    auto waiter = [&]() -> QCoro::Task<> { result = co_await router.push("/items/1"); };
    waiter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 1000)) << "its push completes at once";

    router.pushLocation("/items/2");
    // At this moment /items/2 is still waiting for its redirect, yet it already counts as the page
    // on top, so /items/1 goes on although it is the page shown.
    router.pushLocation("/items/1");
    ASSERT_TRUE(settle(router));
    std::vector<QString> locations;
    for (const auto& m : router.stack()) {
        locations.push_back(m.location);
    }
    EXPECT_EQ(locations, (std::vector<QString>{"/", "/items/1", "/items/2", "/items/1"}));
    EXPECT_EQ(pushed.count(), 3);
}

TEST(AppRouterCoreTest, AFadedPushSaysSoInItsPage)
{
    Router router(testRoutes(), tableRedirect({}), "/");
    QCoro::waitFor(router.start());
    QSignalSpy pushed(&router, &Router::pushed);
    router.pushLocationFaded("/items/1", 7);
    router.pushLocation("/items/2");
    ASSERT_TRUE(settle(router));
    ASSERT_EQ(pushed.count(), 2);
    const QVariantMap faded = pushed[0][0].toMap();
    EXPECT_EQ(faded.value("transition"), "fade");
    EXPECT_EQ(faded.value("extra"), 7);
    EXPECT_FALSE(pushed[1][0].toMap().contains("transition"));
    EXPECT_EQ(router.depth(), 3);
}

TEST(AppRouterCoreTest, PushCompletesWhenItsPageIsPopped)
{
    Router router(testRoutes(), tableRedirect({}), "/");
    QCoro::waitFor(router.start());

    std::optional<QVariant> result;
    auto waiter = [&]() -> QCoro::Task<> { result = co_await router.push("/items/1"); };
    waiter();
    ASSERT_TRUE(settle(router));
    EXPECT_EQ(router.depth(), 2);
    EXPECT_FALSE(result.has_value());

    // The value given to pop() becomes the result of the awaited push. The waiter may resume only
    // later through the event loop, hence the wait below.
    EXPECT_TRUE(router.pop(QStringLiteral("saved")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 1000));
    EXPECT_EQ(result->toString(), "saved");
    EXPECT_EQ(router.location(), "/");
    EXPECT_FALSE(router.pop()) << "the last page is never popped";
    EXPECT_EQ(router.depth(), 1);
}

// The view took a page off by itself: the router drops that entry alone,
// completes its push and says nothing of a pop.
TEST(AppRouterCoreTest, RemovingAPageTheViewClosedCompletesItsPush)
{
    Router router(testRoutes(), {}, "/");
    QCoro::waitFor(router.start());
    std::optional<QVariant> first;
    auto waiter = [&]() -> QCoro::Task<> { first = co_await router.push("/items/1"); };
    waiter();
    router.pushLocation("/items/2");
    ASSERT_TRUE(settle(router));
    QSignalSpy popped(&router, &Router::popped);

    EXPECT_FALSE(router.removeAt(0)) << "the first page stays";
    // Indexes count from the bottom and the stack holds /, 1 and 2, so 3 is one past the end.
    EXPECT_FALSE(router.removeAt(3));
    // Index 1 is /items/1, which lies under /items/2. Its own waiter gets the value, and the page
    // on top stays as it was.
    EXPECT_TRUE(router.removeAt(1, QStringLiteral("closed")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, 1000));
    EXPECT_EQ(first->toString(), "closed");
    EXPECT_EQ(router.depth(), 2);
    EXPECT_EQ(router.location(), "/items/2");
    EXPECT_EQ(popped.count(), 0);
}

TEST(AppRouterCoreTest, GoReplacesTheStackAndReleasesItsPushes)
{
    Router router(testRoutes(), tableRedirect({}), "/");
    QCoro::waitFor(router.start());
    std::optional<QVariant> result;
    auto waiter = [&]() -> QCoro::Task<> { result = co_await router.push("/items/1"); };
    waiter();
    ASSERT_TRUE(settle(router));
    QCoro::waitFor(router.go("/items/9"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 1000));
    // The optional is set but the QVariant in it is invalid: the waiter was released, and nobody
    // had given a result.
    EXPECT_FALSE(result->isValid());
    EXPECT_EQ(router.depth(), 1);
    EXPECT_EQ(router.location(), "/items/9");
}

// The page in the top one's place keeps the pages under it, and the push
// that added the replaced page completes when its replacement is popped.
TEST(AppRouterCoreTest, ReplacingTheTopKeepsThePagesUnderItAndItsPush)
{
    Router router(testRoutes(), tableRedirect({}), "/");
    QCoro::waitFor(router.start());
    std::optional<QVariant> result;
    auto waiter = [&]() -> QCoro::Task<> { result = co_await router.push("/items/1"); };
    waiter();
    ASSERT_TRUE(settle(router));
    QSignalSpy replacedTop(&router, &Router::topReplaced);
    QSignalSpy replaced(&router, &Router::replaced);

    router.replaceTop("/items/2", 7);
    ASSERT_TRUE(settle(router));
    EXPECT_EQ(router.depth(), 2);
    EXPECT_EQ(router.location(), "/items/2");
    ASSERT_EQ(replacedTop.count(), 1);
    EXPECT_EQ(replacedTop.at(0).at(0).toMap().value("extra").toInt(), 7);
    EXPECT_EQ(replaced.count(), 0);
    EXPECT_FALSE(result.has_value()) << "the push waits for the page in its place";

    EXPECT_TRUE(router.pop(QStringLiteral("done")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 1000));
    // The value reaches the push of /items/1 although the page popped is /items/2, which took over
    // its entry.
    EXPECT_EQ(result->toString(), "done");
    EXPECT_EQ(router.location(), "/");
}

TEST(AppRouterCoreTest, RedirectsChainAndStopOnALoop)
{
    {
        Router router(testRoutes(), tableRedirect({{"/items/a", "/items/b"}, {"/items/b", "/items/c"}}), "/items/a");
        QCoro::waitFor(router.start());
        // Each target is asked about again: a gives b, b gives c, and c has no entry, so the chain
        // ends there.
        EXPECT_EQ(router.location(), "/items/c");
        EXPECT_EQ(router.current()->pathParameters.value("id"), "c");
    }
    {
        Router router(testRoutes(), tableRedirect({{"/items/a", "/items/b"}, {"/items/b", "/items/a"}}), "/items/a");
        QCoro::waitFor(router.start());
        // Here a and b point at each other. The router must give up at some point, and the failure
        // becomes an error page, so start() still completes.
        ASSERT_TRUE(router.current()->isError());
        EXPECT_NE(router.current()->error.indexOf("Too many redirects"), -1);
    }
    {
        // A redirect to the same place is no redirect.
        Router router(testRoutes(), tableRedirect({{"/", "/"}}), "/");
        QCoro::waitFor(router.start());
        EXPECT_EQ(router.current()->name, "home");
    }
}

TEST(AppRouterCoreTest, RedirectThatThrowsShowsTheErrorPage)
{
    Router::Redirect failing = [](const RouteMatch&) -> QCoro::Task<std::optional<QString>> {
        throw std::runtime_error("no store");
        // Never reached, but a co_return is what makes the lambda a coroutine: the exception is
        // then kept in the task and rethrown where it is awaited, not thrown out of the call.
        co_return std::nullopt;
    };
    Router router(testRoutes(), failing, "/");
    QSignalSpy replaced(&router, &Router::replaced);
    QCoro::waitFor(router.start());
    ASSERT_TRUE(router.current()->isError());
    EXPECT_NE(router.current()->error.indexOf("no store"), -1);
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.at(0).at(0).toMap().value("name").toString(), "");
    EXPECT_NE(replaced.at(0).at(0).toMap().value("error").toString().indexOf("no store"), -1);
}

TEST(AppRouterCoreTest, DestroyedWhileNavigatingReleasesWaiters)
{
    bool finished = false;
    // Parameters, not captures: the lambda is gone before the coroutine ends.
    auto waiter = [](Router& r, bool& done) -> QCoro::Task<> {
        // r must not be touched after this line: the router is destroyed while the coroutine is
        // suspended here. done stays valid, as finished outlives the wait.
        co_await r.push("/items/1");
        done = true;
    };
    // Set when the redirect answers, after its router is gone.
    auto answered = std::make_shared<bool>(false);
    Router::Redirect slow = [answered](const RouteMatch&) -> QCoro::Task<std::optional<QString>> {
        // The flag is held in the coroutine's own frame, since the lambda that was called, and its
        // capture, may be gone with the router before the timer fires.
        const auto flag = answered;
        QTimer timer;
        timer.start(20ms);
        co_await timer;
        *flag = true;
        co_return std::nullopt;
    };
    {
        auto router = std::make_unique<Router>(testRoutes(), slow, "/");
        waiter(*router, finished);
        // The push's redirect needs 20 ms and no event loop has run yet, so the router goes while
        // the navigation is pending.
        router.reset();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 1000));
    // The answer reaches a router that is gone, and nothing breaks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return *answered; }, 1000));
    QCoreApplication::processEvents();
}

} // namespace
} // namespace orvane
