/*
 * Exercises the event-to-state holder through a small subclass whose constructor registers a
 * handler for four of the five event types. A test passes an event to add(), the matching handler
 * computes a new state and emitState() publishes it to stream listeners and through the
 * stateChanged signal. Gates let a test hold a handler at its await while other events go through.
 * The tests cover order, skipped equal states, behaviour after close() and recovery from a failing
 * event.
 */
#include "core/bloc/bloc.h"
#include "gate.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <stdexcept>

namespace orvane {
namespace {

using test::Gate;

struct CounterState {
    int value = 0;
    QString label;
    friend bool operator==(const CounterState&, const CounterState&) = default;
};

struct Increment {
    int by = 1;
};
// The gate is borrowed, so it must stay alive until the waiting handler has resumed.
struct LabelAfter {
    Gate* gate;
    QString label;
};
struct Fail { };
struct Follow {
    lodex::Stream<int> values;
};
struct Unhandled { };

class CounterBloc : public Bloc<CounterState> {
public:
    CounterBloc() : Bloc<CounterState>(CounterState{})
    {
        // There is no await here, so the handler is finished by the time add() returns.
        on<Increment>([this](Increment e) -> QCoro::Task<> {
            emitState({state().value + e.by, state().label});
            co_return;
        });
        // Reads the state after its await, as real handlers must.
        on<LabelAfter>([this](LabelAfter e) -> QCoro::Task<> {
            co_await *e.gate;
            emitState({state().value, e.label});
        });
        on<Fail>([](Fail) -> QCoro::Task<> {
            throw std::runtime_error("boom");
            // This statement is never reached, but its co_return makes the lambda a coroutine, so
            // the exception ends up in the task instead of leaving the call directly.
            co_return;
        });
        on<Follow>([this](Follow e) -> QCoro::Task<> {
            // The subscription outlives this handler, which returns at once. keep() hands it to
            // the holder, and close() cancels it.
            keep(e.values.listen([this](int v) { emitState({v, state().label}); }));
            co_return;
        });
    }

    // Shows that onClose() runs once even when close() is called twice.
    int closeHooks = 0;

protected:
    void onClose() override { ++closeHooks; }
};


TEST(ServicesBloc, HandlerRunsInsideAddAndEmitsInOrder)
{
    CounterBloc bloc;
    std::vector<CounterState> seen;
    auto sub = bloc.stream().listen([&](const CounterState& s) { seen.push_back(s); });
    QSignalSpy changed(&bloc, &StateHolder::stateChanged);

    bloc.add(Increment{2});
    EXPECT_EQ(bloc.state().value, 2); // no event-loop turn needed
    bloc.add(Increment{3});

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].value, 2);
    // The second event builds on the first: 0 + 2 = 2, then 2 + 3 = 5.
    EXPECT_EQ(seen[1].value, 5);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(bloc.runningHandlers(), 0);
}

TEST(ServicesBloc, WaitingHandlersInterleaveWithLaterEvents)
{
    CounterBloc bloc;
    Gate first;
    Gate second;
    std::vector<CounterState> seen;
    auto sub = bloc.stream().listen([&](const CounterState& s) { seen.push_back(s); });

    bloc.add(LabelAfter{&first, "first"});
    bloc.add(LabelAfter{&second, "second"});
    EXPECT_EQ(bloc.runningHandlers(), 2);
    bloc.add(Increment{1}); // not held up by the two waiting handlers
    EXPECT_EQ(bloc.state(), (CounterState{1, ""}));

    // The gates open in the reverse order of the events, so handlers finish in the order their
    // waits end. Each resumes inside open(), which is why the state can be checked on the next
    // line.
    second.open();
    EXPECT_EQ(bloc.state(), (CounterState{1, "second"}));
    EXPECT_EQ(bloc.runningHandlers(), 1);
    first.open();
    EXPECT_EQ(bloc.state(), (CounterState{1, "first"}));
    EXPECT_EQ(bloc.runningHandlers(), 0);

    // Value 1 survives both label changes because the handlers read it after waiting, not when
    // their events were added at value 0.
    const std::vector<CounterState> expected{{1, ""}, {1, "second"}, {1, "first"}};
    EXPECT_EQ(seen, expected);
}

TEST(ServicesBloc, StateEqualToCurrentIsNotEmitted)
{
    CounterBloc bloc;
    Gate gate;
    int emissions = 0;
    auto sub = bloc.stream().listen([&](const CounterState&) { ++emissions; });
    QSignalSpy changed(&bloc, &StateHolder::stateChanged);

    bloc.add(Increment{0}); // equal to the initial state
    EXPECT_EQ(emissions, 0);
    bloc.add(Increment{1});
    bloc.add(LabelAfter{&gate, ""}); // same label: equal again
    gate.open();
    // Three events ran their handlers, but only the step from 0 to 1 changed the state.
    EXPECT_EQ(emissions, 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST(ServicesBloc, CloseCancelsSubscriptionsAndSilencesTheHolder)
{
    CounterBloc bloc;
    lodex::StreamController<int> source;
    Gate gate;
    bool done = false;
    std::vector<CounterState> seen;
    auto sub = bloc.stream().listen([&](const CounterState& s) { seen.push_back(s); },
                                    [&] { done = true; });
    QSignalSpy closed(&bloc, &StateHolder::closedChanged);

    bloc.add(Follow{source.stream()});
    source.add(7);
    EXPECT_EQ(bloc.state().value, 7);
    // Leaves one handler suspended across close(), to be resumed further down.
    bloc.add(LabelAfter{&gate, "late"});

    bloc.close();
    EXPECT_TRUE(bloc.isClosed());
    EXPECT_TRUE(done);
    EXPECT_FALSE(source.hasListeners());
    EXPECT_EQ(bloc.closeHooks, 1);

    source.add(8);      // nobody listens any more
    gate.open();        // the waiting handler finishes but cannot emit
    bloc.add(Increment{1}); // dropped
    EXPECT_EQ(bloc.state(), (CounterState{7, ""}));
    // Only the 7 that arrived before close() reached the listener.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(bloc.runningHandlers(), 0);

    bloc.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(bloc.closeHooks, 1);

    bloc.add(Follow{source.stream()}); // no handler starts, nothing is kept
    EXPECT_FALSE(source.hasListeners());
}

TEST(ServicesBloc, FailingOrUnknownEventLeavesTheHolderWorking)
{
    CounterBloc bloc;
    bloc.add(Fail{});
    // No handler is registered for this type, and add() tolerates that.
    bloc.add(Unhandled{});
    EXPECT_EQ(bloc.runningHandlers(), 0);
    bloc.add(Increment{4});
    EXPECT_EQ(bloc.state().value, 4);
}

} // namespace
} // namespace orvane
