#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {

class ActivitiesBloc;
class BlocProviders;
class Clock;
class KnowledgeBloc;
class OverlayHost;
class PageNavigator;
class PageStack;
class Router;
class ServiceLocator;
class SettingsBloc;
class ShellRequests;
class TagsBloc;
class ThemeCubit;

// What a page needs of the program, in one place: the shared state holders,
// the router, the window's overlay host and page stack, the clock and the
// registry for the services a screen calls. The program makes one per window
// and installs it on the window's engine, where QML reads it as the
// singleton `AppContext`; a screen's C++ controller takes it directly, so a
// test can hand a controller a context with no window at all.
class AppContext : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("core/widgets/overlay_host.h")
    Q_MOC_INCLUDE("core/widgets/page_stack.h")
    Q_MOC_INCLUDE("app/shell/page_navigator.h")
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
        Router* router = nullptr;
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

    ActivitiesBloc* activitiesBloc() const;
    KnowledgeBloc* knowledgeBloc() const;
    TagsBloc* tagsBloc() const;
    SettingsBloc* settingsBloc() const;
    ThemeCubit* themeCubit() const;
    Router* router() const { return m_parts.router; }
    // Null in a context made without one.
    ServiceLocator* registry() const { return m_parts.registry; }
    // The system clock unless the context was given another.
    const Clock& clock() const;
    // Where the screens answering the shell's requests put their handlers.
    ShellRequests* shellRequests() const { return m_parts.shellRequests; }

    OverlayHost* overlayHost() const;
    PageStack* pageStack() const;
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
    QPointer<OverlayHost> m_overlayHost;
    QPointer<PageStack> m_pageStack;
    QPointer<PageNavigator> m_navigator;
};

} // namespace orvane
