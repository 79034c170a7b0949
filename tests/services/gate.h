#pragma once

#include <coroutine>
#include <utility>
#include <vector>

namespace orvane::test {

// A latch a coroutine can co_await; the test opens it to resume every waiter,
// so the order in which suspended handlers go on is under the test's control.
class Gate {
public:
    Gate() = default;
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    struct Awaiter {
        Gate* gate;
        bool await_ready() const noexcept { return gate->m_open; }
        void await_suspend(std::coroutine_handle<> h) { gate->m_waiters.push_back(h); }
        void await_resume() const noexcept { }
    };
    Awaiter operator co_await() { return Awaiter{this}; }

    void open()
    {
        m_open = true;
        auto waiters = std::exchange(m_waiters, {});
        for (auto h : waiters) {
            h.resume();
        }
    }
    int waiting() const { return static_cast<int>(m_waiters.size()); }

private:
    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace orvane::test
