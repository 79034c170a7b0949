#pragma once

#include "app/router/app_router.h"
#include "features/knowledge_base/presentation/widgets/knowledge_editor_callbacks.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace orvane {

class KnowledgeBloc;
class OverlayHost;
class PageEntry;
class PageStack;
class Router;

// Keeps the window's page stack and the router in step, and answers "back".
// The router's pages are built here from its routes (the page component of
// the route's name, the properties from the route's extra value; an error
// match shows the error page); pages pushed straight onto the stack, without
// a route, sit among them. The router's pop removes the page it pushed and
// no other; a routed page that leaves the stack some other way (its back
// control, Escape) is taken off the router too. "Back" closes whatever is on
// top, an overlay entry or a page, whoever opened it.
class PageNavigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("core/widgets/overlay_host.h")
    Q_MOC_INCLUDE("core/widgets/page_stack.h")
    Q_PROPERTY(QObject* router READ routerObject WRITE setRouterObject NOTIFY wiringChanged)
    Q_PROPERTY(orvane::PageStack* stack READ stack WRITE setStack NOTIFY wiringChanged)
    Q_PROPERTY(orvane::OverlayHost* overlayHost READ overlayHost WRITE setOverlayHost NOTIFY wiringChanged)
    // The page component of each route name.
    Q_PROPERTY(QVariantMap pages READ pages WRITE setPages NOTIFY wiringChanged)
    // Properties of the view's own given to a route's page as they are, by
    // route name (the shell's controller).
    Q_PROPERTY(QVariantMap fixedProperties READ fixedProperties WRITE setFixedProperties NOTIFY wiringChanged)
    Q_PROPERTY(QQmlComponent* errorPage READ errorPage WRITE setErrorPage NOTIFY wiringChanged)
    // The holder the knowledge editor's default save sends to.
    Q_PROPERTY(QObject* knowledgeBloc READ knowledgeBlocObject WRITE setKnowledgeBlocObject NOTIFY wiringChanged)

public:
    explicit PageNavigator(QObject* parent = nullptr);
    ~PageNavigator() override;

    Router* router() const { return m_router; }
    void setRouter(Router* router);
    PageStack* stack() const { return m_stack; }
    void setStack(PageStack* stack);
    OverlayHost* overlayHost() const { return m_overlayHost; }
    void setOverlayHost(OverlayHost* host);
    QVariantMap pages() const { return m_pages; }
    void setPages(const QVariantMap& pages);
    QVariantMap fixedProperties() const { return m_fixedProperties; }
    void setFixedProperties(const QVariantMap& properties);
    QQmlComponent* errorPage() const { return m_errorPage; }
    void setErrorPage(QQmlComponent* component);

    // The properties of a route's page, from the router's page map: the
    // activity detail's and the knowledge editor's arguments from their
    // extra values, the tag of "/tags/:id", the error of an error match.
    // Objects made for the page are children of `owner`.
    static QVariantMap pageProperties(const QVariantMap& page, KnowledgeBloc* knowledgeBloc, QObject* owner);

    // Closes the top overlay entry when it lies above the top page (nothing
    // when that entry does not close on back), else asks the top page to
    // leave, whoever pushed it: its back guard may keep it. False when
    // nothing was closed or asked.
    Q_INVOKABLE bool back();
    // The router's go: the page of the location replaces every page.
    Q_INVOKABLE void go(const QString& location);

signals:
    void wiringChanged();

private:
    QObject* routerObject() const;
    void setRouterObject(QObject* router);
    QObject* knowledgeBlocObject() const;
    void setKnowledgeBlocObject(QObject* bloc);

    void showReplaced(const QVariantMap& page);
    void showPushed(const QVariantMap& page);
    void showTopReplaced(const QVariantMap& page);
    void closePopped();
    PageEntry* pushRoutePage(const QVariantMap& page, int transition);
    void pageLeft(PageEntry* entry, const QVariant& result);

    QPointer<Router> m_router;
    QPointer<PageStack> m_stack;
    QPointer<OverlayHost> m_overlayHost;
    QPointer<KnowledgeBloc> m_knowledgeBloc;
    QPointer<QQmlComponent> m_errorPage;
    QVariantMap m_pages;
    QVariantMap m_fixedProperties;
    // The page of each router entry, bottom first.
    std::vector<QPointer<PageEntry>> m_routed;
    std::vector<QMetaObject::Connection> m_routerConnections;
};

} // namespace orvane
