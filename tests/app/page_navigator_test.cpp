// The router and the page stack in step: routed and route-less pages, back
// over overlays and pages, and the pages the routes build.
#include "app/router/app_router.h"
#include "app/router/router.h"
#include "app/shell/page_navigator.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"
#include "features/tags/domain/entities/tag.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <QCoroTask>

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

// A navigator over a router of the program's routes (nobody is turned away)
// and a stack and overlay host without a window.
class PageNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Built from inline text so that no page file is needed. The second component declares an
        // error property because the error page is given its message through one.
        m_page.setData("import QtQuick\nItem {}", QUrl());
        m_error.setData("import QtQuick\nItem { property string error }", QUrl());
        QVariantMap pages;
        for (const RouteDefinition& route : AppRouter::routes()) {
            // Every route gets the same blank page, so these tests see how the stack behaves and
            // nothing of the real pages.
            pages.insert(route.name, QVariant::fromValue(&m_page));
        }
        m_navigator.setRouter(&m_router);
        m_navigator.setStack(&m_stack);
        m_navigator.setOverlayHost(&m_host);
        m_navigator.setPages(pages);
        m_navigator.setErrorPage(&m_error);
        m_stack.setOverlayHost(&m_host);
        // Comes last because starting loads the first location. With the navigator already wired,
        // that location puts the root page on the stack, and tests begin at depth 1.
        QCoro::waitFor(m_router.start());
    }

    bool settled()
    {
        // Navigation finishes on the event loop, so this keeps the loop running until nothing is
        // pending. It gives false after two seconds, and callers assert on it before they look at
        // the stack.
        return QTest::qWaitFor([this] { return m_router.pendingNavigations() == 0; }, 2000);
    }

    // Pages on the stack, not leaving, bottom first.
    std::vector<PageEntry*> pages()
    {
        // A closing page can stay in the entry list while it leaves, so it is filtered out here.
        // The cast relies on the stack's list holding page entries.
        std::vector<PageEntry*> live;
        for (HostedEntry* entry : m_stack.entries()->entries()) {
            if (!entry->isClosing()) {
                live.push_back(static_cast<PageEntry*>(entry));
            }
        }
        return live;
    }

    // Declaration order matters, since members are destroyed in reverse: the navigator goes before
    // the router, stack and host it points to, and the components go before their engine.
    QQmlEngine m_engine;
    QQmlComponent m_page{&m_engine};
    QQmlComponent m_error{&m_engine};
    Router m_router{AppRouter::routes(), {}, QStringLiteral("/")};
    PageStack m_stack;
    OverlayHost m_host;
    PageNavigator m_navigator;
};

TEST_F(PageNavigatorTest, TheRoutersPopRemovesOnlyThePageItPushed)
{
    ASSERT_EQ(m_stack.depth(), 1);
    m_router.pushLocation(QStringLiteral("/sync-settings"));
    ASSERT_TRUE(settled());
    PageEntry* routed = m_stack.top();
    // Pushed straight onto the stack, so the router does not know of it: the stack is at 3 while
    // the router is at 2.
    PageEntry* routeless = m_stack.push(&m_page);
    ASSERT_EQ(m_stack.depth(), 3);

    // The router closes the page it pushed, although that is now in the middle. Closing whatever
    // is on top would remove the route-less page instead and leave the two out of step.
    EXPECT_TRUE(m_router.pop());
    EXPECT_EQ(m_router.depth(), 1);
    EXPECT_TRUE(routed->isClosing());
    EXPECT_FALSE(routeless->isClosing()) << "the route-less page stays on top";
    EXPECT_EQ(m_stack.top(), routeless);
    EXPECT_FALSE(m_router.pop()) << "the router is back at its root and pops nothing";
    EXPECT_EQ(m_stack.depth(), 2);
}

