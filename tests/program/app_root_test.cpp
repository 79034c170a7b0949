// The root application object over a real registry: a guest opens on the
// main page, which follows the stored settings; the theme follows the theme
// holder; the search opens over the holders' lists.
#include "app/main/app_root.h"
#include "core/navigation/navigation_enums.h"
#include "app/shell/app_context.h"
#include "app/shell/bloc_providers.h"
#include "app/shell/main_page_controller.h"
#include "app/shell/page_navigator.h"
#include "app/shell/shell_requests.h"
#include "app/theme/theme_cubit.h"
#include "app/theme/ui_theme.h"
#include "core/services/sync_service.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/snackbar_queue.h"
#include "features/activities/domain/repositories/activities_repository.h"
#include "features/activities/presentation/section/ui/activities_desktop_layout_state.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/knowledge_base/presentation/pages/knowledge_base_page_state.h"
#include "features/knowledge_base/presentation/widgets/knowledge_block_editor_controller.h"
#include "features/knowledge_base/presentation/widgets/knowledge_editor_page_controller.h"
#include "features/search/presentation/widgets/search_overlay_controller.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "program/app_root_fixture.h"
#include "support/eventually.h"
#include "support/quick_settle.h"

#include <QKeySequence>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <functional>

namespace orvane {
namespace {

// Installs a guest on top of the shared fixture and adds the steps that several tests repeat. The
// helpers that use ASSERT macros have to return void, so they hand results back through reference
// parameters. A fatal failure leaves just the helper, not the test that called it, which is why
// calls are wrapped in ASSERT_NO_FATAL_FAILURE where a half-set result would be used next.
class ProgramAppRoot : public test::AppRootFixture {
protected:
    // Leaves the registry filled but no window: m_root stays null until start() or startShell()
    // runs. A test can therefore take holders from m_locator beforehand, but must not touch the
    // router or the controller yet.
    void SetUp() override
    {
        // Comes first because it picks the renderer and checks the temporary folders in which
        // install() then opens the store.
        test::AppRootFixture::SetUp();
        // The fields not named keep their defaults, so connectivity reports offline and no window
        // is preloaded. The guest flag goes into the in-memory secure store, which restart()
        // keeps, so a second start is a guest's too.
        install({.guest = true});
    }

    // Polls for up to five seconds for exactly this depth with no navigation pending. Both halves
    // are needed: the depth may already match while a navigation that will change it is still
    // queued. Unlike the fixture's settled(), which takes any depth from one up, this tells a push
    // (1 to 2) from a pop (2 to 1). A timeout gives false, leaving the caller to choose between
    // ASSERT and EXPECT.
    bool routerSettles(int depth) const
    {
        // The router belongs to the root object, so the pointer has to be fetched per call:
        // restart() builds a new root and with it another router.
        Router* router = m_root->router();
        return QTest::qWaitFor([router, depth] { return router->depth() == depth && router->pendingNavigations() == 0; },
                               5000);
    }

    // Shared by the test that pushes the editor by its route and the one that reaches it from an
    // activity's row. It reports through recorded failures, as fatal assertions rule out a return
    // value.
    void failedBackKeepsTheEditor(QQuickWindow* window, const QString& id, int depth);

    // Switches the window's activities to the desktop list and hands back the
    // item named `child` in the activity's row, once laid out and the list's
    // entrance is over.
    void showInDesktopList(QQuickWindow* window, const QString& activityId, const QString& child, QQuickItem*& item)
    {
        // Found by type in the window's object tree, so the window must already show the desktop
        // layout; otherwise the lookup gives null and the helper stops here.
        auto* layout = window->findChild<ActivitiesDesktopLayoutState*>();
        ASSERT_NE(layout, nullptr);
        layout->chooseMode(static_cast<int>(navigation::DesktopDisplayMode::list));
        // An id of "a-today" gives "desktopListRow_a-today". The name goes through qPrintable,
        // which encodes it for the locale, and shown() reads it back as Latin-1, so the ids passed
        // here should be plain ASCII.
        const QString rowName = QStringLiteral("desktopListRow_") + activityId;
        // Row and child are looked up again on each poll, since switching the mode builds the rows
        // a little later. The child is searched without the visible flag that shown() passes,
        // hence the explicit visibility check, and a positive width rules out an item that exists
        // but has not been laid out.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* row = shown(window, qPrintable(rowName));
            item = row ? test::findItem(row, child) : nullptr;
            return item != nullptr && item->isVisible() && item->width() > 0;
        }, 5000));
        // Callers turn the item's centre into a window position for a click. A position taken
        // while the content is still moving in could be out of date when the click lands, so the
        // helper returns after the entrance has ended.
        QQuickItem* content = shown(window, "desktopLayoutContent");
        ASSERT_NE(content, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !content->property("entering").toBool(); }, 5000));
    }

    // Starts the shell `width` wide with one task due today, added through
    // the activities holder, and hands back the item named `child` in its
    // desktop list row.
    void startWithTodaysTaskInTheList(int width, const QString& id, const QString& child, QQuickWindow*& window,
                                      QQuickItem*& item)
    {
        // The holder lives in the registry, not in the window, so it can be fetched before the
        // shell starts and stays valid until stopProgram() resets the registry.
        ActivitiesBloc& bloc = m_locator->ref<ActivitiesBloc>();
        Activity today;
        today.id = id;
        today.title = QStringLiteral("Run");
        today.type = ActivityType::task;
        today.dueDate = QDate::currentDate().startOfDay();
        today.createdAt = QDateTime::currentDateTime();
        window = startShell(width);
        ASSERT_NE(window, nullptr);
        bloc.add(AddActivityEvent{today});
        // Being loaded is not enough, because the event just added may still be in its handler.
        // With no handler running its write has ended too, so a test that makes the disk fail
        // right after this helper hits its own write and not this one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bloc.isLoaded() && bloc.runningHandlers() == 0; }, 5000));
        ASSERT_NO_FATAL_FAILURE(showInDesktopList(window, id, child, item));
    }

};

// Changes the settings purely through the settings holder and then watches the main page's
// controller, so it covers the path from a stored setting to the layout without calling the
// controller's own methods to change anything.
TEST_F(ProgramAppRoot, AGuestOpensTheShellWhichFollowsTheStoredSettings)
{
    QQuickWindow* window = start();
    ASSERT_NE(window, nullptr);
    // The layout stays at loading until the settings have been read, so nothing about the shell
    // can be checked before this wait ends.
    MainPageController& controller = *m_root->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.layout() != MainPageController::Layout::loading; }, 5000))
        << "the settings holder was started by the shell's first read";
    EXPECT_EQ(m_root->router()->location(), "/");
    QQuickItem* shell = test::findItem(window->contentItem(), QStringLiteral("mainPage"));
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(controller.layout(), MainPageController::Layout::desktopBottom);

    SettingsBloc& settings = m_locator->ref<SettingsBloc>();
    ASSERT_TRUE(settings.isLoaded());
    // Asserting isLoaded() first matters, as std::get throws when the variant holds another state.
    // The update event carries a whole Settings value, so a copy of the current one is edited and
    // the fields not under test keep their values.
    Settings changed = std::get<SettingsLoaded>(settings.state()).settings;
    changed.desktopNavPlacement = QStringLiteral("left");
    changed.uiScale = 1.25;
    settings.add(UpdateSettingsEvent{changed});
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.layout() == MainPageController::Layout::desktopLeft; }, 5000));
    // Read without a wait of its own: the scale has to be in place by the time the layout has
    // changed, since both come from the same update.
    EXPECT_DOUBLE_EQ(controller.scale(), 1.25);
}

// Goes through the modes one after another on a single running program, so each step also shows
// that a later choice replaces the earlier one.
TEST_F(ProgramAppRoot, TheThemeFollowsTheThemeHolder)
{
    ASSERT_NE(start(), nullptr);
    ThemeCubit& cubit = m_locator->ref<ThemeCubit>();
    const std::pair<AppThemeMode, UiTheme::Mode> cases[] = {
        {AppThemeMode::amoledBlack, UiTheme::AmoledBlack},
        {AppThemeMode::dark, UiTheme::Dark},
        {AppThemeMode::light, UiTheme::Light},
    };
    for (const auto& [chosen, shown] : cases) {
        // Waits for the whole task to finish and then compares at once. The theme object must
        // therefore have followed by the time setTheme() completes; a change that arrived later
        // through the event loop would fail here.
        QCoro::waitFor(cubit.setTheme(chosen));
        EXPECT_EQ(theme()->mode(), shown) << AppThemeModeExtension::name(chosen).toStdString();
    }
}

// Follows one overlay entry from opening to closing. The host's entry count tells when the overlay
// is added and when it is gone, and the item lookup tells that its content was really built.
TEST_F(ProgramAppRoot, TheSearchOpensOverTheShell)
{
    QQuickWindow* window = start();
    ASSERT_NE(window, nullptr);
    MainPageController& controller = *m_root->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.layout() != MainPageController::Layout::loading; }, 5000));
    OverlayHost* host = OverlayHost::forWindow(window);
    ASSERT_NE(host, nullptr);
    controller.openSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->entries()->count() == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::findItem(window->contentItem(), "searchDialog") != nullptr; }, 2000));
    // The key goes to the window rather than to the dialog, so the overlay has to take Escape
    // without the test giving it focus.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->entries()->count() == 0; }, 2000));
}

// A screen's controller of the kind the later screens have: it takes the
// context and reaches a holder and the overlay host through it.
class ContextReader {
public:
    // Keeps a reference and owns nothing, so the context must outlive the reader.
    explicit ContextReader(AppContext& context) : m_context(context) { }

    // Adding is asynchronous: the item shows up in the holder's state later, so callers poll for
    // it with holdsItem().
    void addItem(const KnowledgeItem& item) const { m_context.knowledgeBloc()->add(AddKnowledgeItemEvent{item}); }
    // Returns the entry so that the caller can compare it with the host's top one. The host used
    // with it has no window, so the test checks the entry and not any drawn content.
    OverlayEntry* confirm() const
    {
        return m_context.overlayHost()->open(OverlayEntry::Options{}, QUrl(QStringLiteral("qrc:/none.qml")));
    }

private:
    AppContext& m_context;
};

