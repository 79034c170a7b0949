#pragma once

#include <QCoroTask>

#include <memory>
#include <optional>

class QQmlApplicationEngine;
class QQmlComponent;

namespace orvane {

class AppContext;
class AppLifecycle;
class BlocProviders;
class MainPageController;
class ShellRequests;
class SyncNotices;
class Router;
class ServiceLocator;
class ThemeBinding;

// The root application object over a filled registry: the state holders
// handed to the views, the window following the router, its theme following
// the theme holder, and the lifecycle of the window and the application.
class AppRoot {
public:
    explicit AppRoot(ServiceLocator& registry);
    // The window goes first, then what it showed.
    ~AppRoot();
    AppRoot(const AppRoot&) = delete;
    AppRoot& operator=(const AppRoot&) = delete;

    // Starts compiling the window's views on the engine's loading thread,
    // which needs nothing of the registry: called before the boxes open, the
    // compiling overlaps their reading. start() compiles whatever is left.
    void preload();

    // Builds the window and starts the router at "/"; false when the window
    // could not be created.
    bool start();

    QQmlApplicationEngine* engine() const { return m_engine.get(); }
    Router* router() const { return m_router.get(); }
    MainPageController* controller() const { return m_controller.get(); }
    AppLifecycle* lifecycle() const { return m_lifecycle.get(); }
    AppContext* context() const { return m_context.get(); }
    ShellRequests* shellRequests() const { return m_shellRequests.get(); }

private:
    // Makes the engine the window is loaded into, once.
    void makeEngine();

    ServiceLocator& m_registry;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    std::unique_ptr<BlocProviders> m_providers;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<MainPageController> m_controller;
    std::unique_ptr<ShellRequests> m_shellRequests;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Holds the preloaded window's compiled form until the window is made.
    std::unique_ptr<QQmlComponent> m_preloaded;
    std::unique_ptr<ThemeBinding> m_theme;
    // The sync engine's messages while its settings page is closed.
    std::unique_ptr<SyncNotices> m_syncNotices;
    std::optional<QCoro::Task<>> m_routerStart;
};

} // namespace orvane
