#pragma once

#include "core/bloc/state_holder.h"
#include "lodex/util/stream.h"

#include <utility>

namespace orvane {

// A state holder without events: its owner changes it by calling operations
// that emit. A state equal to the current one is not emitted, and nothing is
// emitted once the holder is closed.
template <typename State>
class Cubit : public StateHolder {
public:
    using StateType = State;

    const State& state() const { return m_state; }

    // Every emitted state, after it became current. The current state is
    // not replayed to a new listener.
    lodex::Stream<State> stream() const { return m_controller.stream(); }

protected:
    explicit Cubit(State initial, QObject* parent = nullptr)
        : StateHolder(parent), m_state(std::move(initial))
    {
    }

    void emitState(State next)
    {
        if (isClosed() || next == m_state) {
            return;
        }
        m_state = std::move(next);
        // A listener may emit again while we deliver: hand out a copy so
        // each listener sees the state it was called for.
        const State delivered = m_state;
        m_controller.add(delivered);
        notifyStateChanged();
    }

    void closeStateStream() override { m_controller.close(); }

private:
    State m_state;
    lodex::StreamController<State> m_controller;
};

} // namespace orvane