// The content is left at its default on purpose for the editor tests: any text found in the stored
// note later must have been typed there.
KnowledgeItem knowledgeItem(const QString& id, const QString& title)
{
    KnowledgeItem item;
    item.id = id;
    item.title = title;
    item.createdAt = QDateTime::currentDateTimeUtc();
    return item;
}

// Gives false in every state but KnowledgeLoaded, so a poll simply goes on while the holder loads.
// Id and title have to match in the same item, which lets a caller tell an updated note from its
// old form: after a change from "Новая" to "Изменённая" the id is unchanged but the first title no
// longer matches.
bool holdsItem(const KnowledgeBloc& bloc, const QString& id, const QString& title)
{
    const auto* loaded = std::get_if<KnowledgeLoaded>(&bloc.state());
    return loaded != nullptr && std::any_of(loaded->items.begin(), loaded->items.end(), [&](const KnowledgeItem& i) {
        return i.id == id && i.title == title;
    });
}

// Builds the context by hand instead of starting the program, so m_root stays null throughout. It
// shows that a controller needs no more than the providers, the registry and an overlay host to do
// its work.
TEST_F(ProgramAppRoot, AControllerReachesAHolderAndTheOverlayHostWithoutAWindow)
{
    BlocProviders providers(*m_locator, m_locator->ref<SyncService>().dataApplied(), [] { });
    // Just two parts are given and the rest keep their defaults, so whatever the reader reaches
    // must come from the providers, the registry or the host set below.
    AppContext context(AppContext::Parts{.providers = &providers, .registry = m_locator.get()});
    OverlayHost host;
    context.setWindowHosts(&host, nullptr);
    const ContextReader reader(context);

    // Compares addresses, not contents. With one shared holder, an item added through the context
    // is seen by whatever reads the registry's holder; a second instance would have its own state.
    EXPECT_EQ(context.knowledgeBloc(), &m_locator->ref<KnowledgeBloc>()) << "the registry's shared holder";
    KnowledgeItem item;
    item.id = QStringLiteral("k-context");
    item.title = QStringLiteral("Из контекста");
    item.createdAt = QDateTime::currentDateTimeUtc();
    reader.addItem(item);
    EXPECT_TRUE(QTest::qWaitFor([&] { return holdsItem(*context.knowledgeBloc(), item.id, item.title); }, 5000));
    OverlayEntry* entry = reader.confirm();
    EXPECT_EQ(host.entries()->count(), 1);
    // An entry opened with default options counts as modal, which is why it is also the host's top
    // modal one.
    EXPECT_EQ(host.topModal(), entry);
    EXPECT_EQ(context.registry(), m_locator.get());
}

// Checks the same context twice, first through its C++ accessors and then through a small QML
// object, so a property that is missing or bound to another instance on the QML side shows up as a
// mismatch.
TEST_F(ProgramAppRoot, QmlReadsTheProgramsContextInTheRunningWindow)
{
    QQuickWindow* window = start();
    ASSERT_NE(window, nullptr);
    AppContext* context = m_root->context();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->overlayHost(), OverlayHost::forWindow(window));
    EXPECT_EQ(context->pageStack(), PageStack::forWindow(window));
    ASSERT_NE(context->navigator(), nullptr);
    EXPECT_EQ(context->navigator()->stack(), context->pageStack());
    EXPECT_EQ(context->shellRequests(), m_root->shellRequests());

    QQmlComponent component(m_root->engine());
    // The component is made in the program's own engine because a QML singleton has one instance
    // per engine; another engine would give a different AppContext. The properties are plain var,
    // so each can be read back as an object pointer whatever its type.
    component.setData("import QtQuick\nimport Orvane\nQtObject {\n"
                      "  readonly property var host: AppContext.overlayHost\n"
                      "  readonly property var stack: AppContext.pageStack\n"
                      "  readonly property var navigator: AppContext.navigator\n"
                      "  readonly property var router: AppContext.router\n"
                      "  readonly property var knowledge: AppContext.knowledgeBloc\n"
                      "  readonly property var settings: AppContext.settingsBloc\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> reader(component.create());
    // create() gives null when the text does not compile, for example after a property's type or
    // import is renamed, and the component's error string then names the cause.
    ASSERT_NE(reader, nullptr) << component.errorString().toStdString();
    // A property that is undefined or holds something other than an object converts to a null
    // pointer, so the comparisons below fail instead of passing by accident.
    auto read = [&](const char* name) { return reader->property(name).value<QObject*>(); };
    EXPECT_EQ(read("host"), context->overlayHost());
    EXPECT_EQ(read("stack"), context->pageStack());
    EXPECT_EQ(read("navigator"), context->navigator());
    EXPECT_EQ(read("router"), m_root->router());
    EXPECT_EQ(read("knowledge"), &m_locator->ref<KnowledgeBloc>());
    EXPECT_EQ(read("settings"), &m_locator->ref<SettingsBloc>());
}

// The settings dialog pushes the sync settings: the page shows above the
// dialog, and the dialog is back, the same one, once the page is popped.
TEST_F(ProgramAppRoot, APagePushedFromTheSettingsDialogShowsAboveIt)
{
    QQuickWindow* window = startShell(1000);
    ASSERT_NE(window, nullptr);
    OverlayHost* host = OverlayHost::forWindow(window);
    m_root->controller()->openSettings();
    // The dialog has to be up before the push, or the page would have nothing to be drawn above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "settingsDialog") != nullptr; }, 2000));
    QQuickItem* dialog = shown(window, "settingsDialog");

    m_root->router()->pushLocation(QStringLiteral("/sync-settings"));
    ASSERT_TRUE(routerSettles(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "syncSettingsPage") != nullptr; }, 2000));
    // The named page sits inside a wrapper, and it is the wrapper that is placed in the overlay
    // host and carries the z value, so the parent is the item to compare.
    QQuickItem* page = shown(window, "syncSettingsPage")->parentItem();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentItem(), host) << "drawn in the overlay host";
    // z orders siblings only. The loop climbs from the dialog to the ancestor that is a direct
    // child of the host, the same level as the page's wrapper, so that the two z values mean
    // something next to each other. It ends with null if the dialog is not inside the host, which
    // the next assertion catches.
    QQuickItem* dialogSlot = dialog;
    while (dialogSlot != nullptr && dialogSlot->parentItem() != host) {
        dialogSlot = dialogSlot->parentItem();
    }
    ASSERT_NE(dialogSlot, nullptr);
    EXPECT_GT(page->z(), dialogSlot->z()) << "above the dialog";

    // The first Escape must go to the page on top and leave the dialog alone; the second one,
    // below, closes the dialog. If one key press took both, the pointer comparison in between
    // would fail.
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(routerSettles(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(window, "syncSettingsPage") == nullptr; }, 2000));
    // Comparing the pointer, not just the name, shows that the dialog was covered and uncovered
    // rather than closed and built again, which would lose what it held.
    EXPECT_EQ(shown(window, "settingsDialog"), dialog) << "the same dialog, still open";
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->entries()->count() == 0; }, 2000));
}

// A message shown over the main page floats above its bottom bar, wide and
// narrow; over a page pushed on top, it goes back to the window's edge.
TEST_F(ProgramAppRoot, SnackBarsFloatAboveTheShellsBottomBar)
{
    QQuickWindow* window = startShell(1000);
    ASSERT_NE(window, nullptr);
    SnackbarQueue* messages = m_root->context()->overlayHost()->snackbars();
    // The long duration keeps the message up while both widths and the pushed page are tried,
    // since the same snack bar item is measured throughout.
    messages->showFor(SnackbarQueue::Error, QStringLiteral("Не удалось обновить активность"), 60'000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "snackbar") != nullptr; }, 5000));
    QQuickItem* snackbar = shown(window, "snackbar");
    // Scene y grows downwards, so a snack bar clear of the bar has its bottom at or above the
    // bar's top: 630 against 640 passes, 650 against 640 does not.
    const auto bottomOf = [](QQuickItem* item) { return item->mapToScene(QPointF(0, item->height())).y(); };
    const auto topOf = [](QQuickItem* item) { return item->mapToScene(QPointF(0, 0)).y(); };
    const struct {
        int width;
        const char* bar;
    } cases[] = {{1000, "desktopBottomBar"}, {450, "narrowBar"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar);
        window->setWidth(c.width);
        QQuickItem* bar = nullptr;
        // The two widths use different bars, so the bar is looked up again on each poll, and the
        // controller must have taken the new width before any position is compared.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            bar = shown(window, c.bar);
            return bar != nullptr && m_root->controller()->windowWidth() == c.width;
        }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return bottomOf(snackbar) <= topOf(bar); }, 5000))
            << "the snack bar ends at " << bottomOf(snackbar) << ", the bar starts at " << topOf(bar);
        // Bounds the other side: a bar starting at 640 needs the snack bar to start below 440.
        // Without this, a message parked at the top of the window would pass the check above.
        EXPECT_GT(topOf(snackbar), topOf(bar) - 200) << "still at the bottom";
    }

    m_root->router()->pushLocation(QStringLiteral("/sync-settings"));
    ASSERT_TRUE(routerSettles(2));
    // With the shell's bar covered by the page, the message returns to a fixed gap of 10 from the
    // lower edge: in a window 700 high it ends at 690. The comparison is exact, so the poll ends
    // once the movement has finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bottomOf(snackbar) == window->height() - 10; }, 5000))
        << "the snack bar ends at " << bottomOf(snackbar) << " in a window " << window->height() << " high";
}

