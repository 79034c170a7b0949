#pragma once

#include "lodex/box/box_event.h"
#include "lodex/util/stream.h"

#include <QObject>

#include <optional>

namespace lodex {

// The event stream of one box. Events are queued when emitted and delivered
// from the event loop, in order, to the listeners present at emission.
class ChangeNotifier {
public:
    explicit ChangeNotifier(QObject* context);
    ~ChangeNotifier();
    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;

    void notify(BoxEvent event);
    Stream<BoxEvent> watch(const std::optional<Key>& key = std::nullopt) const;
    // Ends the stream after the events already queued.
    void close();

private:
    struct Pending {
        BoxEvent event;
        std::uint64_t listenersBefore;
    };
    struct State {
        StreamController<BoxEvent> controller;
        std::vector<Pending> pending;
        bool flushScheduled = false;
        bool closeRequested = false;
    };
    void scheduleFlush();
    static void flush(const std::shared_ptr<State>& state);

    QObject* m_context;
    std::shared_ptr<State> m_state;
};

} // namespace lodex
