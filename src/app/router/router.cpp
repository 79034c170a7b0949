/*
 * Keeps the stack of pages and applies navigations one at a time. A navigation becomes a queued
 * request; processQueue takes the oldest, waits for resolve to match it and follow redirects, and
 * lets apply change the stack and signal the view. A request carries two completions: `applied`
 * ends once it has been dealt with, `popped` once its page is gone. Coroutines copy the shared
 * m_alive flag to learn, after a wait, whether the router still exists.
 */
#include "app/router/router.h"

#include <QUrl>
#include <QUrlQuery>

#include <qcoro/qcorosignal.h>

namespace orvane {

namespace {

struct SplitLocation {
    QString path;
    QString query;
};

SplitLocation splitLocation(const QString& location)
{
    QString rest = location;
    // The fragment is cut first, so a question mark inside it starts no query: "/a?x=1#b?c" gives
    // the path "/a" and the query "x=1".
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        rest.truncate(hash);
    }
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    if (question < 0) {
        return {rest, {}};
    }
    return {rest.left(question), rest.mid(question + 1)};
}

QString normalisedPath(const QStringList& segments)
{
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

} // namespace

Router::Router(std::vector<RouteDefinition> routes, Redirect redirect, QString initialLocation,
               QObject* parent)
    : Navigator(parent)
    , m_routes(std::move(routes))
    , m_redirect(std::move(redirect))
    , m_initialLocation(std::move(initialLocation))
{
}

Router::~Router()
{
    // Whoever still waits for a navigation or a pop is released with no
    // result and must not touch the router again.
    *m_alive = false;
    // The request being resolved has already left the queue, so it is put back for the loop below
    // to release its waiters too.
    if (m_inFlight) {
        m_queue.push_front(std::move(*m_inFlight));
        m_inFlight.reset();
    }
    for (auto& request : m_queue) {
        request.applied->finish();
        request.popped->finish();
    }
    for (auto& entry : m_stack) {
        entry.popped->finish();
    }
}

RouteMatch Router::match(const QString& location, const QVariant& extra) const
{
    const SplitLocation split = splitLocation(location);
    // Empty parts are dropped, so "/tags//7/" and "/tags/7" resolve to the same location, and "/"
    // has no segments.
    const QStringList segments = split.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    RouteMatch result;
    result.location = normalisedPath(segments);
    result.extra = extra;
    const QUrlQuery query(split.query);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        // A key given twice keeps the value inserted last.
        result.queryParameters.insert(key, value);
    }

    for (const RouteDefinition& route : m_routes) {
        const QStringList pattern = route.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (pattern.size() != segments.size()) {
            continue;
        }
        QVariantMap parameters;
        bool matches = true;
        for (qsizetype i = 0; i < pattern.size() && matches; ++i) {
            if (pattern[i].startsWith(QLatin1Char(':'))) {
                // Decoding comes after the split, so an encoded slash stays inside its parameter:
                // the segment "a%2Fb" gives "a/b".
                parameters.insert(pattern[i].mid(1),
                                  QUrl::fromPercentEncoding(segments[i].toUtf8()));
            } else {
                matches = pattern[i] == segments[i];
            }
        }
        if (!matches) {
            continue;
        }
        // The first route whose pattern fits decides; later ones are not tried after a refusal.
        // The name is left empty, which makes this an error match.
        if (route.acceptsExtra && !route.acceptsExtra(extra)) {
            result.error = QStringLiteral("The route \"%1\" cannot show the given extra value")
                               .arg(route.name);
            return result;
        }
        result.name = route.name;
        result.path = route.path;
        result.pathParameters = parameters;
        return result;
    }
    result.error = QStringLiteral("No route for the location \"%1\"").arg(location);
    return result;
}

QCoro::Task<> Router::start()
{
    return go(m_initialLocation);
}

QCoro::Task<> Router::go(const QString& location, const QVariant& extra)
{
    auto applied = enqueue(Kind::go, location, extra);
    co_await waitFor(applied);
}

