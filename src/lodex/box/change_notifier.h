#pragma once

#include "lodex/box/box_event.h"
#include "lodex/util/stream.h"

#include <QObject>

#include <optional>

namespace lodex {

// The event stream of one box. Events are queued when emitted and delivered
// from the event loop, in order, to the listeners present at emission. A
// batch listener gets the same events in one call per delivery, so work that
// depends on the whole box is done once per batch instead of once per event.
class ChangeNotifier {
public:
    explicit ChangeNotifier(QObject* context);
    ~ChangeNotifier();
    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;

    void notify(BoxEvent event);
    Stream<BoxEvent> watch(const std::optional<Key>& key = std::nullopt) const;
    Stream<BoxEventBatch> watchBatches() const;
    // Ends the stream after the events already queued.
    void close();

private:
    struct Pending {
        BoxEvent event;
        std::uint64_t listenersBefore;
        std::uint64_t batchListenersBefore;
    };
    struct State {
        StreamController<BoxEvent> controller;
        StreamController<BoxEventBatch> batches;
        std::vector<Pending> pending;
        bool flushScheduled = false;
        bool closeRequested = false;
    };
    void scheduleFlush();
    static void flush(const std::shared_ptr<State>& state);
    static void deliverBatches(State& state, const std::vector<Pending>& pending);
    static void closeStreams(State& state);

    QObject* m_context;
    std::shared_ptr<State> m_state;
};

} // namespace lodex
