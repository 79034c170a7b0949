/*
 * Turns a router's signals into pages on a window's stack and reports back to the router when a
 * page leaves by other means. A replace, push or top-replace signal builds a page from its route
 * map, pushes it and records its entry in m_routed, whose positions are used as the router's own
 * indexes. A pop signal drops the last record and closes that page. Records are removed before the
 * router's own closings, so that a page's finished signal reaches the router only when the page
 * left by itself. The router, stack and page components have to be set before routes can show.
 */
#include "app/shell/page_navigator.h"

#include "app/router/router.h"
#include "core/utils/logger.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"
#include "features/auth/presentation/pages/auth_page_controller.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"

#include <algorithm>

namespace orvane {

namespace {

// The logger is built on first use, so it does not depend on the order in which static objects are
// initialised.
Logger& navigationLogger()
{
    static Logger logger(QStringLiteral("Navigation"));
    return logger;
}

} // namespace

PageNavigator::PageNavigator(QObject* parent) : QObject(parent) { }

PageNavigator::~PageNavigator()
{
    // Without this the connections would last until the QObject base destructor, which runs after
    // m_routed and the other members are gone.
    for (const auto& connection : m_routerConnections) {
        disconnect(connection);
    }
}

void PageNavigator::setRouter(Router* router)
{
    if (router == m_router) {
        return;
    }
    for (const auto& connection : m_routerConnections) {
        disconnect(connection);
    }
    // The records index into the previous router's entries and mean nothing to the new one, so
    // they go with the connections.
    m_routerConnections.clear();
    m_routed.clear();
    m_router = router;
    if (router != nullptr) {
        m_routerConnections = {
            connect(router, &Router::replaced, this, &PageNavigator::showReplaced),
            connect(router, &Router::pushed, this, &PageNavigator::showPushed),
            connect(router, &Router::topReplaced, this, &PageNavigator::showTopReplaced),
            connect(router, &Router::popped, this, &PageNavigator::closePopped),
        };
    }
    emit wiringChanged();
}

QObject* PageNavigator::routerObject() const
{
    return m_router;
}

void PageNavigator::setRouterObject(QObject* router)
{
    // An object of another type casts to null, which detaches the current router just as passing
    // null does.
    setRouter(qobject_cast<Router*>(router));
}

void PageNavigator::setStack(PageStack* stack)
{
    if (stack != m_stack) {
        m_stack = stack;
        emit wiringChanged();
    }
}

void PageNavigator::setOverlayHost(OverlayHost* host)
{
    if (host != m_overlayHost) {
        m_overlayHost = host;
        emit wiringChanged();
    }
}

void PageNavigator::setPages(const QVariantMap& pages)
{
    if (pages != m_pages) {
        m_pages = pages;
        emit wiringChanged();
    }
}

void PageNavigator::setFixedProperties(const QVariantMap& properties)
{
    if (properties != m_fixedProperties) {
        m_fixedProperties = properties;
        emit wiringChanged();
    }
}

void PageNavigator::setErrorPage(QQmlComponent* component)
{
    if (component != m_errorPage) {
        m_errorPage = component;
        emit wiringChanged();
    }
}

QObject* PageNavigator::knowledgeBlocObject() const
{
    return m_knowledgeBloc;
}

void PageNavigator::setKnowledgeBlocObject(QObject* bloc)
{
    auto* knowledge = qobject_cast<KnowledgeBloc*>(bloc);
    if (knowledge != m_knowledgeBloc) {
        m_knowledgeBloc = knowledge;
        emit wiringChanged();
    }
}

QVariantMap PageNavigator::pageProperties(const QVariantMap& page, KnowledgeBloc* knowledgeBloc, QObject* owner)
{
    const QString name = page.value(QStringLiteral("name")).toString();
    const QVariant extra = page.value(QStringLiteral("extra"));
    QVariantMap properties;
    // A page map without a name stands for an error match, and only its error text is passed on.
    if (name.isEmpty()) {
        properties.insert(QStringLiteral("error"), page.value(QStringLiteral("error")));
    } else if (name == AppRouter::kActivityDetail) {
        // The page's state reads the route's arguments itself
        // (AppRouter::activityDetailArgs), so it gets them as they came.
        if (!extra.toMap().isEmpty()) {
            properties.insert(QStringLiteral("extra"), extra);
        }
    } else if (name == AppRouter::kKnowledgeEditor) {
        KnowledgeEditorArgs args = AppRouter::knowledgeEditorArgs(extra);
        // The item has to be copied out here, because args is moved into the callbacks object
        // below.
        if (args.item) {
            properties.insert(QStringLiteral("item"), QVariant::fromValue(*args.item));
        }
        auto* callbacks = new KnowledgeEditorCallbacks(std::move(args), knowledgeBloc, owner);
        properties.insert(QStringLiteral("callbacks"), QVariant::fromValue(static_cast<QObject*>(callbacks)));
    } else if (name == AppRouter::kTagDetail) {
        properties.insert(QStringLiteral("tag"), extra);
    } else if (name == AppRouter::kLogin || name == AppRouter::kRegister) {
        const QString email = AuthPageController::carriedEmail(extra);
        if (!email.isEmpty()) {
            properties.insert(QStringLiteral("carriedEmail"), email);
        }
    }
    return properties;
}

// Builds and pushes the page of one route and returns its entry, or null without a stack or a
// usable component. Callers record the null too, so that m_routed keeps one element per router
// entry and later indexes stay right.
PageEntry* PageNavigator::pushRoutePage(const QVariantMap& page, int transition)
{
    if (!m_stack) {
        return nullptr;
    }
    const QString name = page.value(QStringLiteral("name")).toString();
    // A route name absent from the pages map yields a null component, which is logged below and
    // replaced by the error page.
    QQmlComponent* component = name.isEmpty() ? m_errorPage.data() : qvariant_cast<QQmlComponent*>(m_pages.value(name));
    if (component == nullptr) {
        navigationLogger().warning(QStringLiteral("No page for the route \"%1\"").arg(name));
        component = m_errorPage;
    }
    if (component == nullptr) {
        return nullptr;
    }
    // The callbacks object lives as long as the page's entry.
    auto owner = std::make_unique<QObject>();
    // The callbacks are needed before the entry exists, so a temporary owner holds them until it
    // can become the entry's child.
    QVariantMap properties = pageProperties(page, m_knowledgeBloc, owner.get());
    // Inserted last, so a fixed property replaces one of the same name that came from the route.
    properties.insert(m_fixedProperties.value(name).toMap());
    PageEntry* entry = m_stack->pushPage(QVariant::fromValue(component), properties, transition);
    owner->setParent(entry);
    // The entry now deletes the owner as its child; keeping it in the unique_ptr as well would
    // delete it twice.
    owner.release();
    connect(entry, &HostedEntry::finished, this, [this, entry](const QVariant& result) { pageLeft(entry, result); });
    return entry;
}

void PageNavigator::showReplaced(const QVariantMap& page)
{
    // Dialogs and sheets belong to the pages being replaced.
    m_routed.clear();
    // The records are already cleared, so a page that finishes while the stack empties is not
    // found by pageLeft and is not reported to the router.
    if (m_overlayHost) {
        m_overlayHost->closeAll();
    }
    if (m_stack) {
        m_stack->clear();
    }
    m_routed.emplace_back(pushRoutePage(page, PageEntry::Instant));
}

void PageNavigator::showPushed(const QVariantMap& page)
{
    const bool faded = page.value(QStringLiteral("transition")).toString() == QLatin1String("fade");
    m_routed.emplace_back(pushRoutePage(page, faded ? PageEntry::Fade : PageEntry::FadeScale));
}

void PageNavigator::showTopReplaced(const QVariantMap& page)
{
    // The router has already put the new page in the old one's place: the
    // old page leaves without telling it, before the new one comes, which
    // then stands where the old one stood (over the overlay host, if it was
    // lifted there).
    if (!m_routed.empty()) {
        QPointer<PageEntry> old = m_routed.back();
        m_routed.pop_back();
        if (old && m_stack) {
            m_stack->remove(old);
        }
    }
    m_routed.emplace_back(pushRoutePage(page, PageEntry::Instant));
}

void PageNavigator::closePopped()
{
    if (m_routed.empty()) {
        return;
    }
    QPointer<PageEntry> entry = m_routed.back();
    // The record goes before the page closes. With pages A and B, popping B leaves only A
    // recorded, so B's finished signal finds no match and the router does not lose a second entry.
    m_routed.pop_back();
    if (entry) {
        entry->close();
    }
}

// Handles the finished signal of any page built here. A page still recorded left without the
// router's doing, so the router is told to drop the entry at the same position, with the page's
// result.
void PageNavigator::pageLeft(PageEntry* entry, const QVariant& result)
{
    const auto it = std::find(m_routed.begin(), m_routed.end(), entry);
    if (it == m_routed.end()) {
        return; // a route-less page, or one the router took off itself
    }
    // The position is taken before erase invalidates the iterator. If the middle one of three
    // pages leaves, index 1 is removed on both sides and the top page stays.
    const auto index = static_cast<int>(it - m_routed.begin());
    m_routed.erase(it);
    if (m_router) {
        m_router->removeAt(index, result);
    }
}

void PageNavigator::go(const QString& location)
{
    // No page is touched here; the change arrives through the router's signals.
    if (m_router) {
        m_router->goTo(location);
    }
}

bool PageNavigator::back()
{
    PageEntry* page = m_stack ? m_stack->top() : nullptr;
    OverlayEntry* overlay = m_overlayHost ? m_overlayHost->topModal() : nullptr;
    // The order values decide which lies on top: an overlay of order 5 is dismissed over a page of
    // order 3, but with the page at 6 the page is asked to leave instead.
    if (overlay != nullptr && (page == nullptr || overlay->order() > page->order())) {
        return m_overlayHost->dismissTop();
    }
    return m_stack && m_stack->maybePop();
}

} // namespace orvane