// The "+" of a narrow window pushes the new activity's page; Escape, the
// mouse's back button and the page's own close control each take it off.
TEST_F(ProgramAppRoot, APushedPageGoesBackEveryWay)
{
    QQuickWindow* window = startShell(400);
    ASSERT_NE(window, nullptr);
    MainPageController& controller = *m_root->controller();
    // The narrow layout is a precondition: it is what makes the add action push a page, whereas
    // the wide one opens a dialog over the shell and leaves the router's depth at 1.
    ASSERT_EQ(controller.layout(), MainPageController::Layout::narrow);
    const QPoint centre(window->width() / 2, window->height() / 2);
    // The assertion inside leaves just the lambda, so a control that is not shown is recorded as a
    // failure and no click is sent.
    const auto clickShown = [&](const char* name) {
        QQuickItem* item = shown(window, name);
        ASSERT_NE(item, nullptr) << name;
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
    };
    // Each way starts from the same place, because the loop pushes a new page and waits for depth
    // 1 again before the next one.
    const std::function<void()> ways[] = {
        [&] { QTest::keyClick(window, Qt::Key_Escape); },
        [&] { QTest::mouseClick(window, Qt::BackButton, {}, centre); },
        [&] {
            // The detail page closes with its own close control.
            clickShown("closeButton");
        },
    };
    int way = 0;
    for (const auto& goBack : ways) {
        SCOPED_TRACE(way++);
        controller.add();
        ASSERT_TRUE(routerSettles(2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "activityDetailPage") != nullptr; }, 2000));
        goBack();
        EXPECT_TRUE(routerSettles(1));
        // The router and the page stack keep separate depths, so both are checked: a route could
        // be dropped while its page stayed on the stack, or the other way round.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_root->context()->pageStack()->depth() == 1; }, 2000));
    }

    // The sign-in page, pushed as the settings do, has its back control too.
    m_root->router()->pushLocation(QStringLiteral("/login"));
    ASSERT_TRUE(routerSettles(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "loginPage") != nullptr; }, 2000));
    clickShown("backButton");
    EXPECT_TRUE(routerSettles(1));

    // A page pushed without a route goes back the same way.
    QQmlComponent plain(m_root->engine());
    plain.setData("import QtQuick\nItem { objectName: \"plainPage\" }", QUrl());
    PageStack* stack = m_root->context()->pageStack();
    // Pushed straight onto the stack, so the router knows nothing of it and its depth stays at 1.
    // Going back therefore has to work from the stack alone, without a route to pop.
    stack->push(&plain);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "plainPage") != nullptr; }, 2000));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stack->depth() == 1; }, 2000));
    EXPECT_EQ(m_root->router()->depth(), 1);

    // The first page of the stack has no way back.
    m_root->router()->goTo(QStringLiteral("/settings"));
    // goTo() leaves one page on the stack rather than adding a second, which is what makes the
    // settings page the first page in the checks that follow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "settingsPage") != nullptr; }, 2000));
    // The settings page shows its back button only above another page.
    EXPECT_EQ(shown(window, "settingsBack"), nullptr);
    QTest::keyClick(window, Qt::Key_Escape);
    // Lets anything Escape may have queued run before the checks that nothing happened; without it
    // they could pass simply by being too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_NE(shown(window, "settingsPage"), nullptr);
}

// What is typed on a narrow window's pushed detail page is kept when the page
// is left by Escape or the mouse's back button: the form is saved as "Готово"
// saves it and is there after a restart. A blanked title keeps the page open
// with its message, and nothing is stored.
TEST_F(ProgramAppRoot, BackFromAnEditedDetailPageStoresWhatWasTyped)
{
    QQuickWindow* window = startShell(400);
    ASSERT_NE(window, nullptr);
    MainPageController& controller = *m_root->controller();
    const QPoint centre(window->width() / 2, window->height() / 2);
    // Replaces the field's whole text: it selects all, deletes, then sends one key per character.
    // The characters go through toLatin1(), so the text must be plain Latin. An empty string types
    // nothing and leaves the field blank, which the refused case further down relies on.
    const auto typeTitle = [&](const QString& text) {
        // Events run during the waits and may delete the page with its field. A QPointer turns
        // null then, where a raw pointer would dangle.
        QPointer<QQuickItem> title;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (title = shown(window, "titleField")) != nullptr; }, 3000));
        title->forceActiveFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return title && title->hasActiveFocus(); }, 2000));
        QTest::keySequence(window, QKeySequence::SelectAll);
        QTest::keyClick(window, Qt::Key_Backspace);
        for (const QChar c : text) {
            QTest::keyClick(window, c.toLatin1());
        }
        ASSERT_TRUE(title);
        ASSERT_EQ(title->property("text").toString(), text);
    };
    // Fetches the holder from m_locator on each call, so it also works after restart() has
    // replaced the registry. The titles are sorted because the order in the holder's state does
    // not matter here, and any state but the loaded one gives an empty list.
    const auto storedTitles = [&] {
        QStringList titles;
        if (const auto* loaded = std::get_if<ActivitiesLoaded>(&m_locator->ref<ActivitiesBloc>().state())) {
            for (const Activity& a : loaded->activities) {
                titles.append(a.title);
            }
        }
        titles.sort();
        return titles;
    };
    struct Way {
        const char* title;
        std::function<void()> goBack;
    };
    const Way ways[] = {
        {"Run", [&] { QTest::keyClick(window, Qt::Key_Escape); }},
        {"Swim", [&] { QTest::mouseClick(window, Qt::BackButton, {}, centre); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.title);
        controller.add();
        ASSERT_TRUE(routerSettles(2));
        typeTitle(QString::fromLatin1(way.title));
        way.goBack();
        // Three waits for three steps: the route is popped, the page is no longer drawn, and the
        // holder's state has the typed title. They are polled separately because nothing here ties
        // their completion together.
        EXPECT_TRUE(routerSettles(1));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(window, "activityDetailPage") == nullptr; }, 3000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return storedTitles().contains(QString::fromLatin1(way.title)); }, 5000));
    }

    // An existing activity whose title is blanked: back is refused with the
    // title's message, the page stays and the stored title is kept.
    const auto* loaded = std::get_if<ActivitiesLoaded>(&m_locator->ref<ActivitiesBloc>().state());
    ASSERT_NE(loaded, nullptr);
    // Copied by value on purpose: the pointer refers into the holder's current state, and that
    // list is replaced when the state changes.
    const Activity run = *std::find_if(loaded->activities.begin(), loaded->activities.end(),
                                       [](const Activity& a) { return a.title == "Run"; });
    // The location carries the id and the extra map carries the activity itself, so the page opens
    // on the existing one and not on a new one.
    m_root->router()->pushLocation(QStringLiteral("/activities/%1").arg(run.id),
                                   QVariantMap{{QStringLiteral("activity"), QVariant::fromValue(run)}});
    ASSERT_TRUE(routerSettles(2));
    typeTitle(QString());
    QTest::keyClick(window, Qt::Key_Escape);
    QQuickItem* message = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (message = shown(window, "titleError")) != nullptr; }, 2000));
    if (message != nullptr) {
        EXPECT_EQ(message->property("text").toString(), QStringLiteral("Введите название"));
    }
    // The depth is still 2, so the refused Escape popped nothing. Since the message has already
    // been waited for, the attempt to leave has been dealt with by now.
    EXPECT_EQ(m_root->router()->depth(), 2);
    EXPECT_NE(shown(window, "activityDetailPage"), nullptr);

    // The old window is destroyed with the old root, so the pointer must be replaced. Restarting
    // with the refused page still open also shows that closing the program does not store the
    // blank title.
    window = restart();
    ASSERT_NE(window, nullptr);
    // The whole sorted list is compared, so it proves three things at once: both typed titles were
    // stored, the blank title was not, and no further activity was added by leaving the pages.
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedTitles() == QStringList{"Run", "Swim"}; }, 5000))
        << storedTitles().join(", ").toStdString();
}

// Without an item the knowledge editor's save adds one; with an item and no
// callback it updates it.
TEST_F(ProgramAppRoot, TheKnowledgeRoutesDefaultSaveAddsOrUpdates)
{
    QQuickWindow* window = start();
    ASSERT_NE(window, nullptr);
    KnowledgeBloc& bloc = m_locator->ref<KnowledgeBloc>();
    const KnowledgeItem item = knowledgeItem(QStringLiteral("k-route"), QStringLiteral("Новая"));
    // Looked up anew for each use, as each push creates its own page with its own callbacks; a
    // pointer kept from the first editor would be stale in the second half.
    auto editorCallbacks = [&]() -> KnowledgeEditorCallbacks* {
        QQuickItem* page = shown(window, "knowledgeEditorPage");
        return page ? qobject_cast<KnowledgeEditorCallbacks*>(page->property("callbacks").value<QObject*>()) : nullptr;
    };

    // No extra is passed, so the editor has no item to work on. That is what makes the default
    // save add a note, and why deletion is not offered.
    m_root->router()->pushLocation(QStringLiteral("/knowledge/:id"));
    ASSERT_TRUE(routerSettles(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorCallbacks() != nullptr; }, 2000));
    EXPECT_FALSE(editorCallbacks()->canDelete());
    // Calls the page's callback directly, skipping the editor's own controls, so the route's
    // default behaviour is what gets tested. The page is still on the stack afterwards and is
    // popped by the test itself.
    editorCallbacks()->save(QVariant::fromValue(item));
    EXPECT_TRUE(QTest::qWaitFor([&] { return holdsItem(bloc, item.id, QStringLiteral("Новая")); }, 5000));
    m_root->router()->pop();
    ASSERT_TRUE(routerSettles(1));

    m_root->router()->pushLocation(QStringLiteral("/knowledge/k-route"), QVariantMap{{"item", QVariant::fromValue(item)}});
    ASSERT_TRUE(routerSettles(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorCallbacks() != nullptr; }, 2000));
    // The id is kept and just the title differs, since the id is how the stored note is found
    // again.
    KnowledgeItem changed = item;
    changed.title = QStringLiteral("Изменённая");
    editorCallbacks()->save(QVariant::fromValue(changed));
    EXPECT_TRUE(QTest::qWaitFor([&] { return holdsItem(bloc, item.id, QStringLiteral("Изменённая")); }, 5000));
    const auto& items = std::get<KnowledgeLoaded>(bloc.state()).items;
    // holdsItem() alone would also be true if a second note with the same id had been added next
    // to the first; a count of exactly one rules that out.
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [&](const KnowledgeItem& i) { return i.id == item.id; }), 1)
        << "updated, not added again";
}

