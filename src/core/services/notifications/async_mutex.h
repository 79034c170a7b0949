#pragma once

#include <coroutine>
#include <deque>

namespace orvane {

// Serialises coroutines on the one UI thread: lock() suspends until the
// holders that came before have called unlock(), in arrival order.
class AsyncMutex {
public:
    struct LockAwaiter {
        AsyncMutex* mutex;
        bool await_ready() const noexcept
        {
            if (!mutex->m_locked) {
                mutex->m_locked = true;
                return true;
            }
            return false;
        }
        void await_suspend(std::coroutine_handle<> h) { mutex->m_waiters.push_back(h); }
        void await_resume() const noexcept { }
    };

    LockAwaiter lock() { return LockAwaiter{this}; }

    // Hands the lock straight to the next waiter, so no newcomer can slip in.
    void unlock()
    {
        if (m_waiters.empty()) {
            m_locked = false;
            return;
        }
        auto next = m_waiters.front();
        m_waiters.pop_front();
        next.resume();
    }

    bool isLocked() const { return m_locked; }

private:
    bool m_locked = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};

// Unlocks when the scope ends, also on an exception.
class AsyncMutexGuard {
public:
    explicit AsyncMutexGuard(AsyncMutex& mutex) : m_mutex(&mutex) { }
    AsyncMutexGuard(const AsyncMutexGuard&) = delete;
    AsyncMutexGuard& operator=(const AsyncMutexGuard&) = delete;
    ~AsyncMutexGuard() { m_mutex->unlock(); }

private:
    AsyncMutex* m_mutex;
};

} // namespace orvane