QCoro::Task<QVariant> Router::push(const QString& location, const QVariant& extra)
{
    // Copied into the coroutine's frame, because after the wait the router and its members may be
    // gone.
    auto alive = m_alive;
    auto popped = std::make_shared<Completion>();
    auto applied = enqueue(Kind::push, location, extra, popped);
    co_await waitFor(applied);
    if (!*alive) {
        co_return QVariant();
    }
    // A push dropped as a duplicate has both completions finished already, so it returns here at
    // once with an empty result.
    co_await waitFor(popped);
    co_return popped->result;
}

void Router::goTo(const QString& location, const QVariant& extra)
{
    enqueue(Kind::go, location, extra);
}

void Router::pushLocation(const QString& location, const QVariant& extra)
{
    enqueue(Kind::push, location, extra);
}

void Router::pushLocationFaded(const QString& location, const QVariant& extra)
{
    enqueue(Kind::pushFaded, location, extra);
}

void Router::replaceTop(const QString& location, const QVariant& extra)
{
    enqueue(Kind::replaceTop, location, extra);
}

std::shared_ptr<Router::Completion> Router::enqueue(Kind kind, const QString& location,
                                                    const QVariant& extra,
                                                    std::shared_ptr<Completion> popped)
{
    auto applied = std::make_shared<Completion>();
    if (!popped) {
        popped = std::make_shared<Completion>();
    }
    // The location on top once every navigation asked for is applied
    // (before their redirects).
    const QString top = !m_queue.empty() ? m_queue.back().location
                        : m_inFlight     ? m_inFlight->location
                                         : this->location();
    // `go` is exempt, since it clears the stack and cannot put a page on top of its copy.
    if (kind != Kind::go && location == top) {
        // A second tap before the first one's page covered what was tapped:
        // the page would only stand on a copy of itself.
        applied->finish();
        popped->finish();
        return applied;
    }
    m_queue.push_back({kind, location, extra, applied, std::move(popped)});
    // A running processQueue picks the new request up in its loop. A second one beside it could
    // apply navigations out of order.
    if (!m_processing) {
        processQueue();
    }
    return applied;
}

QCoro::Task<> Router::processQueue()
{
    auto alive = m_alive;
    m_processing = true;
    while (!m_queue.empty()) {
        // Held in a member while it resolves, so that enqueue can compare against its location and
        // the destructor can release its waiters.
        m_inFlight = std::move(m_queue.front());
        m_queue.pop_front();
        RouteMatch resolved = co_await resolve(m_inFlight->location, m_inFlight->extra);
        if (!*alive) {
            co_return; // the destructor released the waiters
        }
        // Taken out before apply, whose signals may ask for further navigations. Those are only
        // queued, as m_processing is still true.
        Request request = std::move(*m_inFlight);
        m_inFlight.reset();
        apply(request.kind, std::move(resolved), request.popped);
        request.applied->finish();
        emit settled();
        // A slot may have deleted the router, and then not even m_processing may be written.
        if (!*alive) {
            co_return;
        }
    }
    m_processing = false;
}

QCoro::Task<RouteMatch> Router::resolve(QString location, QVariant extra)
{
    auto alive = m_alive;
    RouteMatch current = match(location, extra);
    if (!m_redirect) {
        co_return current;
    }
    for (int hops = 0;; ++hops) {
        std::optional<QString> target;
        try {
            target = co_await m_redirect(current);
        } catch (const std::exception& error) {
            RouteMatch failed = current;
            // The route was found, but without a name the match counts as an error and the view
            // shows the error page.
            failed.name.clear();
            failed.error = QStringLiteral("Redirect failed: %1").arg(QString::fromUtf8(error.what()));
            co_return failed;
        }
        // A redirect to the location already reached means to stay; followed, it would repeat
        // until the limit.
        if (!*alive || !target || *target == current.location) {
            co_return current;
        }
        // `hops` counts the redirects already followed. With a limit of 2, two would be followed
        // and a third would end as an error match.
        if (hops == kRedirectLimit) {
            RouteMatch looped = match(*target, extra);
            looped.name.clear();
            looped.error = QStringLiteral("Too many redirects, the last to \"%1\"").arg(*target);
            co_return looped;
        }
        // The extra value goes along to the new location, and that route checks it afresh.
        current = match(*target, extra);
    }
}

