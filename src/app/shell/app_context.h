#pragma once

// The meta-object code needs the property types complete.
#include "app/shell/page_navigator.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"
#include "core/widgets/page_stack.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace orvane {

class BlocProviders;
class RegistryPageServices;
class ServiceLocator;
class ShellRequests;
class ThemeCubit;

// The program's page context: the shared state holders of the providers,
// the router, the window's overlay host and page stack, the clock and the
// services of the registry. The program makes one per window and installs
// it on the window's engine, where QML reads it as the singleton
// `AppContext`; a screen's C++ controller takes it as its PageContext.
class AppContext : public orvane::PageContext {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QObject* activitiesBloc READ activitiesBlocObject CONSTANT)
    Q_PROPERTY(QObject* knowledgeBloc READ knowledgeBlocObject CONSTANT)
    Q_PROPERTY(QObject* tagsBloc READ tagsBlocObject CONSTANT)
    Q_PROPERTY(QObject* settingsBloc READ settingsBlocObject CONSTANT)
    Q_PROPERTY(QObject* router READ routerObject CONSTANT)
    Q_PROPERTY(orvane::OverlayHost* overlayHost READ overlayHost NOTIFY windowChanged)
    Q_PROPERTY(orvane::PageStack* pageStack READ pageStack NOTIFY windowChanged)
    Q_PROPERTY(orvane::PageNavigator* navigator READ navigator NOTIFY windowChanged)

public:
    // Everything is optional, so a test fills only what its screen reads.
    struct Parts {
        BlocProviders* providers = nullptr;
        Navigator* router = nullptr;
        ServiceLocator* registry = nullptr;
        const Clock* clock = nullptr;
        ShellRequests* shellRequests = nullptr;
    };

    // Not default-constructible, so that QML takes the singleton from
    // create() rather than making one of its own.
    explicit AppContext(Parts parts, QObject* parent = nullptr);
    ~AppContext() override;

    // The QML singleton: the context installed on that engine, else an empty
    // one owned by the engine.
    static AppContext* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    // Makes `context` the one QML reads on `engine`; call before loading.
    static void install(QQmlEngine& engine, AppContext& context);
    static AppContext* installedOn(const QQmlEngine* engine);

    ActivitiesBloc* activitiesBloc() const override;
    KnowledgeBloc* knowledgeBloc() const override;
    TagsBloc* tagsBloc() const override;
    SettingsBloc* settingsBloc() const override;
    ThemeCubit* themeCubit() const;
    ThemeModeHolder* themeHolder() const override;
    Navigator* router() const override { return m_parts.router; }
    // Null in a context made without one.
    ServiceLocator* registry() const { return m_parts.registry; }
    // The registry's services; null in a context made without a registry.
    PageServices* services() const override;
    // The system clock unless the context was given another.
    const Clock& clock() const override;
    // Where the screens answering the shell's requests put their handlers.
    ShellRequests* shellRequests() const { return m_parts.shellRequests; }

    OverlayHost* overlayHost() const override;
    PageStack* pageStack() const override;
    // Pushes the router's pages and answers back; pages pushed without a
    // route go on pageStack directly.
    PageNavigator* navigator() const;
    // The window's hosts, once it is built.
    void setWindowHosts(OverlayHost* overlayHost, PageStack* pageStack, PageNavigator* navigator = nullptr);

signals:
    void windowChanged();

private:
    QObject* activitiesBlocObject() const;
    QObject* knowledgeBlocObject() const;
    QObject* tagsBlocObject() const;
    QObject* settingsBlocObject() const;
    QObject* routerObject() const;

    Parts m_parts;
    std::unique_ptr<RegistryPageServices> m_services;
    QPointer<OverlayHost> m_overlayHost;
    QPointer<PageStack> m_pageStack;
    QPointer<PageNavigator> m_navigator;
};

} // namespace orvane