TEST_F(PageNavigatorTest, BackPopsTheTopPageWhoeverPushedIt)
{
    m_router.pushLocation(QStringLiteral("/settings"));
    ASSERT_TRUE(settled());
    // The returned task is kept to see when it completes; it should do so when the pushed page
    // leaves, not when it appears.
    auto settingsPush = m_router.push(QStringLiteral("/login"));
    ASSERT_TRUE(settled());
    PageEntry* routeless = m_stack.push(&m_page);
    ASSERT_EQ(m_router.depth(), 3);

    // The route-less page goes first and the router is not touched.
    EXPECT_TRUE(m_navigator.back());
    EXPECT_TRUE(routeless->isClosing());
    EXPECT_EQ(m_router.depth(), 3);
    // Then the routed page: the router follows and its push completes.
    EXPECT_TRUE(m_navigator.back());
    EXPECT_EQ(m_router.depth(), 2);
    EXPECT_EQ(m_router.location(), "/settings");
    // Completion may arrive through the event loop, so it is waited for and not read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return settingsPush.isReady(); }, 1000));
    // A page's own back control closes its entry; the router follows too.
    m_stack.top()->close();
    EXPECT_EQ(m_router.depth(), 1);
    EXPECT_EQ(m_stack.depth(), 1);
    EXPECT_FALSE(m_navigator.back()) << "the root page stays";
    EXPECT_EQ(m_stack.depth(), 1);
}

// Answers back requests as a test tells it, counting them.
class CountingGuard : public BackGuard {
public:
    // Refuses unless a test says otherwise, so a guard that was wrongly skipped shows up as a page
    // that closed.
    bool allow = false;
    int asked = 0;
    bool allowBack() override
    {
        ++asked;
        return allow;
    }
};

TEST_F(PageNavigatorTest, BackAsksTheTopPagesGuardAndADirectPopDoesNot)
{
    m_router.pushLocation(QStringLiteral("/settings"));
    ASSERT_TRUE(settled());
    PageEntry* routed = m_stack.top();
    CountingGuard guard;
    routed->setBackGuard(&guard);

    // Refused: the page stays, the router too, and the request counts as
    // answered (Escape goes no further).
    EXPECT_TRUE(m_navigator.back());
    EXPECT_EQ(guard.asked, 1);
    EXPECT_FALSE(routed->isClosing());
    EXPECT_EQ(m_router.depth(), 2);
    // Asking the entry directly goes through the same guard as the navigator's back, so the count
    // rises to 2.
    EXPECT_TRUE(routed->requestBack());
    EXPECT_EQ(guard.asked, 2);
    EXPECT_FALSE(routed->isClosing());

    // A dialog above it closes first, without asking the page.
    OverlayEntry* dialog = m_host.openDialog(QVariant::fromValue(&m_page));
    EXPECT_TRUE(m_navigator.back());
    EXPECT_TRUE(dialog->isClosing());
    // Still 2: the dialog took the request, and the guard of the page beneath was not consulted.
    EXPECT_EQ(guard.asked, 2);

    // Allowed: the page goes and the router follows.
    guard.allow = true;
    EXPECT_TRUE(m_navigator.back());
    EXPECT_EQ(guard.asked, 3);
    EXPECT_TRUE(routed->isClosing());
    EXPECT_EQ(m_router.depth(), 1);
    EXPECT_FALSE(routed->requestBack()) << "already leaving";

    // A direct pop never asks.
    PageEntry* routeless = m_stack.push(&m_page);
    CountingGuard keeper;
    routeless->setBackGuard(&keeper);
    // The keeper would refuse, yet the page goes and the count stays at 0: guards answer back
    // requests and do not block a pop made by code.
    EXPECT_TRUE(m_stack.pop());
    EXPECT_TRUE(routeless->isClosing());
    EXPECT_EQ(keeper.asked, 0);
}

