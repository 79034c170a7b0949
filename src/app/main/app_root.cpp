#include "app/main/app_root.h"

#include "app/di/registry_startup.h"
#include "app/di/service_locator.h"
#include "app/main/program.h"
#include "app/router/app_router.h"
#include "app/router/router.h"
#include "app/shell/app_context.h"
#include "app/shell/app_lifecycle.h"
#include "app/shell/bloc_providers.h"
#include "app/shell/main_page_controller.h"
#include "app/shell/shell_requests.h"
#include "app/theme/theme_binding.h"
#include "app/theme/theme_cubit.h"
#include "app/theme/ui_theme.h"
#include "app/ui/qml_module.h"
#include "core/network/http_client.h"
#include "core/utils/clock.h"
#include "core/services/auth_service.h"
#include "core/services/sync_service.h"
#include "core/utils/snackbar_utils.h"
#include "core/widgets/overlay_host.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "features/tags/presentation/bloc/tags_bloc.h"
#include "features/activities/presentation/detail/activity_detail_overlay.h"
#include "features/settings/presentation/pages/sync_notices.h"
#include "features/tags/presentation/pages/tag_editor_sheet_state.h"

#include <QDebug>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QWindow>

namespace orvane {

namespace {

UiTheme* themeOf(QQmlEngine& engine)
{
    const int type = qmlTypeId("Orvane", 1, 0, "Theme");
    return type < 0 ? nullptr : engine.singletonInstance<UiTheme*>(type);
}

} // namespace

AppRoot::AppRoot(ServiceLocator& registry) : m_registry(registry) { }

AppRoot::~AppRoot()
{
    m_syncNotices.reset();
    m_preloaded.reset();
    m_engine.reset();
    m_theme.reset();
    m_context.reset();
    m_shellRequests.reset();
    m_controller.reset();
    m_routerStart.reset();
    m_router.reset();
    m_providers.reset();
    m_lifecycle.reset();
}

void AppRoot::makeEngine()
{
    if (!m_engine) {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        prepareEngine(*m_engine);
    }
}

void AppRoot::preload()
{
    if (m_engine) {
        return;
    }
    makeEngine();
    m_preloaded = std::make_unique<QQmlComponent>(m_engine.get(), appWindowUrl(), QQmlComponent::Asynchronous);
}

bool AppRoot::start()
{
    m_lifecycle = std::make_unique<AppLifecycle>(lifecycleServices(m_registry));
    AppLifecycle* lifecycle = m_lifecycle.get();
    m_providers = std::make_unique<BlocProviders>(m_registry, m_registry.ref<SyncService>().dataApplied(),
                                                  [lifecycle] { lifecycle->dataApplied(); });
    m_router = AppRouter::create(AppRouter::signInStateFromRegistry(m_registry));
    // One console line per page shown: what a person reading the console,
    // and the launch test, follow the program by.
    QObject::connect(m_router.get(), &Router::stackChanged, m_router.get(), [router = m_router.get()] {
        qInfo().noquote() << "Page:" << router->location();
    });
    m_controller = std::make_unique<MainPageController>();
    // The shell reads the settings in its first build.
    m_controller->followSettings(*m_providers->settingsBloc());
    m_shellRequests = std::make_unique<ShellRequests>();
    m_shellRequests->follow(*m_controller);
    m_context = std::make_unique<AppContext>(AppContext::Parts{
        .providers = m_providers.get(),
        .router = m_router.get(),
        .registry = &m_registry,
        .clock = m_registry.isRegistered<Clock>() ? m_registry.get<Clock>().get() : nullptr,
        .shellRequests = m_shellRequests.get(),
    });
    makeEngine();

    UiTheme* theme = themeOf(*m_engine);
    if (!theme) {
        return false;
    }
    m_theme = std::make_unique<ThemeBinding>(*m_providers->themeCubit(), ThemeBinding::applicationPaletteIsDark,
                                             [theme](UiTheme::Mode mode) { theme->setMode(mode); });
    // The first window opens in its theme; only later changes fade.
    theme->finishAnimation();
    const bool loaded = loadAppWindow(*m_engine, *m_router, *m_controller, m_providers.get(), m_context.get());
    m_preloaded.reset();
    if (!loaded) {
        return false;
    }
    auto* window = qobject_cast<QWindow*>(m_engine->rootObjects().constFirst());
    // The shell's desktop add action: a new activity in the detail dialog.
    AppContext* context = m_context.get();
    m_shellRequests->setActivityDetailOverlayHandler([context] { showActivityDetailOverlay(*context); });
    // The tags section's add action, and showTagEditor from any section:
    // the editor sheet over the shared tags holder.
    m_shellRequests->setTagEditorHandler([context] { showTagEditor(*context); });
    // A search's chosen activity: the main page hands it to its activities
    // page, whose narrow timeline scrolls to it; nothing is left unanswered.
    m_shellRequests->setScrollToActivityHandler([](const QVariant&) {});
    if (m_registry.isRegistered<SyncService>()) {
        m_syncNotices = std::make_unique<SyncNotices>(
            m_registry.get<SyncService>(), *m_context,
            m_registry.isRegistered<AuthService>() ? m_registry.get<AuthService>() : nullptr);
    }
    // A write made for an event fails after its screen has moved on (a list
    // row, a timeline block, a setting, a tag): the window tells of it.
    const std::initializer_list<StateHolder*> writers{m_providers->activitiesBloc(), m_providers->knowledgeBloc(),
                                                      m_providers->settingsBloc(), m_providers->tagsBloc()};
    for (StateHolder* holder : writers) {
        if (holder) {
            QObject::connect(holder, &StateHolder::writeFailed, context, [context](const QString& message) {
                if (OverlayHost* host = context->overlayHost()) {
                    SnackbarUtils::showError(*host, message);
                }
            });
        }
    }
    if (window && qGuiApp) {
        m_lifecycle->watch(*qGuiApp, *window);
    }
    m_routerStart.emplace(m_router->start());
    return true;
}

} // namespace orvane
