#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <cstdint>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace lodex {

// Runs tasks one at a time, in the order they were posted, on a background
// thread of its own, below the priority of the process's other threads.
class SerialQueue {
public:
    SerialQueue();
    ~SerialQueue(); // waits for posted tasks to finish
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void post(std::function<void()> task);
    void waitIdle();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_tasks;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

// Decides, on the UI thread, whether a write may run on the caller's thread.
// An inline write that took longer than `slowNs` (a disk that makes even an
// append into the file cache wait) sends the next kBackoffWrites writes to
// the I/O thread, so the caller waits on a slow disk once, not on every
// write.
struct InlinePolicy {
    static constexpr int kBackoffWrites = 100;
    std::function<std::int64_t()> clockNs; // monotonic nanoseconds
    std::int64_t slowNs = 2'000'000;
    int backoffWrites = 0;
};

// Awaitable that runs fn on the queue and resumes the awaiting coroutine on
// the thread of `context` (the UI thread) through its event loop. Every call
// counts itself in `inFlight` (touched on the UI thread only) from the moment
// it is posted until its coroutine has resumed. A call made with an inline
// policy runs fn on the caller's thread instead, without suspending, when no call
// is in flight: the queue is then idle and every earlier completion has been
// delivered, so the order of tasks and of their completions stays that of
// the requests.
template <typename R>
class IoCall {
public:
    IoCall(SerialQueue& queue, QObject* context, std::size_t& inFlight, std::function<R()> fn,
           InlinePolicy* inlinePolicy = nullptr)
        : m_queue(queue),
          m_context(context),
          m_inFlight(inFlight),
          m_fn(std::move(fn)),
          m_state(std::make_shared<State>()),
          m_inlinePolicy(inlinePolicy)
    {
    }

    bool await_ready()
    {
        if (!m_inlinePolicy) {
            return false;
        }
        if (m_inlinePolicy->backoffWrites > 0) {
            --m_inlinePolicy->backoffWrites;
            return false;
        }
        if (m_inFlight != 0) {
            return false;
        }
        const auto started = m_inlinePolicy->clockNs();
        try {
            m_state->result.emplace(m_fn());
        } catch (...) {
            m_state->error = std::current_exception();
        }
        if (m_inlinePolicy->clockNs() - started > m_inlinePolicy->slowNs) {
            m_inlinePolicy->backoffWrites = InlinePolicy::kBackoffWrites;
        }
        return true;
    }

    void await_suspend(std::coroutine_handle<> handle)
    {
        ++m_inFlight;
        m_posted = true;
        m_queue.post([state = m_state, fn = std::move(m_fn), context = m_context, handle]() mutable {
            try {
                state->result.emplace(fn());
            } catch (...) {
                state->error = std::current_exception();
            }
            QMetaObject::invokeMethod(context, [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    }

    R await_resume()
    {
        if (m_posted) {
            --m_inFlight;
        }
        if (m_state->error) {
            std::rethrow_exception(m_state->error);
        }
        return std::move(*m_state->result);
    }

private:
    struct State {
        std::optional<R> result;
        std::exception_ptr error;
    };
    SerialQueue& m_queue;
    QObject* m_context;
    std::size_t& m_inFlight;
    std::function<R()> m_fn;
    std::shared_ptr<State> m_state;
    InlinePolicy* m_inlinePolicy;
    bool m_posted = false;
};

} // namespace lodex
