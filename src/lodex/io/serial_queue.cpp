/*
 * One thread runs the tasks of a shared deque in order; callers reach it through one mutex and two
 * condition variables.
 */
#include "lodex/io/serial_queue.h"

#include "lodex/io/processors.h"

namespace lodex {

// m_thread is declared last, so the mutex, deque and flags exist before run() uses them.
SerialQueue::SerialQueue() : m_thread([this] { run(); }) { }

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SerialQueue::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void SerialQueue::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_tasks.empty() && !m_busy; });
}

void SerialQueue::run()
{
    // Background work: the box's reads, writes and openings.
    lowerThreadPriority();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
        // Empty here means m_stop is set: tasks still queued at shutdown run first.
        if (m_tasks.empty()) {
            return; // stopping and drained
        }
        auto task = std::move(m_tasks.front());
        m_tasks.pop_front();
        // The task has left the deque, so only this flag keeps waitIdle waiting while it runs
        // unlocked.
        m_busy = true;
        lock.unlock();
        task();
        lock.lock();
        m_busy = false;
        if (m_tasks.empty()) {
            m_idle.notify_all();
        }
    }
}

} // namespace lodex