// A note picked in the search opens in an editor that can delete it, as one
// opened from its section does: the route alone offered no deletion.
TEST_F(ProgramAppRoot, ANotePickedInTheSearchCanBeDeleted)
{
    QQuickWindow* window = start();
    ASSERT_NE(window, nullptr);
    MainPageController& controller = *m_root->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.layout() != MainPageController::Layout::loading; }, 5000));
    KnowledgeBloc& bloc = m_locator->ref<KnowledgeBloc>();
    const KnowledgeItem item = knowledgeItem(QStringLiteral("k-found"), QStringLiteral("Budget"));
    bloc.add(AddKnowledgeItemEvent{item});
    // The note has to be in the holder before the search opens, as the result row is built from
    // what the holders have.
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdsItem(bloc, item.id, item.title); }, 5000));

    controller.navigateTo(1);
    controller.openSearch();
    QQuickItem* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = shown(window, "knowledgeResult_0")) != nullptr; }, 3000));
    // The row's own action, as its tap runs it.
    auto* search = window->findChild<SearchOverlayController*>();
    ASSERT_NE(search, nullptr);
    // Uses the row's own index property rather than a fixed 0, so the call matches what the row
    // stands for.
    search->openKnowledgeItem(row->property("index").toInt());
    KnowledgeEditorCallbacks* callbacks = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* page = shown(window, "knowledgeEditorPage");
            callbacks = page ? qobject_cast<KnowledgeEditorCallbacks*>(page->property("callbacks").value<QObject*>())
                             : nullptr;
            return callbacks != nullptr;
        },
        2000));
    ASSERT_TRUE(callbacks->canDelete());
    // The removal goes through the route's callbacks and ends in the holder, so the last check
    // looks at the holder and not at the page.
    callbacks->remove(item.id);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !holdsItem(bloc, item.id, item.title); }, 5000));
}

// The knowledge route shows the block editor: what is typed there is saved
// to the knowledge holder by the page's back button, which closes the page.
TEST_F(ProgramAppRoot, TextTypedInTheKnowledgeEditorIsSavedToTheHolder)
{
    QQuickWindow* window = start();
    ASSERT_NE(window, nullptr);
    KnowledgeBloc& bloc = m_locator->ref<KnowledgeBloc>();
    const KnowledgeItem item = knowledgeItem(QStringLiteral("k-typed"), QStringLiteral("Черновик"));
    bloc.add(AddKnowledgeItemEvent{item});
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdsItem(bloc, item.id, item.title); }, 5000));
    m_root->router()->pushLocation(QStringLiteral("/knowledge/k-typed"), QVariantMap{{"item", QVariant::fromValue(item)}});
    ASSERT_TRUE(routerSettles(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "blockRow_0") != nullptr; }, 2000));

    // Functions written in QML take their arguments as QVariant, which is why the position is
    // wrapped in one. The call puts the caret in the first block without depending on where a
    // click would land.
    QMetaObject::invokeMethod(shown(window, "blockRow_0"), "focusText", Q_ARG(QVariant, 0));
    QQuickItem* field = test::findItem(shown(window, "blockRow_0"), QStringLiteral("blockField"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 2000));
    for (const char c : { 'o', 'k' }) {
        QTest::keyClick(window, c);
    }
    QQuickItem* save = shown(window, "editorBackButton");
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, save->mapToScene(QPointF(save->width() / 2, save->height() / 2)).toPoint());
    // The content is searched in its stored text form, quotes included: "text":"ok" with its
    // closing quote matches a block holding exactly the two typed letters, not one that merely
    // starts with them.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto* loaded = std::get_if<KnowledgeLoaded>(&bloc.state());
        return loaded != nullptr && std::any_of(loaded->items.begin(), loaded->items.end(), [](const KnowledgeItem& i) {
            return i.id == "k-typed" && i.content.text().contains(QStringLiteral("\"text\":\"ok\""));
        });
    }, 5000));
    EXPECT_TRUE(routerSettles(1));
}

// The editor is pushed over the grid it was opened from, which stays drawn
// below it: a second click on the card before the editor shows opens no
// second editor, and a click on the editor where none of its parts takes it
// does not reach the card below.
TEST_F(ProgramAppRoot, AGridCardOpensOneEditorWhichKeepsClicksFromTheGridBelow)
{
    QQuickWindow* window = startShell(1400);
    ASSERT_NE(window, nullptr);
    KnowledgeBloc& bloc = m_locator->ref<KnowledgeBloc>();
    // Each note is waited for before the next is added, so the five are handled one at a time and
    // the grid is complete before its cells are looked up.
    for (int i = 1; i <= 5; ++i) {
        const QString id = QStringLiteral("k%1").arg(i);
        const QString title = QStringLiteral("Запись %1").arg(i);
        bloc.add(AddKnowledgeItemEvent{knowledgeItem(id, title)});
        ASSERT_TRUE(QTest::qWaitFor([&] { return holdsItem(bloc, id, title); }, 5000));
    }
    KnowledgeBasePageState* state = openKnowledgeSection(window);
    ASSERT_NE(state, nullptr);
    state->setShowList(true);
    QQuickItem* first = nullptr;
    QQuickItem* last = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return (first = shown(window, "gridCell_k1")) != nullptr && (last = shown(window, "gridCell_k5")) != nullptr;
    }, 5000));
    const auto centreOf = [](QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };
    // Both points are taken while the grid is uncovered and used again once the editor lies on
    // top, so the later clicks land exactly where the cards still are underneath.
    const QPoint firstAt = centreOf(first);
    const QPoint lastAt = centreOf(last);

    // Two clicks with no wait for the navigation in between. If each pushed an editor, the depth
    // would reach 3 and the wait for exactly 2 would either fail or be followed by a wrong depth
    // below.
    QTest::mouseClick(window, Qt::LeftButton, {}, firstAt);
    QTest::mouseClick(window, Qt::LeftButton, {}, firstAt);
    ASSERT_TRUE(routerSettles(2));
    EXPECT_EQ(m_root->router()->location(), QStringLiteral("/knowledge/k1"));
    QQuickItem* editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = shown(window, "editorArea")) != nullptr; }, 2000));
    const QRectF editorArea = editor->mapRectToScene(QRectF(0, 0, editor->width(), editor->height()));
    // Guards the set-up: if the last card were outside the editor's area, the click at its centre
    // would prove nothing about the editor holding clicks back.
    ASSERT_TRUE(editorArea.contains(lastAt)) << "the last card lies under the editor's empty margin";

    QTest::mouseClick(window, Qt::LeftButton, {}, lastAt);
    QTest::mouseClick(window, Qt::LeftButton, {}, firstAt);
    // Checked together with the depth, because a click that had leaked through could have queued a
    // navigation without the depth having changed yet.
    EXPECT_EQ(m_root->router()->pendingNavigations(), 0);
    EXPECT_EQ(m_root->router()->depth(), 2);
    EXPECT_EQ(m_root->router()->location(), QStringLiteral("/knowledge/k1"));
    EXPECT_EQ(m_root->context()->pageStack()->depth(), 2);
}

// On a full disk the knowledge editor's back button shows why nothing was
// stored and the page stays with what was typed; with room again it saves
// and closes. `depth` is the router's depth with the editor open.
void ProgramAppRoot::failedBackKeepsTheEditor(QQuickWindow* window, const QString& id, int depth)
{
    KnowledgeBloc& bloc = m_locator->ref<KnowledgeBloc>();
    // Settling first matters because the block row is looked up by name, and it exists only once
    // the editor has been pushed and shown.
    ASSERT_TRUE(routerSettles(depth));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "blockRow_0") != nullptr; }, 5000));
    QMetaObject::invokeMethod(shown(window, "blockRow_0"), "focusText", Q_ARG(QVariant, 0));
    QQuickItem* field = test::findItem(shown(window, "blockRow_0"), QStringLiteral("blockField"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 2000));
    for (const char c : {'o', 'k'}) {
        QTest::keyClick(window, c);
    }
    // Switched on after the typing and just before going back, so the failure falls on the write
    // that leaving triggers. The large count outlasts that attempt, and the setting stays in force
    // until it is put back to 0 below.
    m_files->appendHalfBeforeFailing = true;
    m_files->failAppendsToBox = 1000;
    SnackbarQueue* messages = m_root->context()->overlayHost()->snackbars();
    QQuickItem* back = shown(window, "editorBackButton");
    ASSERT_NE(back, nullptr);
    const QPoint backAt = back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, backAt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages->isVisible(); }, 5000));
    EXPECT_EQ(messages->message(), QStringLiteral("Не удалось обновить запись"));
    // The message may appear while the handler is still running. Waiting until it has finished
    // gives a wrongly made pop the chance to happen before the depth is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc.runningHandlers() == 0; }, 5000));
    EXPECT_TRUE(routerSettles(depth)) << "the editor stays";
    // Reads through the same field pointer as before, so the text must have survived in the editor
    // that was open and not in a rebuilt one.
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("ok"));

    // Again with room, through the page's own back action: the message's
    // bar may still be sliding in over the window.
    m_files->failAppendsToBox = 0;
    auto* page = window->findChild<KnowledgeEditorPageController*>();
    ASSERT_NE(page, nullptr);
    // goBack() answers whether the page took the request, and the pop that follows is awaited
    // separately.
    EXPECT_TRUE(page->goBack());
    EXPECT_TRUE(routerSettles(depth - 1));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto* loaded = std::get_if<KnowledgeLoaded>(&bloc.state());
        return loaded != nullptr && std::any_of(loaded->items.begin(), loaded->items.end(), [&](const KnowledgeItem& i) {
            return i.id == id && i.content.text().contains(QStringLiteral("\"text\":\"ok\""));
        });
    }, 5000));
}