TEST_F(PageNavigatorTest, APagePushedOverADialogIsLiftedAndBackClosesInOrder)
{
    OverlayEntry* dialog = m_host.openDialog(QVariant::fromValue(&m_page));
    m_router.pushLocation(QStringLiteral("/sync-settings"));
    ASSERT_TRUE(settled());
    PageEntry* page = m_stack.top();
    // A page pushed while a dialog is open has to be placed above it, or it would appear
    // underneath. The higher order is also what makes back reach the page first.
    EXPECT_TRUE(page->isLifted());
    EXPECT_GT(page->order(), dialog->order());
    PageEntry* above = m_stack.push(&m_page);
    EXPECT_TRUE(above->isLifted()) << "a page above a lifted page is lifted too";

    // Two pages lie above the dialog, the route-less one and then the routed one, so it takes two
    // calls before the dialog's turn comes.
    EXPECT_TRUE(m_navigator.back());
    EXPECT_TRUE(m_navigator.back());
    EXPECT_FALSE(dialog->isClosing()) << "the pages go before the dialog under them";
    EXPECT_EQ(m_router.depth(), 1);
    EXPECT_TRUE(m_navigator.back());
    EXPECT_TRUE(dialog->isClosing());
    // The pushed page stays on the stack although its pointer is not kept. With the root that
    // makes the depth of 2 checked at the end.
    EXPECT_FALSE(m_stack.push(&m_page)->isLifted()) << "nothing is shown any more";

    // A dialog opened over a page closes before it.
    OverlayEntry* over = m_host.openDialog(QVariant::fromValue(&m_page));
    EXPECT_TRUE(m_navigator.back());
    EXPECT_TRUE(over->isClosing());
    EXPECT_EQ(m_stack.depth(), 2);
}

TEST_F(PageNavigatorTest, GoingElsewhereClosesTheDialogsOfTheReplacedPages)
{
    OverlayEntry* dialog = m_host.openDialog(QVariant::fromValue(&m_page));
    // This page is lifted over the dialog. Going elsewhere replaces it together with the root, and
    // the dialog must not be left floating over the new page.
    m_stack.push(&m_page);
    m_router.goTo(QStringLiteral("/login"));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(dialog->isClosing());
    ASSERT_EQ(pages().size(), 1u);
    // With the dialog closed there is nothing left to rise above, so the new page is an ordinary
    // one.
    EXPECT_FALSE(pages().front()->isLifted());
}

TEST_F(PageNavigatorTest, RoutedPagesComeInWithTheirRoutesTransition)
{
    m_router.pushLocation(QStringLiteral("/settings"));
    // Pushed without waiting for the first, so one wait covers both. The order of the calls must
    // still be the order on the stack.
    m_router.pushLocationFaded(QStringLiteral("/login"));
    ASSERT_TRUE(settled());
    const auto live = pages();
    ASSERT_EQ(live.size(), 3u);
    // The root appears at once, an ordinary push fades and scales, and a faded push only fades.
    // The choice travels with each navigation, as the two pushes were pending together.
    EXPECT_EQ(live[0]->transition(), PageEntry::Instant);
    EXPECT_EQ(live[1]->transition(), PageEntry::FadeScale);
    EXPECT_EQ(live[2]->transition(), PageEntry::Fade);
}

TEST_F(PageNavigatorTest, AnUnmatchedLocationShowsTheErrorPage)
{
    m_router.pushLocation(QStringLiteral("/nowhere"));
    ASSERT_TRUE(settled());
    // An unmatched location is still a pushed page, so back can leave it like any other.
    ASSERT_EQ(m_stack.depth(), 2);
    // A slot made by the engine, as the view's are.
    std::unique_ptr<QObject> slot(m_page.create());
    // The page's content is looked at once it has a slot to live in. The slot is owned by this
    // test and goes before the fixture's engine does.
    m_stack.top()->attach(qobject_cast<QQuickItem*>(slot.get()));
    QQuickItem* shown = m_stack.top()->contentItem();
    ASSERT_NE(shown, nullptr) << "the error page, not an empty lookup";
    // Looks for the location inside the message, so the wording around it is free to change.
    EXPECT_NE(shown->property("error").toString().indexOf("/nowhere"), -1);
}

