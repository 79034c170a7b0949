#pragma once

// What the shell's view tests share: the shell shown in a view and a search
// of its item tree.
#include "app/main/program.h"
#include "app/router/app_router.h"
#include "app/router/router.h"
#include "app/shell/app_context.h"
#include "app/shell/main_page_controller.h"
#include "app/ui/qml_module.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"
#include "support/test_paths.h"
#include "support/quick_settle.h"

#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvane::test {

// The shell hosted by ShellHost.qml at the given size and theme, exposed;
// `prepare` may install what the pages read from the engine before they load.
inline std::unique_ptr<QQuickView> showShell(MainPageController& controller, int width, int height, int themeMode,
                                             const std::function<void(QQmlEngine&)>& prepare = {})
{
    auto view = std::make_unique<QQuickView>();
    prepareEngine(*view->engine());
    if (prepare) {
        prepare(*view->engine());
    }
    view->setInitialProperties({
        {QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&controller))},
        {QStringLiteral("themeMode"), themeMode},
    });
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QUrl::fromLocalFile(orvane::test::testPath(ORVANE_SHELL_HOST_QML)));
    EXPECT_EQ(view->status(), QQuickView::Ready);
    view->resize(width, height);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    return view;
}

// The program's window on its own engine, over a router that reads the given
// sign-in state, with the program's context installed as the root object
// sets it up.
struct AppWindowRun {
    std::unique_ptr<Router> router;
    QQmlApplicationEngine engine;
    std::unique_ptr<AppContext> context;
    QQuickWindow* window = nullptr;

    // Loads, starts the router and waits until the window shows its route.
    bool open(MainPageController& controller, SignInState state)
    {
        router = AppRouter::create([state]() -> QCoro::Task<SignInState> { co_return state; });
        context = std::make_unique<AppContext>(AppContext::Parts{.router = router.get()});
        prepareEngine(engine);
        AppContext::install(engine, *context);
        if (!loadAppWindow(engine, *router, controller)) {
            return false;
        }
        QCoro::waitFor(router->start());
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        if (!window) {
            return false;
        }
        context->setWindowHosts(OverlayHost::forWindow(window), PageStack::forWindow(window));
        return QTest::qWaitForWindowExposed(window)
               && QTest::qWaitFor([&] { return router->pendingNavigations() == 0; }, 5000);
    }
};

// Repeater delegates are visual children only, so the search walks the
// item tree.
inline QQuickItem* findItem(QQuickItem* from, const QString& name)
{
    if (from->objectName() == name) {
        return from;
    }
    for (QQuickItem* child : from->childItems()) {
        if (QQuickItem* found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// What moves as the shell comes in has come to rest: the theme's colours,
// the section switcher's growth, the activities view's entrance and its
// first scroll, and every dialog, sheet and menu.
inline bool shellSettled(QQuickView& view)
{
    QQuickItem* root = view.rootObject();
    if (root == nullptr || !themeSettled(*view.engine()) || !overlaysSettled(root)) {
        return false;
    }
    if (QQuickItem* switcher = findItem(root, QStringLiteral("sectionSwitcher"));
        switcher != nullptr && !qFuzzyCompare(switcher->scale(), 1.0)) {
        return false;
    }
    if (QQuickItem* content = findItem(root, QStringLiteral("desktopLayoutContent"));
        content != nullptr && content->property("entering").toBool()) {
        return false;
    }
    const auto* scrolling = root->findChild<QObject*>(QStringLiteral("scrollAnimation"));
    return scrolling == nullptr || !scrolling->property("running").toBool();
}

} // namespace orvane::test