TEST_F(ProgramAppRoot, AFailedWriteKeepsTheKnowledgeEditorOpenWithWhatWasTyped)
{
    QQuickWindow* window = start();
    ASSERT_NE(window, nullptr);
    KnowledgeBloc& bloc = m_locator->ref<KnowledgeBloc>();
    const KnowledgeItem item = knowledgeItem(QStringLiteral("k-full"), QStringLiteral("Черновик"));
    // The note is stored while writes still pass, so the later failure concerns an update of an
    // existing note and not its first write.
    bloc.add(AddKnowledgeItemEvent{item});
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdsItem(bloc, item.id, item.title); }, 5000));
    m_root->router()->pushLocation(QStringLiteral("/knowledge/k-full"), QVariantMap{{"item", QVariant::fromValue(item)}});
    failedBackKeepsTheEditor(window, item.id, 2);
}

// The editor opened from a desktop row's linked note keeps what was typed
// on a failed write, as the editor opened from its own section does.
TEST_F(ProgramAppRoot, AFailedWriteKeepsTheEditorOfARowsLinkedNoteOpen)
{
    KnowledgeBloc& knowledge = m_locator->ref<KnowledgeBloc>();
    ActivitiesBloc& activities = m_locator->ref<ActivitiesBloc>();
    QQuickWindow* window = startShell(1000);
    ASSERT_NE(window, nullptr);
    const KnowledgeItem item = knowledgeItem(QStringLiteral("k-linked"), QStringLiteral("Повестка"));
    knowledge.add(AddKnowledgeItemEvent{item});
    Activity linked;
    linked.id = QStringLiteral("a-linked");
    linked.title = QStringLiteral("Встреча");
    linked.type = ActivityType::task;
    linked.dueDate = QDate::currentDate().startOfDay();
    // This link is what gives the row's knowledge cell a note to offer. The note was added first,
    // and the wait below covers both holders before the row is used.
    linked.knowledgeItemIds = {item.id};
    linked.createdAt = QDateTime::currentDateTime();
    activities.add(AddActivityEvent{linked});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return holdsItem(knowledge, item.id, item.title) && activities.isLoaded() && activities.runningHandlers() == 0;
    }, 5000));
    QQuickItem* cell = nullptr;
    ASSERT_NO_FATAL_FAILURE(showInDesktopList(window, QStringLiteral("a-linked"), QStringLiteral("knowledgeCell"), cell));
    clickCentre(window, cell);
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (entry = shown(window, "menuRow2")) != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_root->context()->overlayHost()->entries()->rowCount() == 1; }, 5000));
    clickCentre(window, entry);
    // Waits for the location and not just the click, so that the shared check starts from the
    // editor this menu entry opened. The router's depth with that editor on top is 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_root->router()->location() == QStringLiteral("/knowledge/k-linked"); }, 5000));
    failedBackKeepsTheEditor(window, item.id, 2);
}

// A list row's change that cannot be stored (a full disk) is told by the
// window, and the row shows what is stored.
TEST_F(ProgramAppRoot, AFailedWriteOfAListRowIsToldByTheWindow)
{
    ActivitiesBloc& bloc = m_locator->ref<ActivitiesBloc>();
    QQuickWindow* window = nullptr;
    QQuickItem* button = nullptr;
    // The task is stored with its default status while writes still pass; the failure is switched
    // on after this, so it meets the change made by the click.
    ASSERT_NO_FATAL_FAILURE(
        startWithTodaysTaskInTheList(1000, QStringLiteral("a-today"), QStringLiteral("progressButton"), window, button));

    m_files->appendHalfBeforeFailing = true;
    m_files->failAppendsToBox = 1000;
    SnackbarQueue* messages = m_root->context()->overlayHost()->snackbars();
    QTest::mouseClick(window, Qt::LeftButton, {},
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages->isVisible(); }, 5000));
    EXPECT_EQ(messages->message(), QStringLiteral("Не удалось обновить активность"));
    // The handler must be done before writes are let through again, or the change could still
    // succeed and the final check would see it stored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc.runningHandlers() == 0; }, 5000));
    m_files->failAppendsToBox = 0;
    // Asks the repository rather than the holder's state, because the claim is about what was
    // stored. The task is kept in a named variable so that it lives as long as the wait on it.
    auto reading = m_locator->ref<ActivitiesRepository>().getActivities();
    const auto stored = QCoro::waitFor(reading);
    ASSERT_TRUE(stored.isSuccess());
    ASSERT_EQ(stored.value().size(), 1);
    EXPECT_EQ(stored.value().first().status, ActivityStatus::notStarted) << "nothing was stored";
}

// The desktop "+" opens the detail dialog of a new activity; a title typed
// there and "Готово" store the activity through the activities holder.
TEST_F(ProgramAppRoot, ANewActivityTypedInTheDetailDialogIsStored)
{
    QQuickWindow* window = startShell(1000);
    ASSERT_NE(window, nullptr);
    ActivitiesBloc& bloc = m_locator->ref<ActivitiesBloc>();
    // At this width the add action opens a dialog over the shell, so the test waits for the title
    // field and not for the router to change depth.
    m_root->controller()->add();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "titleField") != nullptr; }, 3000));
    QQuickItem* title = shown(window, "titleField");
    // The dialog may still be growing in; the field takes the keys either way.
    title->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return title->hasActiveFocus(); }, 2000));
    for (const char c : {'R', 'u', 'n'}) {
        QTest::keyClick(window, c);
    }
    QQuickItem* done = shown(window, "doneButton");
    ASSERT_NE(done, nullptr);
    // Checked before the button is pressed, so a lost key shows up here as a typing problem and
    // not later as a storing one.
    ASSERT_EQ(title->property("text").toString(), "Run");
    QTest::mouseClick(window, Qt::LeftButton, {}, done->mapToScene(QPointF(done->width() / 2, done->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto* loaded = std::get_if<ActivitiesLoaded>(&bloc.state());
        return loaded != nullptr && std::any_of(loaded->activities.begin(), loaded->activities.end(),
                                                [](const Activity& a) { return a.title == "Run"; });
    }, 5000));
    // The dialog closing is checked apart from the storing, since either could happen without the
    // other.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(window, "activityDetailPage") == nullptr; }, 3000));
}

// A stored title longer than the dialog's field opens showing its start, not
// its end; once the field is edited the caret stays in view, and the whole
// title with what was typed after it is stored by "Готово".
TEST_F(ProgramAppRoot, ALongTitleOpensFromItsStartAndKeepsWhatIsTypedAfterIt)
{
    ActivitiesBloc& bloc = m_locator->ref<ActivitiesBloc>();
    const QString longTitle = QStringLiteral("A very long title for an activity that keeps going and going well past "
                                             "the width of the field to see where it starts");
    Activity stored;
    stored.id = QStringLiteral("a-long");
    stored.title = longTitle;
    stored.type = ActivityType::task;
    stored.dueDate = QDate::currentDate().startOfDay();
    stored.createdAt = QDateTime::currentDateTime();
    QQuickWindow* window = startShell(1400);
    ASSERT_NE(window, nullptr);
    bloc.add(AddActivityEvent{stored});
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc.isLoaded() && bloc.runningHandlers() == 0; }, 5000));
    QQuickItem* rowTitle = nullptr;
    ASSERT_NO_FATAL_FAILURE(showInDesktopList(window, QStringLiteral("a-long"), QStringLiteral("rowTitle"), rowTitle));
    clickCentre(window, rowTitle);

    QPointer<QQuickItem> title;
    // Waits for the full text and not just for the field, as a field that is not yet filled would
    // make the position checks below meaningless. The pointer is a QPointer because the dialog can
    // go away while events run.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        title = shown(window, "titleField");
        return title != nullptr && title->property("text").toString() == longTitle;
    }, 5000));
    // Where a character is drawn, in the field's own coordinates.
    const auto charX = [&](int position) {
        QRectF rect;
        EXPECT_TRUE(QMetaObject::invokeMethod(title.data(), "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                                              Q_ARG(int, position)));
        return rect.x();
    };
    // The test depends on this: if the title fitted, its start would be in view whatever the field
    // did.
    ASSERT_GT(title->property("contentWidth").toReal(), title->width()) << "the fixture's title must be wider than the field";
    // positionToRectangle() takes the field's scrolling into account, so position 0 lies near x 0
    // when the start is shown and far to the left, at a negative x, when the end is. One pixel of
    // tolerance allows for rounding.
    EXPECT_NEAR(charX(0), 0.0, 1.0) << "the title opens showing its start";

    title->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return title && title->hasActiveFocus(); }, 2000));
    // Moves the caret behind the last character first, so that the two keys are appended whatever
    // the caret position was on opening.
    QTest::keyClick(window, Qt::Key_End);
    for (const char c : {' ', 'X'}) {
        QTest::keyClick(window, c);
    }
    ASSERT_TRUE(title);
    const QString typed = longTitle + QStringLiteral(" X");
    ASSERT_EQ(title->property("text").toString(), typed);
    // The position equal to the text's length is the place after the last character, which is
    // where the caret is after typing. Lying between 0 and the field's width means the field
    // scrolled along; had it stayed at the start, this x would be beyond the right edge.
    const qreal caret = charX(int(typed.size()));
    EXPECT_GE(caret, 0.0);
    EXPECT_LE(caret, title->width()) << "the caret stays in view while typing";

    QQuickItem* done = shown(window, "doneButton");
    ASSERT_NE(done, nullptr);
    clickCentre(window, done);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(window, "activityDetailPage") == nullptr; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc.runningHandlers() == 0; }, 5000));
    auto reading = m_locator->ref<ActivitiesRepository>().getActivities();
    const auto read = QCoro::waitFor(reading);
    ASSERT_TRUE(read.isSuccess());
    ASSERT_EQ(read.value().size(), 1);
    // Compares the complete text read back through the repository, so a title cut to what the
    // field could show would fail.
    EXPECT_EQ(read.value().first().title, typed);
}