QCoro::Task<> Router::waitFor(std::shared_ptr<Completion> completion)
{
    // The signal may have come before anyone waited, and waiting for it then could last forever.
    // The shared pointer in this frame keeps the completion alive meanwhile.
    if (!completion->done) {
        co_await qCoro(completion.get(), &Completion::finished);
    }
}

void Router::apply(Kind kind, RouteMatch match, std::shared_ptr<Completion> popped)
{
    Entry entry{std::move(match), std::move(popped)};
    // Made before the entry is moved into the stack, since its match is no longer usable
    // afterwards.
    const QVariantMap page = entry.match.toVariantMap();
    if (kind == Kind::go) {
        // Pages taken off the stack complete their pushes with no result.
        auto removed = std::move(m_stack);
        m_stack.clear();
        m_stack.push_back(std::move(entry));
        // Finished only after the new page is in place, so code resumed by this finds the new
        // location.
        for (auto& old : removed) {
            old.popped->finish();
        }
        emit replaced(page);
    } else if (kind == Kind::replaceTop && !m_stack.empty()) {
        // Whoever pushed the page waits on for the one in its place.
        Entry old = std::move(m_stack.back());
        entry.popped->finish();
        entry.popped = std::move(old.popped);
        m_stack.back() = std::move(entry);
        emit topReplaced(page);
    } else {
        // A replaceTop on an empty stack also lands here and acts as a plain push.
        m_stack.push_back(std::move(entry));
        QVariantMap shown = page;
        if (kind == Kind::pushFaded) {
            // Only the signal carries the transition; the stack entry does not, so currentForView
            // leaves it out.
            shown.insert(QStringLiteral("transition"), QStringLiteral("fade"));
        }
        emit pushed(shown);
    }
    emit stackChanged();
}

bool Router::pop(const QVariant& result)
{
    if (!canPop()) {
        return false;
    }
    Entry top = std::move(m_stack.back());
    m_stack.pop_back();
    emit popped();
    emit stackChanged();
    // Comes after the signals, so a caller resumed from push() finds the stack and its listeners
    // already up to date.
    top.popped->finish(result);
    emit settled();
    return true;
}

bool Router::removeAt(int index, const QVariant& result)
{
    // Index 0 is refused, so the bottom page cannot be removed this way. With three pages, 1 and 2
    // are allowed.
    if (index < 1 || index >= depth()) {
        return false;
    }
    Entry removed = std::move(m_stack[static_cast<std::size_t>(index)]);
    m_stack.erase(m_stack.begin() + index);
    // `popped` is not emitted here, even for the top page; listeners learn of the removal from
    // this signal.
    emit stackChanged();
    removed.popped->finish(result);
    emit settled();
    return true;
}

QString Router::location() const
{
    return m_stack.empty() ? QString() : m_stack.back().match.location;
}

const RouteMatch* Router::current() const
{
    // The pointer leads into the stack and is good only until the stack next changes.
    return m_stack.empty() ? nullptr : &m_stack.back().match;
}

std::vector<RouteMatch> Router::stack() const
{
    std::vector<RouteMatch> matches;
    matches.reserve(m_stack.size());
    for (const auto& entry : m_stack) {
        matches.push_back(entry.match);
    }
    return matches;
}

QVariantMap Router::currentForView() const
{
    return m_stack.empty() ? QVariantMap() : m_stack.back().match.toVariantMap();
}

} // namespace orvane
