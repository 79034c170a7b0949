#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace orvane {

class ActivitiesBloc;
class Clock;
class KnowledgeBloc;
class Navigator;
class OverlayHost;
class PageServices;
class PageStack;
class SettingsBloc;
class TagsBloc;
class ThemeModeHolder;

// What a page needs of the program: the shared state holders, the
// navigator, the window's overlay host and page stack, the clock and the
// services it calls. The app implements it, makes one per window and
// installs it on the window's engine; a page's controller takes it directly,
// or reads the one installed on the engine that made it, so a test can hand
// a controller a context with no window and no app at all.
class PageContext : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    virtual ActivitiesBloc* activitiesBloc() const = 0;
    virtual KnowledgeBloc* knowledgeBloc() const = 0;
    virtual TagsBloc* tagsBloc() const = 0;
    virtual SettingsBloc* settingsBloc() const = 0;
    virtual ThemeModeHolder* themeHolder() const = 0;
    virtual Navigator* router() const = 0;
    virtual const Clock& clock() const = 0;
    // Null until the window is built.
    virtual OverlayHost* overlayHost() const = 0;
    virtual PageStack* pageStack() const = 0;
    // Null in a context made without them.
    virtual PageServices* services() const = 0;

    // Makes `context` the one pages made by `engine` read; call before
    // loading.
    static void install(QQmlEngine& engine, PageContext& context);
    static PageContext* installedOn(const QQmlEngine* engine);
};

} // namespace orvane