// A row's open button shows its tip while hovered; pressing it opens the
// detail dialog and the tip goes with the press, not left over the dialog.
TEST_F(ProgramAppRoot, TheOpenButtonsTipGoesWhenItOpensTheDetailDialog)
{
    QQuickWindow* window = nullptr;
    QQuickItem* button = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        startWithTodaysTaskInTheList(1400, QStringLiteral("a-tip"), QStringLiteral("openButton"), window, button));
    QObject* attached = nullptr;
    // The attached tool tip object is a child of the button, and its class belongs to Qt's private
    // part, so it is recognised by a piece of its class name instead of a cast.
    for (QObject* child : button->children()) {
        if (QByteArray(child->metaObject()->className()).contains("ToolTipAttached")) {
            attached = child;
        }
    }
    ASSERT_NE(attached, nullptr);
    // Qt Quick shares one attached tool tip among the items of an engine, so being visible is not
    // enough: the text is compared too, to be sure the tip shown is the one of this button.
    const auto tipShown = [&] {
        auto* tip = attached->property("toolTip").value<QObject*>();
        return tip != nullptr && tip->property("visible").toBool()
            && tip->property("text").toString() == QStringLiteral("Открыть");
    };

    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    // A move without a press, so the button is hovered first and the tip can appear; the click
    // then lands at the same point, with the pointer already there.
    QTest::mouseMove(window, centre);
    ASSERT_TRUE(QTest::qWaitFor(tipShown, 3000)) << "the hovered button shows its tip";
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "activityDetailPage") != nullptr; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tipShown(); }, 2000)) << "the tip is not left over the dialog";
    EXPECT_NE(shown(window, "activityDetailPage"), nullptr) << "while the dialog stays open";
}

// The desktop month calendar opens with its floating mode pill over the
// space above the days: no day cell of the months in view lies under it.
TEST_F(ProgramAppRoot, TheMonthCalendarsPillCoversNoDayCell)
{
    QQuickWindow* window = startShell(1400);
    ASSERT_NE(window, nullptr);
    auto* layout = window->findChild<ActivitiesDesktopLayoutState*>();
    ASSERT_NE(layout, nullptr);
    layout->chooseMode(static_cast<int>(navigation::DesktopDisplayMode::calendar));
    QQuickItem* nav = nullptr;
    QQuickItem* list = nullptr;
    // Full opacity means the pill has finished fading in, and a list with a height has been laid
    // out. Rectangles taken before that would be compared at places nobody sees.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        nav = shown(window, "floatingNav");
        list = shown(window, "monthList");
        return nav != nullptr && list != nullptr && nav->opacity() == 1.0 && list->height() > 0;
    }, 5000));
    QQuickItem* pill = test::findItem(nav, QStringLiteral("floatingPill"), true);
    ASSERT_NE(pill, nullptr);
    // The cells are placed by positioners as a frame is prepared, so one frame is drawn before any
    // rectangle is taken.
    ASSERT_NO_FATAL_FAILURE(drawFrame(window));
    const QRectF pillRect = pill->mapRectToScene(QRectF(0, 0, pill->width(), pill->height()));
    const QRectF listRect = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));

    // Counts the cells really compared. Without it, a renamed cell or an empty list would leave
    // nothing to check and the test would pass.
    int cellsInView = 0;
    // A std::function that captures itself by reference, so it can call itself for each child. A
    // cell without children draws nothing and is skipped; for the others the first child is
    // measured, as it is the part that is drawn.
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (item->objectName().startsWith(QStringLiteral("monthDay_")) && !item->childItems().isEmpty()) {
            QQuickItem* drawn = item->childItems().first();
            const QRectF cell = drawn->mapRectToScene(QRectF(0, 0, drawn->width(), drawn->height()));
            // The list can hold cells outside its visible part, and those may share coordinates
            // with the pill without being seen. Cells that do not touch the list's own rectangle
            // are therefore left out.
            if (cell.intersects(listRect)) {
                ++cellsInView;
                EXPECT_FALSE(cell.intersects(pillRect))
                    << item->objectName().toStdString() << " at y " << cell.top() << " under the pill ending at "
                    << pillRect.bottom();
            }
        }
        for (QQuickItem* child : item->childItems()) {
            visit(child);
        }
    };
    visit(list);
    EXPECT_GE(cellsInView, 7) << "at least a week of days is in view";
    // Keeps the pill from passing by having moved elsewhere: with the list's top at 100, the pill
    // has to start above 160.
    EXPECT_LT(pillRect.top(), listRect.top() + 60) << "the pill stays at the top of the calendar";
}

// The visible pills of a timeline's floating navigation, in the scene.
QList<QRectF> shownPills(QQuickItem* nav)
{
    // An item with opacity 0 still reports itself as visible, so the opacity is tested separately
    // from isVisible(). Any other opacity counts as shown, so callers wait for a fade to end
    // first.
    QList<QRectF> pills;
    if (nav->opacity() == 0.0) {
        return pills;
    }
    // Stops at an invisible item without looking at its children, since in Qt Quick they are not
    // shown either.
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (!item->isVisible()) {
            return;
        }
        if (item->objectName() == QLatin1String("floatingPill")) {
            pills.append(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        }
        for (QQuickItem* child : item->childItems()) {
            collect(child);
        }
    };
    collect(nav);
    return pills;
}

// On a phone-wide window the month calendar is left through each dot of its
// pill; the view it opens, at its top, shows its own day bar and no pill over
// it. Left for the card view, the pill used to stay drawn over the day bar.
TEST_F(ProgramAppRoot, LeavingTheMonthCalendarLeavesOneNavigationBar)
{
    QQuickWindow* window = startShell(480);
    ASSERT_NE(window, nullptr);
    // Being narrow enough for the mobile layout is what the test rests on; the lookups below are
    // all made inside it.
    QQuickItem* mobile = shown(window, "activitiesMobileLayout");
    ASSERT_NE(mobile, nullptr);
    QQuickItem* timeline = test::findItem(mobile, QStringLiteral("verticalTimeline"));
    ASSERT_NE(timeline, nullptr);
    auto* controller = timeline->property("controller").value<QObject*>();
    QQuickItem* nav = test::findItem(timeline, QStringLiteral("floatingNav"));
    ASSERT_TRUE(controller && nav);
    // Opacity and position are both compared with their final values, because the pill fades and
    // moves, and a click aimed at one of its dots must not miss.
    const auto pillAtRest = [&] {
        return nav->opacity() == 1.0 && nav->y() == timeline->property("pillTop").toReal();
    };
    // Read again at each use, as changing the view may change which flickable the timeline has.
    const auto flickable = [&] { return timeline->property("flickable").value<QQuickItem*>(); };

    struct Leave {
        const char* dot;
        int displayMode;
        bool list;
    };
    // The list and the days grid share display mode 1 and differ in the list flag alone, so both
    // values are compared after each click. The calendar in between is mode 2.
    for (const Leave& leave : {Leave{"modeTimeline", 0, false}, Leave{"modeList", 1, true}, Leave{"modeDays", 1, false}}) {
        SCOPED_TRACE(leave.dot);
        // Into the calendar through the day bar of the view shown.
        ASSERT_EVENTUALLY(flickable() != nullptr && test::findItem(flickable(), QStringLiteral("modeCalendar"), true));
        clickCentre(window, test::findItem(flickable(), QStringLiteral("modeCalendar"), true));
        ASSERT_EVENTUALLY(controller->property("displayMode").toInt() == 2 && pillAtRest());

        // The dot is searched inside the floating pill and not in the flickable, so it is the
        // pill's own control that leaves the calendar.
        clickCentre(window, test::findItem(nav, QLatin1String(leave.dot), true));
        ASSERT_EVENTUALLY(controller->property("displayMode").toInt() == leave.displayMode
                          && controller->property("listView").toBool() == leave.list);
        QQuickItem* dayBarTitle = nullptr;
        ASSERT_EVENTUALLY((dayBarTitle = test::findItem(flickable(), QStringLiteral("narrowNavTitle"), true)) != nullptr);
        bool scrolledDown = false;
        if (leave.displayMode == 1 && !leave.list) {
            // The days grid comes in scrolled to now, as it does from the
            // other views, not held at the month's height.
            auto* scrolling = timeline->findChild<QObject*>(QStringLiteral("scrollAnimation"));
            ASSERT_NE(scrolling, nullptr);
            // The grid scrolls to the present time with an animation, so the offset is final only
            // after it has stopped.
            ASSERT_EVENTUALLY(!scrolling->property("running").toBool());
            ASSERT_NO_FATAL_FAILURE(drawFrame(window));
            QQuickItem* view = flickable();
            // The expected offset puts the present time 140 below the top edge, limited to what
            // the view can scroll. With the line at 900, content 1600 high and a view of 700, 760
            // is asked for and the largest offset is 900. Near the start or end of the day the
            // limit decides instead.
            const double nowY = controller->property("nowLine").toMap().value(QStringLiteral("y")).toDouble();
            double expected = 0;
            QMetaObject::invokeMethod(controller, "clampOffset", Q_RETURN_ARG(double, expected),
                                      Q_ARG(double, nowY - 140),
                                      Q_ARG(double, view->property("contentHeight").toDouble() - view->height()));
            // A flickable's content need not start at 0, so the origin is subtracted to get the
            // distance really scrolled.
            const double scrolled = view->property("contentY").toDouble() - view->property("originY").toDouble();
            EXPECT_NEAR(scrolled, expected, 2.0) << "now at " << nowY;
            // The outcome depends on the time of day at which the test runs. An offset of 60, as
            // soon after midnight, still leaves the day bar expected; an offset of 300 means it
            // has gone and the pill should show instead.
            scrolledDown = scrolled > 80;
        }
        // One bar: the day bar in view and no pill, or, scrolled down past
        // the day bar, the pill alone.
        ASSERT_EVENTUALLY(controller->property("showFloatingNav").toBool() == scrolledDown
                          && nav->opacity() == (scrolledDown ? 1.0 : 0.0));
        ASSERT_NO_FATAL_FAILURE(drawFrame(window));
        const QRectF title = dayBarTitle->mapRectToScene(QRectF(0, 0, dayBarTitle->width(), dayBarTitle->height()));
        if (scrolledDown) {
            EXPECT_LE(title.bottom(), timeline->mapToScene(QPointF(0, 0)).y()) << "the day bar has scrolled away";
        } else {
            EXPECT_GE(title.top(), timeline->mapToScene(QPointF(0, 0)).y()) << "the day bar is in view";
        }
        // Runs in both cases. When the day bar is in view the list of pills should be empty, and
        // when it has scrolled away a pill must still not touch it.
        for (const QRectF& pill : shownPills(nav)) {
            EXPECT_FALSE(pill.intersects(title)) << "a pill over the day bar";
        }
    }
}

