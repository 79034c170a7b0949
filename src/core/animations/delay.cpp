/*
 * Lets a coroutine wait on a UiTimer by resuming it from the timer's callback.
 */
#include "core/animations/delay.h"

#include <coroutine>

namespace orvane {
namespace {

struct TimerAwaiter {
    UiTimer& timer;
    int ms;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { timer.start(ms, [handle] { handle.resume(); }); }
    void await_resume() const noexcept { }
};

} // namespace

QCoro::Task<> delay(TimerFactory& timers, int ms)
{
    // Held in the coroutine's frame, so the timer lives through the suspension.
    auto timer = timers.create();
    co_await TimerAwaiter { *timer, ms };
}

} // namespace orvane
