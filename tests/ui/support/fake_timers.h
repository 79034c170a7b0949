/*
 * Runs timers on simulated time. Timer objects enter themselves in m_timers and leave it when
 * destroyed, start() turns a delay into a deadline on the clock, and advance() walks the clock
 * from one deadline to the next. The clock must outlive the factory, and the factory its timers,
 * since both are held by reference.
 */
#pragma once

#include "core/animations/ui_timer.h"
#include "support/fake_clock.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace orvane::test {

// Timers that fire only when the test moves the shared fake clock with
// advance(); due timers fire in order of their deadline.
class FakeTimerFactory final : public TimerFactory {
public:
    explicit FakeTimerFactory(FakeClock& clock) : m_clock(clock) { }

    std::unique_ptr<UiTimer> create() override { return std::make_unique<Timer>(*this); }

    // With timers due at 10 and 30, advance(25) from 0 fires the first at 10 and ends at 25. If
    // that callback starts a 10 ms timer, it fires at 20 within the same call.
    void advance(qint64 ms)
    {
        const qint64 target = m_clock.steadyMs() + ms;
        while (true) {
            Timer* next = nullptr;
            for (Timer* t : m_timers) {
                // The strict comparison lets the timer created first win a tie.
                if (t->active && t->deadline <= target && (next == nullptr || t->deadline < next->deadline)) {
                    next = t;
                }
            }
            if (next == nullptr) {
                break;
            }
            m_clock.advanceMs(next->deadline - m_clock.steadyMs());
            // Disarmed and emptied before the call, so a callback may start the same timer again
            // or destroy it.
            next->active = false;
            auto fire = std::move(next->onFire);
            fire();
        }
        m_clock.advanceMs(target - m_clock.steadyMs());
    }

    int activeCount() const
    {
        return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(), [](Timer* t) { return t->active; }));
    }

private:
    struct Timer final : UiTimer {
        explicit Timer(FakeTimerFactory& f) : factory(f) { factory.m_timers.push_back(this); }
        ~Timer() override { std::erase(factory.m_timers, this); }
        void start(int ms, std::function<void()> fire) override
        {
            deadline = factory.m_clock.steadyMs() + ms;
            onFire = std::move(fire);
            active = true;
        }
        void stop() override
        {
            active = false;
            onFire = nullptr;
        }
        bool isActive() const override { return active; }

        FakeTimerFactory& factory;
        qint64 deadline = 0;
        bool active = false;
        std::function<void()> onFire;
    };

    FakeClock& m_clock;
    std::vector<Timer*> m_timers;
};

} // namespace orvane::test