// The desktop days grid keeps its weekday and date row in view: as it opens
// (scrolled to the current time), scrolled to noon under its floating pill
// and at its end. The row used to scroll away with the hours, the pill
// left floating where it had been.
TEST_F(ProgramAppRoot, TheDesktopDaysGridKeepsItsWeekdayRowInView)
{
    QQuickWindow* window = startShell(1400);
    ASSERT_NE(window, nullptr);
    clickCentre(window, shown(window, "modeButton2"));
    QQuickItem* timeline = nullptr;
    ASSERT_EVENTUALLY((timeline = shown(window, "verticalTimeline")) != nullptr);
    auto* controller = timeline->property("controller").value<QObject*>();
    auto* scrolling = timeline->findChild<QObject*>(QStringLiteral("scrollAnimation"));
    QQuickItem* content = shown(window, "desktopLayoutContent");
    QQuickItem* scroller = test::findItem(timeline, QStringLiteral("timelineScroller"));
    QQuickItem* nav = test::findItem(timeline, QStringLiteral("floatingNav"));
    QQuickItem* noon = test::findItem(timeline, QStringLiteral("hourLabel_12:00"));
    ASSERT_TRUE(controller && scrolling && content && scroller && nav && noon);
    ASSERT_EQ(controller->property("daysCount").toInt(), 7);
    ASSERT_EVENTUALLY(!scrolling->property("running").toBool() && !content->property("entering").toBool());
    const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    auto* grid = scroller->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(grid, nullptr);
    // Measured in the content's coordinates, so it can serve as a scroll offset. Taking off 30
    // leaves the noon label slightly below the top edge.
    const double noonAt = noon->mapToItem(grid, QPointF(0, 0)).y() - 30;
    // The largest offset the grid can have: with content 1600 high in a view of 700 it is 900.
    const double end = scroller->property("contentHeight").toReal() - scroller->height();

    // The -1 stands for leaving the grid where it opened; the other two offsets are set by hand.
    // The opening position has to come first, as setting an offset would lose it.
    for (const double offset : {-1.0, noonAt, end}) {
        SCOPED_TRACE(offset);
        if (offset >= 0) {
            scroller->setProperty("contentY", offset);
        }
        // The pill has come to rest, shown or hidden, for this offset.
        ASSERT_EVENTUALLY(controller->property("showFloatingNav").toBool()
                              ? nav->opacity() == 1.0 && nav->y() == timeline->property("pillTop").toReal()
                              : nav->opacity() == 0.0);
        ASSERT_NO_FATAL_FAILURE(drawFrame(window));
        // Fetched for each offset, so the row is also checked for being shown at all and not just
        // for its place.
        QQuickItem* header = shown(window, "dayColumnsHeader");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->property("days").toList().size(), 7);
        const QRectF row = sceneRect(header);
        const QRectF view = sceneRect(timeline);
        // A row squeezed to nothing would lie inside the view and touch no pill, so a minimum
        // height is required first.
        EXPECT_GT(row.height(), 40);
        EXPECT_GE(row.top(), view.top()) << "the weekday row is scrolled out of view";
        EXPECT_LE(row.bottom(), view.bottom());
        for (const QRectF& pill : shownPills(nav)) {
            EXPECT_FALSE(pill.intersects(row)) << "a pill over the weekday row";
        }
    }
}

// Dialogs opened in a wide window stay whole inside it when it is narrowed
// below them while they are open, down to the narrow layout: the activity
// detail with its title as typed and its buttons, the icon chooser over it,
// and the search with its query and its clear button.
TEST_F(ProgramAppRoot, OpenDialogsStayInsideAWindowNarrowedBelowThem)
{
    QQuickWindow* window = startShell(1400);
    ASSERT_NE(window, nullptr);
    OverlayHost* host = OverlayHost::forWindow(window);
    ASSERT_NE(host, nullptr);
    // The size change reaches the content through events, so the width of the content item is
    // polled. The result tells whether it was taken within three seconds; the height is not waited
    // for.
    const auto resize = [&](int width, int height) {
        window->resize(width, height);
        return QTest::qWaitFor([&] { return window->contentItem()->width() == width; }, 3000);
    };
    // Compares the left and right edges alone, since it is the width that is reduced here. An item
    // that is not shown counts as outside, so a control that disappears in a narrow window fails
    // too.
    const auto inWindow = [&](const char* name) {
        QQuickItem* found = shown(window, name);
        if (found == nullptr) {
            return false;
        }
        const QRectF rect = found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
        return rect.left() >= 0 && rect.right() <= window->width();
    };
    const auto type = [&](const char* field, const QString& text) {
        QQuickItem* input = shown(window, field);
        ASSERT_NE(input, nullptr);
        input->forceActiveFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasActiveFocus(); }, 2000));
        for (const QChar c : text) {
            QTest::keyClick(window, c.toLatin1());
        }
    };
    // From the wide window down to the narrow layout; what is named stays in.
    const auto narrowKeeping = [&](std::initializer_list<const char*> names) {
        // The window shrinks step by step with the same dialog open, never being reopened, so each
        // step tests how an open dialog adapts. The widths 600 and 599 lie next to each other to
        // try both sides of that width.
        for (const auto& [width, height] : {std::pair{800, 700}, {600, 700}, {599, 700}, {450, 900}}) {
            SCOPED_TRACE(width);
            ASSERT_TRUE(resize(width, height));
            for (const char* name : names) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return inWindow(name); }, 3000)) << name;
            }
        }
    };

    ASSERT_TRUE(resize(1400, 900));
    m_root->controller()->add();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "titleField") != nullptr; }, 3000));
    ASSERT_NO_FATAL_FAILURE(type("titleField", QStringLiteral("Run")));
    ASSERT_NO_FATAL_FAILURE(narrowKeeping({"activityDetailDialog", "doneButton", "closeButton", "titleField"}));
    // The same text after the narrowing shows that the field kept what it had, even if the dialog
    // was laid out anew on the way.
    EXPECT_EQ(shown(window, "titleField")->property("text").toString(), "Run");

    // Widened again before the next dialog opens, so each one starts in a wide window and is then
    // narrowed.
    ASSERT_TRUE(resize(1400, 900));
    QQuickItem* iconField = shown(window, "iconField");
    ASSERT_NE(iconField, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {},
                      iconField->mapToScene(QPointF(iconField->width() / 2, iconField->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "iconGrid") != nullptr; }, 3000));
    ASSERT_NO_FATAL_FAILURE(narrowKeeping({"iconGrid"}));
    // Closes the chooser alone; the detail dialog below it must still hold its title, and the
    // second call then closes that one.
    host->dismissTop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "iconGrid") == nullptr; }, 3000));
    EXPECT_EQ(shown(window, "titleField")->property("text").toString(), "Run");
    host->dismissTop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->entries()->count() == 0; }, 3000));

    ASSERT_TRUE(resize(1400, 900));
    m_root->controller()->openSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "searchInput") != nullptr; }, 3000));
    ASSERT_NO_FATAL_FAILURE(type("searchInput", QStringLiteral("Run")));
    ASSERT_NO_FATAL_FAILURE(narrowKeeping({"searchDialog", "searchInput", "searchClearButton"}));
    EXPECT_EQ(shown(window, "searchInput")->property("text").toString(), "Run");
}

// Runs the program twice over the same folder: once to store an activity, and once with the window
// compiled before the registry is filled. A view that read its data too early would show nothing
// in the second run.
TEST_F(ProgramAppRoot, AWindowPreloadedWhileTheBoxesOpenShowsWhatTheyHold)
{
    ASSERT_NE(startShell(1000), nullptr);
    Activity run;
    run.id = QStringLiteral("a1");
    run.title = QStringLiteral("Run");
    run.createdAt = QDateTime::currentDateTime();
    m_locator->ref<ActivitiesBloc>().add(AddActivityEvent{run});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto* loaded = std::get_if<ActivitiesLoaded>(&m_locator->ref<ActivitiesBloc>().state());
        return loaded != nullptr && loaded->activities.size() == 1;
    }, 5000));

    // Takes effect at the next openRegistry(): the root object is then made and preloaded before
    // the dependencies are set up, and start() goes on with that same root instead of creating
    // one.
    m_installation.preloadWindow = true;
    QQuickWindow* window = restart();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(m_root->router()->location(), "/");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "mainPage") != nullptr; }, 3000));
    const ActivitiesLoaded* loaded = nullptr;
    // A fresh holder has to load after the restart, so the first loaded state is awaited. The
    // activity in it can have come only from the store, as nothing is added in the second run.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        loaded = std::get_if<ActivitiesLoaded>(&m_locator->ref<ActivitiesBloc>().state());
        return loaded != nullptr;
    }, 5000));
    ASSERT_EQ(loaded->activities.size(), 1U);
    EXPECT_EQ(loaded->activities.front().title, "Run");
}

