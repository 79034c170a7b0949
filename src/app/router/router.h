#pragma once

#include "app/router/route_match.h"
#include "core/navigation/navigator.h"

#include <QObject>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

namespace detail {
// Done once, with a result; waiters hold it, so it outlives the router.
class NavigationCompletion : public QObject {
    Q_OBJECT
public:
    bool done = false;
    QVariant result;

    void finish(const QVariant& value = {})
    {
        if (done) {
            return;
        }
        result = value;
        done = true;
        emit finished();
    }

signals:
    void finished();
};
} // namespace detail

// A path-based router with named routes, path parameters, a page stack and
// an asynchronous redirect hook consulted before every navigation. A QML
// StackView follows its signals; a page is chosen by the match's name.
//
// Navigations run one at a time in the order they were asked for, each after
// its redirect has answered. `go` replaces the whole stack with the page of
// the location; `push` adds a page on top; `replaceTop` puts a page in the
// place of the top one, whose push then completes when the new page goes;
// `pop` removes the top page and completes the push that added it with the
// given result.
class Router : public Navigator {
    Q_OBJECT
    Q_PROPERTY(QString location READ location NOTIFY stackChanged)
    Q_PROPERTY(QVariantMap current READ currentForView NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)

public:
    // Answers the location to go to instead, or none to stay on the
    // navigation's own. The redirect of a redirect is consulted again, up to
    // kRedirectLimit times.
    using Redirect = std::function<QCoro::Task<std::optional<QString>>(const RouteMatch& match)>;

    static constexpr int kRedirectLimit = 5;

    Router(std::vector<RouteDefinition> routes, Redirect redirect, QString initialLocation,
           QObject* parent = nullptr);
    ~Router() override;

    // Resolves a location against the routes, with no redirect.
    RouteMatch match(const QString& location, const QVariant& extra = {}) const;

    // The first navigation, to the initial location.
    QCoro::Task<> start();
    QCoro::Task<> go(const QString& location, const QVariant& extra = {});
    // Completes when the pushed page is popped, with the pop's result.
    QCoro::Task<QVariant> push(const QString& location, const QVariant& extra = {}) override;
    // False when only one page is left, which is never popped.
    bool canPop() const { return m_stack.size() > 1; }
    bool pop(const QVariant& result = {}) override;
    // The view took the page at `index` off by itself (its back control, a
    // page closing itself): the entry goes, its push completes with the
    // result, and no `popped` follows. The first page is never removed;
    // false for it and for an index out of range.
    bool removeAt(int index, const QVariant& result = {});

    // Fire-and-forget forms for the view.
    void goTo(const QString& location, const QVariant& extra = {}) override;
    void pushLocation(const QString& location, const QVariant& extra = {}) override;
    // The same push, for a page that fades in over the current one; its
    // page map says "transition": "fade".
    void pushLocationFaded(const QString& location, const QVariant& extra = {}) override;
    void replaceTop(const QString& location, const QVariant& extra = {}) override;

    const std::vector<RouteDefinition>& routes() const { return m_routes; }
    QString location() const;
    int depth() const { return static_cast<int>(m_stack.size()); }
    const RouteMatch* current() const;
    std::vector<RouteMatch> stack() const;
    QVariantMap currentForView() const;
    // Navigations asked for and not applied yet.
    int pendingNavigations() const { return static_cast<int>(m_queue.size()) + (m_inFlight ? 1 : 0); }

signals:
    void stackChanged();
    // What a StackView does: replace everything, push one page, pop one.
    void replaced(const QVariantMap& page);
    void pushed(const QVariantMap& page);
    // The top page only, the pages under it stay.
    void topReplaced(const QVariantMap& page);
    void popped();
    void settled();

private:
    using Completion = detail::NavigationCompletion;
    struct Entry {
        RouteMatch match;
        std::shared_ptr<Completion> popped;
    };
    enum class Kind { go, push, pushFaded, replaceTop };
    struct Request {
        Kind kind;
        QString location;
        QVariant extra;
        std::shared_ptr<Completion> applied;
        std::shared_ptr<Completion> popped;
    };

    std::shared_ptr<Completion> enqueue(Kind kind, const QString& location, const QVariant& extra,
                                        std::shared_ptr<Completion> popped = {});
    QCoro::Task<> processQueue();
    QCoro::Task<RouteMatch> resolve(QString location, QVariant extra);
    static QCoro::Task<> waitFor(std::shared_ptr<Completion> completion);
    void apply(Kind kind, RouteMatch match, std::shared_ptr<Completion> popped);

    std::vector<RouteDefinition> m_routes;
    Redirect m_redirect;
    QString m_initialLocation;
    std::vector<Entry> m_stack;
    std::deque<Request> m_queue;
    std::optional<Request> m_inFlight;
    bool m_processing = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace orvane
