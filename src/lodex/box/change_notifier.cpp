/*
 * Queues the events of a box and delivers them later from the event loop. notify stores each event
 * with the next listener ids and posts a flush unless one is waiting; flush sends the single
 * events first, then the batches. The queue, streams and flags live in a State that the posted
 * call shares, so queued events can still go out after the notifier is destroyed. Closing while a
 * flush is posted only sets closeRequested, and that flush ends the streams.
 */
#include "lodex/box/change_notifier.h"

#include <QMetaObject>

namespace lodex {

ChangeNotifier::ChangeNotifier(QObject* context) : m_context(context), m_state(std::make_shared<State>()) { }

ChangeNotifier::~ChangeNotifier()
{
    if (!m_state->flushScheduled) {
        closeStreams(*m_state);
    } else {
        m_state->closeRequested = true;
    }
}

void ChangeNotifier::notify(BoxEvent event)
{
    if (m_state->closeRequested || m_state->controller.isClosed()) {
        return;
    }
    // The ids are read now, not at delivery, so a listener that joins in between does not get this
    // event.
    m_state->pending.push_back(
        {std::move(event), m_state->controller.nextListenerId(), m_state->batches.nextListenerId()});
    scheduleFlush();
}

void ChangeNotifier::scheduleFlush()
{
    if (m_state->flushScheduled) {
        return;
    }
    m_state->flushScheduled = true;
    QMetaObject::invokeMethod(m_context, [state = m_state] { flush(state); }, Qt::QueuedConnection);
}

void ChangeNotifier::flush(const std::shared_ptr<State>& state)
{
    // The flag is cleared and the queue taken before delivery, so a listener that causes a new
    // event posts another flush and does not grow the list being walked.
    state->flushScheduled = false;
    auto pending = std::move(state->pending);
    state->pending.clear();
    for (const auto& p : pending) {
        state->controller.add(p.event, p.listenersBefore);
    }
    deliverBatches(*state, pending);
    if (state->closeRequested) {
        closeStreams(*state);
    }
}

void ChangeNotifier::deliverBatches(State& state, const std::vector<Pending>& pending)
{
    if (!state.batches.hasListeners() || pending.empty()) {
        return;
    }
    std::vector<BoxEvent> events;
    events.reserve(pending.size());
    for (const auto& p : pending) {
        events.push_back(p.event);
    }
    // Each listener gets the events emitted while it listened: those present
    // at the first event get all of them, later ones the tail from their
    // first event on.
    std::uint64_t from = 0;
    std::size_t begin = 0;
    while (begin < pending.size()) {
        const std::uint64_t before = pending[begin].batchListenersBefore;
        if (before > from) {
            // With batchListenersBefore of 2, 2 and 5, ids below 2 get all three events and ids 2
            // to 4 only the third.
            state.batches.add(BoxEventBatch(events).subspan(begin), from, before);
            from = before;
        }
        while (begin < pending.size() && pending[begin].batchListenersBefore == before) {
            ++begin;
        }
    }
}

void ChangeNotifier::closeStreams(State& state)
{
    state.controller.close();
    state.batches.close();
}

Stream<BoxEvent> ChangeNotifier::watch(const std::optional<Key>& key) const
{
    auto stream = m_state->controller.stream();
    if (key) {
        return stream.where([k = *key](const BoxEvent& e) { return e.key == k; });
    }
    return stream;
}

Stream<BoxEventBatch> ChangeNotifier::watchBatches() const
{
    return m_state->batches.stream();
}

void ChangeNotifier::close()
{
    if (m_state->flushScheduled) {
        m_state->closeRequested = true;
    } else {
        closeStreams(*m_state);
    }
}

} // namespace lodex