// A start that fails after the window began compiling (the boxes locked by
// another copy) lets the compiling window go without showing it.
TEST_F(ProgramAppRoot, APreloadedWindowThatNeverStartsGoesAwayUnshown)
{
    // A root of the test's own, separate from m_root, which stays null; the clean-up of the
    // fixture copes with that.
    auto root = std::make_unique<AppRoot>(*m_locator);
    root->preload();
    // Called a second time to show that preloading twice does no harm.
    root->preload();
    ASSERT_NE(root->engine(), nullptr);
    // No root object means no window has been created yet, so nothing can have been shown.
    EXPECT_TRUE(root->engine()->rootObjects().isEmpty());
    root.reset();
    // Runs what the compilation may still have queued, now without its root. The fixture counts
    // warnings until the end of the test, so a late complaint is caught there.
    QCoreApplication::processEvents();
}

TEST_F(ProgramAppRoot, AnUnmatchedLocationShowsTheErrorPageWhoseWayOutIsHome)
{
    QQuickWindow* window = start();
    ASSERT_NE(window, nullptr);
    m_root->router()->goTo(QStringLiteral("/nowhere"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "routeErrorPage") != nullptr; }, 2000));
    QQuickItem* error = shown(window, "routeError");
    ASSERT_NE(error, nullptr);
    // The message has to name the location asked for, so the check looks for it anywhere in the
    // text and leaves the wording free.
    EXPECT_NE(error->property("text").toString().indexOf("/nowhere"), -1);
    QQuickItem* home = shown(window, "homeButton");
    ASSERT_NE(home, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, home->mapToScene(QPointF(home->width() / 2, home->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(window, "mainPage") != nullptr; }, 2000));
    EXPECT_EQ(m_root->router()->location(), "/");
}

// Each of the shell's three requests reaches its one handler; with none set
// it shows nothing.
// Users move and click in one go: a press and release on a button the
// pointer has only just reached count as a click, on the bottom bar's
// entries and on the mode bar's views alike, with the bar pinned or not.
TEST_F(ProgramAppRoot, AClickAtOnceAfterThePointerArrivesIsTaken)
{
    QQuickWindow* window = startShell(1400);
    ASSERT_NE(window, nullptr);
    OverlayHost* host = OverlayHost::forWindow(window);
    auto* layout = window->findChild<ActivitiesDesktopLayoutState*>();
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(test::nextFrame(*window));

    // From the middle of the page onto the item's centre, then at once a
    // press and a release there.
    auto arriveAndClick = [window](const char* name) {
        QQuickItem* target = shown(window, name);
        if (target == nullptr) {
            ADD_FAILURE() << name << " not shown";
            return;
        }
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        // Moving to a neutral spot first makes the next move a real arrival, even when the pointer
        // was already on the target. From there to the release no step waits for a hover to be
        // noticed.
        QTest::mouseMove(window, QPoint(window->width() / 2, window->height() / 3));
        QTest::mouseMove(window, centre);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre);
    };

    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "pinned" : "not pinned");
        SettingsBloc& settings = m_locator->ref<SettingsBloc>();
        // The current settings are copied again in each round, so the pinning is the one thing
        // that changes.
        Settings changed = std::get<SettingsLoaded>(settings.state()).settings;
        changed.desktopNavPinned = pinned;
        settings.add(UpdateSettingsEvent{changed});
        // The hover strip exists exactly when the bar is not pinned, so it tells when the setting
        // has reached the controller: with pinned false it waits for true, and the other way
        // round.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_root->controller()->hasBottomHoverStrip() == !pinned; }, 5000));
        ASSERT_TRUE(test::nextFrame(*window));

        // A dialog being closed stays in the entry list while it fades but is no longer the top
        // modal one. Asking for one entry and a modal one therefore means that a new dialog is
        // open and the old one has gone.
        auto openOnly = [host] {
            return host->entries()->count() == 1 && host->topModal() != nullptr;
        };
        arriveAndClick("settingsAction");
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "settingsDialog") != nullptr && openOnly(); }, 2000))
            << "the settings opened";
        ASSERT_TRUE(QTest::qWaitFor([&] { return test::overlaysSettled(window->contentItem()); }, 2000));

        // Closed, and clicked again while the dialog still fades out: the
        // click reaches the button it uncovers.
        QTest::keyClick(window, Qt::Key_Escape);
        // Checked straight after the key, with no wait: the dialog gives up being modal at once,
        // and its entry remains just for the fade. The next click depends on this moment, as it
        // must arrive while the dialog is still being drawn.
        ASSERT_EQ(host->topModal(), nullptr);
        ASSERT_EQ(host->entries()->count(), 1) << "still fading out";
        arriveAndClick("settingsAction");
        ASSERT_TRUE(QTest::qWaitFor(openOnly, 2000)) << "the settings opened again";
        ASSERT_TRUE(QTest::qWaitFor([&] { return test::overlaysSettled(window->contentItem()); }, 2000));
        QTest::keyClick(window, Qt::Key_Escape);
        // The same during the second fade, this time on the mode bar, so the click that must get
        // through is tried on both kinds of button.
        arriveAndClick("modeButton1");
        EXPECT_TRUE(QTest::qWaitFor([&] { return layout->displayMode() == 1; }, 2000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return host->entries()->count() == 0; }, 2000));
        ASSERT_TRUE(test::nextFrame(*window));

        // The mode is 1 when the loop starts, so each of 2, 3 and 0 is a change and the wait
        // cannot be met by the mode already shown.
        for (const int mode : {2, 3, 0}) {
            SCOPED_TRACE(mode);
            arriveAndClick(qPrintable(QStringLiteral("modeButton%1").arg(mode)));
            EXPECT_TRUE(QTest::qWaitFor([&] { return layout->displayMode() == mode; }, 2000));
            ASSERT_TRUE(test::nextFrame(*window));
        }

        arriveAndClick("desktopBottomNavItem1");
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_root->controller()->currentIndex() == 1; }, 2000));
        arriveAndClick("desktopBottomNavItem0");
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_root->controller()->currentIndex() == 0; }, 2000));
        ASSERT_TRUE(test::nextFrame(*window));
        if (!pinned) {
            // Shown from the strip, left, and reached again while it slides
            // away: it comes back, and the click on it counts.
            MainPageController& controller = *m_root->controller();
            QQuickItem* settingsButton = shown(window, "settingsAction");
            ASSERT_NE(settingsButton, nullptr);
            const QPoint onButton =
                settingsButton->mapToScene(QPointF(settingsButton->width() / 2, settingsButton->height() / 2)).toPoint();
            // Three pixels above the lower edge, to bring the bar up through the strip before the
            // pointer moves on to the button.
            QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 3));
            QTest::mouseMove(window, onButton);
            QTest::mouseMove(window, QPoint(window->width() / 2, window->height() / 3));
            // The offset is read without waiting, because it holds where the bar is heading and
            // changes at once; the bar's own position follows over time and is polled further
            // down.
            ASSERT_NE(controller.bottomNavOffset(), 0) << "left: it slides away";
            QTest::mouseMove(window, onButton);
            EXPECT_EQ(controller.bottomNavOffset(), 0) << "reached again: it comes back";
            QQuickItem* bar = shown(window, "desktopBottomBar");
            ASSERT_NE(bar, nullptr);
            // The bar's place at rest, measured from the bottom: in a parent 900 high with a gap
            // of 10 and a bar of 60 it is 830. Half a pixel is allowed, so the poll ends once the
            // slide is practically over.
            const qreal restingY = bar->parentItem()->height() - controller.bottomNavBottomGap() - bar->height();
            ASSERT_TRUE(QTest::qWaitFor([&] { return qAbs(bar->y() - restingY) < 0.5; }, 5000));
            arriveAndClick("settingsAction");
            ASSERT_TRUE(QTest::qWaitFor(openOnly, 2000)) << "the settings opened";
            ASSERT_TRUE(QTest::qWaitFor([&] { return test::overlaysSettled(window->contentItem()); }, 2000));
            QTest::keyClick(window, Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return host->entries()->count() == 0; }, 2000));
        }

    }
}

TEST_F(ProgramAppRoot, TheShellsRequestsReachTheirHandlers)
{
    QQuickWindow* window = startShell(1000);
    ASSERT_NE(window, nullptr);
    MainPageController& controller = *m_root->controller();
    ShellRequests& requests = *m_root->shellRequests();

    OverlayHost* host = OverlayHost::forWindow(window);
    // The program answers the tags section's add action with the editor.
    controller.navigateTo(2);
    // The same call answers differently by section: with section 2 in front it opens the tag
    // editor, with section 0 the activity detail.
    controller.add();
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->entries()->count() == 1; }, 2000));
    EXPECT_NE(shown(window, "tagEditorSheet"), nullptr);
    // Still 1, so the editor came as an overlay and not as a pushed page.
    EXPECT_EQ(m_root->router()->depth(), 1);
    host->dismissTop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->entries()->count() == 0; }, 2000));
    // The program answers the desktop add action with the detail dialog.
    controller.navigateTo(0);
    controller.add();
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->entries()->count() == 1; }, 2000));
    EXPECT_NE(shown(window, "activityDetailPage"), nullptr);
    host->dismissTop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->entries()->count() == 0; }, 2000));

    int overlays = 0;
    int editors = 0;
    QString scrolledTo;
    // From here on the program's own answers are replaced by counters, so the calls below open
    // nothing and just leave their mark.
    requests.setActivityDetailOverlayHandler([&] { ++overlays; });
    requests.setTagEditorHandler([&] { ++editors; });
    requests.setScrollToActivityHandler([&](const QVariant& activity) { scrolledTo = activity.value<Activity>().id; });
    controller.navigateTo(2);
    controller.add();
    controller.navigateTo(0);
    controller.add();
    Activity activity;
    activity.id = QStringLiteral("a-scroll");
    // The activity travels as a QVariant and is unpacked by the handler, so the id arriving
    // unchanged shows that the value itself got through.
    controller.showActivityFromSearch(QVariant::fromValue(activity));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scrolledTo.isEmpty(); }, 2000));
    // Exactly one each, although add() ran twice: each section's request must reach its own
    // handler and not the other's as well. The counts are read after the scroll request has
    // arrived, the last of the three to be made.
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(scrolledTo, "a-scroll");
}

} // namespace
} // namespace orvane