// The properties each route's page is built with.
TEST(PageNavigatorPages, RoutesBuildTheirPagesFromTheirArguments)
{
    Activity activity;
    activity.id = "a1";
    KnowledgeItem item;
    item.id = "k1";
    Tag tag;
    tag.id = "t1";
    const QDateTime day(QDate(2027, 3, 3), QTime(0, 0));
    // Becomes the parent of the callback objects made below, so Qt deletes them together with it.
    QObject owner;
    // Shapes a page description the way pageProperties takes it, with the route's name and the
    // extra value passed along on navigation.
    auto page = [](const QString& name, const QVariant& extra) {
        return QVariantMap{{"name", name}, {"extra", extra}};
    };

    const QVariantMap detail = PageNavigator::pageProperties(
        page(AppRouter::kActivityDetail, QVariantMap{{"activity", QVariant::fromValue(activity)},
                                                     {"initialType", QVariant::fromValue(ActivityType::habit)},
                                                     {"initialDueDate", day}}),
        nullptr, &owner);
    // The extra value is read back with the router's own reader, which proves that it reaches the
    // page in a form that reader accepts.
    const ActivityDetailArgs detailArgs = AppRouter::activityDetailArgs(detail.value("extra"));
    // All three are optional values that get dereferenced below, so a missing one has to end the
    // test here.
    ASSERT_TRUE(detailArgs.activity && detailArgs.initialType && detailArgs.initialDueDate);
    EXPECT_EQ(detailArgs.activity->id, "a1");
    EXPECT_EQ(*detailArgs.initialType, ActivityType::habit);
    EXPECT_EQ(*detailArgs.initialDueDate, day);
    EXPECT_TRUE(PageNavigator::pageProperties(page(AppRouter::kActivityDetail, QVariantMap()), nullptr, &owner).isEmpty())
        << "a new activity of the default type";

    EXPECT_EQ(PageNavigator::pageProperties(page(AppRouter::kTagDetail, QVariant::fromValue(tag)), nullptr, &owner)
                  .value("tag").value<Tag>().id,
              "t1");
    const QVariantMap error = PageNavigator::pageProperties(
        QVariantMap{{"name", QString()}, {"error", "No route"}}, nullptr, &owner);
    // The outer parentheses keep the macro from splitting the braced map at its comma. The empty
    // name is dropped and the message alone is passed on.
    EXPECT_EQ(error, (QVariantMap{{"error", "No route"}}));
    EXPECT_TRUE(PageNavigator::pageProperties(page(AppRouter::kSettings, QVariant()), nullptr, &owner).isEmpty());

    // The knowledge editor: its item, and what saving and deleting do.
    std::optional<QString> saved;
    std::optional<QString> deleted;
    // Given its exact callback type before it goes into a variant. A bare lambda would be stored
    // under its own type, and a lookup by the callback type would not find it.
    const KnowledgeSaveCallback onSave = [&saved](const KnowledgeItem& i) { saved = i.id; };
    const KnowledgeDeleteCallback onDelete = [&deleted](const QString& id) { deleted = id; };
    const QVariantMap editor = PageNavigator::pageProperties(
        page(AppRouter::kKnowledgeEditor, QVariantMap{{"item", QVariant::fromValue(item)},
                                                      {"onSave", QVariant::fromValue(onSave)},
                                                      {"onDelete", QVariant::fromValue(onDelete)}}),
        nullptr, &owner);
    EXPECT_EQ(editor.value("item").value<KnowledgeItem>().id, "k1");
    auto* callbacks = qobject_cast<KnowledgeEditorCallbacks*>(editor.value("callbacks").value<QObject*>());
    ASSERT_NE(callbacks, nullptr);
    // Parented to the owner passed in, so the object lives as long as that owner and needs no
    // delete here.
    EXPECT_EQ(callbacks->parent(), &owner);
    EXPECT_TRUE(callbacks->canDelete());
    callbacks->save(QVariant::fromValue(item));
    callbacks->remove("k1");
    EXPECT_EQ(saved, "k1");
    EXPECT_EQ(deleted, "k1");

    struct Case {
        const char* what;
        QVariant extra;
        bool canDelete;
    };
    // Deleting needs both an existing item and a callback; with just one of them, or with no extra
    // value, it is off. The callbacks object is made in every case, so the editor can rely on
    // having one.
    const Case cases[] = {
        {"no extra value", QVariant(), false},
        {"an item without a delete callback", QVariantMap{{"item", QVariant::fromValue(item)}}, false},
        {"a delete callback without an item", QVariantMap{{"onDelete", QVariant::fromValue(onDelete)}}, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        const QVariantMap properties =
            PageNavigator::pageProperties(page(AppRouter::kKnowledgeEditor, tc.extra), nullptr, &owner);
        auto* made = qobject_cast<KnowledgeEditorCallbacks*>(properties.value("callbacks").value<QObject*>());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->canDelete(), tc.canDelete);
    }
}

} // namespace
} // namespace orvane
