/*
 * Answers a page's lookups from a set of optional parts, falling back to null, or to the system
 * clock, where a part was not given. Bloc getters forward to the providers on each call, so the
 * first read of a bloc can also start its loading. The QML engine reaches the context through
 * create(), which finds it only if install() ran on that engine before. The window's hosts arrive
 * later through setWindowHosts(), and windowChanged tells bindings to read them again.
 */
#include "app/shell/app_context.h"

#include "app/shell/bloc_providers.h"
#include "app/shell/page_navigator.h"
#include "app/shell/registry_page_services.h"
#include "app/theme/theme_cubit.h"
#include "core/navigation/navigator.h"
#include "core/utils/clock.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "features/tags/presentation/bloc/tags_bloc.h"

#include <QQmlEngine>

namespace orvane {

// The parts are plain pointers that are copied and never deleted here, so what they point to must
// outlive the context. The services wrap the registry and exist only when there is one.
AppContext::AppContext(Parts parts, QObject* parent)
    : PageContext(parent)
    , m_parts(parts)
    , m_services(parts.registry ? std::make_unique<RegistryPageServices>(*parts.registry) : nullptr)
{
}

AppContext::~AppContext() = default;

AppContext* AppContext::create(QQmlEngine* engine, QJSEngine*)
{
    if (AppContext* installed = installedOn(engine)) {
        // Without this the engine would take ownership of the object returned from a singleton's
        // create() and delete it on teardown, although the installer owns it.
        QJSEngine::setObjectOwnership(installed, QJSEngine::CppOwnership);
        return installed;
    }
    return new AppContext(Parts{});
}

void AppContext::install(QQmlEngine& engine, AppContext& context)
{
    PageContext::install(engine, context);
}

AppContext* AppContext::installedOn(const QQmlEngine* engine)
{
    // The cast gives null both when nothing is installed and when the installed page context is of
    // another class; create() then makes an empty context.
    return qobject_cast<AppContext*>(PageContext::installedOn(engine));
}

ActivitiesBloc* AppContext::activitiesBloc() const
{
    return m_parts.providers ? m_parts.providers->activitiesBloc() : nullptr;
}

KnowledgeBloc* AppContext::knowledgeBloc() const
{
    return m_parts.providers ? m_parts.providers->knowledgeBloc() : nullptr;
}

TagsBloc* AppContext::tagsBloc() const
{
    return m_parts.providers ? m_parts.providers->tagsBloc() : nullptr;
}

SettingsBloc* AppContext::settingsBloc() const
{
    return m_parts.providers ? m_parts.providers->settingsBloc() : nullptr;
}

ThemeCubit* AppContext::themeCubit() const
{
    return m_parts.providers ? m_parts.providers->themeCubit() : nullptr;
}

ThemeModeHolder* AppContext::themeHolder() const
{
    // The conversion to the base pointer keeps null as null, so callers must expect null without
    // providers.
    return themeCubit();
}

PageServices* AppContext::services() const
{
    return m_services.get();
}

const Clock& AppContext::clock() const
{
    return m_parts.clock ? *m_parts.clock : SystemClock::instance();
}

OverlayHost* AppContext::overlayHost() const
{
    return m_overlayHost;
}

PageStack* AppContext::pageStack() const
{
    return m_pageStack;
}

PageNavigator* AppContext::navigator() const
{
    return m_navigator;
}

void AppContext::setWindowHosts(OverlayHost* overlayHost, PageStack* pageStack, PageNavigator* navigator)
{
    // A QPointer reads as null once its object is destroyed, so passing null for a host that has
    // already gone counts as no change and emits nothing.
    if (overlayHost == m_overlayHost && pageStack == m_pageStack && navigator == m_navigator) {
        return;
    }
    // All three are stored before the signal, so a handler that reads one host never sees it
    // beside an outdated one.
    m_overlayHost = overlayHost;
    m_pageStack = pageStack;
    m_navigator = navigator;
    emit windowChanged();
}

QObject* AppContext::activitiesBlocObject() const
{
    return activitiesBloc();
}

QObject* AppContext::knowledgeBlocObject() const
{
    return knowledgeBloc();
}

QObject* AppContext::tagsBlocObject() const
{
    return tagsBloc();
}

QObject* AppContext::settingsBlocObject() const
{
    return settingsBloc();
}

QObject* AppContext::routerObject() const
{
    return m_parts.router;
}

} // namespace orvane
