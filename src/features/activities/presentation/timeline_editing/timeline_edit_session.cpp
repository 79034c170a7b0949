/*
 * Resolves what a timeline editor works with (clock, ids, holder, question, detail overlay) and
 * runs its two asynchronous flows. Collaborators set beforehand win, because install only fills
 * empty slots. A time change goes through apply, which sends it at once or waits for the
 * recurring-edit answer, and then through send, where the planner turns it into commands for the
 * holder. Both waiting flows hold the owner weakly and check it again after the wait.
 */
#include "features/activities/presentation/timeline_editing/timeline_edit_session.h"

#include "core/utils/id_generator.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/presentation/detail/activity_detail_overlay.h"
#include "features/activities/presentation/timeline_editing/timeline_time_question.h"

#include <QQmlEngine>

#include <algorithm>

namespace orvane {

namespace {

QCoro::Task<> openOn(QPointer<PageContext> context, ActivityDetailArgs args)
{
    if (!context) {
        co_return;
    }
    auto shown = showActivityDetailOverlay(*context, std::move(args));
    co_await std::move(shown);
}

} // namespace

TimelineEditSession::TimelineEditSession()
    : m_ids([] { return IdGenerator::newUuid(); })
{
}

void TimelineEditSession::install(QQmlEngine* engine)
{
    const QPointer<PageContext> context = PageContext::installedOn(engine);
    m_context = context;
    // Only a pointer is kept, so the clock must outlive its use here.
    if (m_clock == nullptr && context) {
        m_clock = &context->clock();
    }
    if (!m_ask) {
        // The question's host is fixed now: a later setOverlayHost changes overlayHost() but not
        // where this question is asked. The weak pointer keeps the callback from holding a
        // dangling host.
        const QPointer<OverlayHost> host = context ? context->overlayHost() : nullptr;
        m_ask = [host] { return TimelineTimeQuestion::ask(host); };
    }
    if (!m_openDetail) {
        m_openDetail = [context](ActivityDetailArgs args) { return openOn(context, std::move(args)); };
    }
}

void TimelineEditSession::setOverlayHost(OverlayHost* host)
{
    m_overlayHost = host;
}

OverlayHost* TimelineEditSession::overlayHost() const
{
    // The weak pointer turns null when the set host is destroyed, and the context's host then
    // takes over.
    if (m_overlayHost) {
        return m_overlayHost;
    }
    return m_context ? m_context->overlayHost() : nullptr;
}

const Clock& TimelineEditSession::clock() const
{
    return m_clock != nullptr ? *m_clock : SystemClock::instance();
}

ActivitiesHolderPort TimelineEditSession::holder() const
{
    if (m_holder) {
        return *m_holder;
    }
    if (auto* bloc = qobject_cast<ActivitiesBloc*>(m_activitiesBloc.data())) {
        return ActivitiesHolderPort::of(*bloc);
    }
    // With no port set and no bloc of the right type, commands are dropped and the snapshot is
    // empty, so callers need no check of their own.
    return {[](const ActivitiesCommand&) { }, [] { return ActivitiesSnapshot{}; }};
}

std::optional<Activity> TimelineEditSession::stored(const QString& id, const QList<Activity>& shown) const
{
    const auto byId = [&id](const Activity& a) { return a.id == id; };
    const ActivitiesSnapshot held = holder().snapshot();
    if (const auto found = std::find_if(held.activities.cbegin(), held.activities.cend(), byId);
        found != held.activities.cend()) {
        return *found;
    }
    if (const auto found = std::find_if(shown.cbegin(), shown.cend(), byId); found != shown.cend()) {
        return *found;
    }
    return std::nullopt;
}

// A one-off change is sent, and `sent` told, before this returns. For a series it returns while
// the question is still open, and the discarded task runs on by itself.
void TimelineEditSession::apply(QObject* owner, const TimelineTimeChange& change, const Activity& stored, Sent sent)
{
    if (!TimelineTimeChangePlanner::asksChoice(stored)) {
        send(change, std::nullopt);
        if (sent) {
            sent(std::nullopt);
        }
        return;
    }
    askAndApply(QPointer<QObject>(owner), this, change, std::move(sent));
}

// Parameters are taken by value because the caller's references may be gone once the coroutine
// suspends. `session` is a raw pointer, usable after the wait only while `owner` lives.
QCoro::Task<> TimelineEditSession::askAndApply(QPointer<QObject> owner, TimelineEditSession* session,
                                               TimelineTimeChange change, Sent sent)
{
    if (!owner || !session->m_ask) {
        co_return;
    }
    // The copy keeps the callable and its captures alive during the wait, even if setQuestion
    // replaces the member.
    const AskChoice ask = session->m_ask;
    auto asking = ask();
    const auto choice = co_await std::move(asking);
    // The session lives in its owner.
    if (!owner || !choice) {
        co_return;
    }
    session->send(change, choice);
    if (sent) {
        sent(choice);
    }
}

void TimelineEditSession::send(const TimelineTimeChange& change, std::optional<RecurringTimeEditChoice> choice) const
{
    // The snapshot is read here, after any answer, so the plan builds on what the holder has now
    // and not on what it had at the drop.
    const ActivitiesHolderPort port = holder();
    const TimelineTimeChangePlanner planner(clock(), [this] { return m_ids(); });
    port.sendAll(planner.plan(change, choice, port.snapshot()));
}

void TimelineEditSession::openDetail(QObject* owner, ActivityDetailArgs args, std::function<void()> closed)
{
    openAndReport(QPointer<QObject>(owner), m_openDetail, std::move(args), std::move(closed));
}

QCoro::Task<> TimelineEditSession::openAndReport(QPointer<QObject> owner, OpenDetail open, ActivityDetailArgs args,
                                                 std::function<void()> closed)
{
    if (!owner || !open) {
        co_return;
    }
    auto opened = open(std::move(args));
    co_await std::move(opened);
    // The callback may capture the owner, so it must not run once the owner is gone.
    if (owner && closed) {
        closed();
    }
}

} // namespace orvane
