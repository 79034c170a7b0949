#pragma once

#include "lodex/io/serial_queue.h"

#include <chrono>
#include <cstdint>

namespace lodex {

// The task queue of one box. Writes (syncWrite) and exclusive tasks
// (syncReadWrite: compaction, clear, close) run on the box's I/O thread one at
// a time in the order they were requested; a failed task does not block the
// queue and its error goes only to its own caller. Completions resume on the
// UI thread.
//
// A write of at most `inlineWriteLimit` bytes made while nothing is in
// flight runs on the caller's thread at once: it spares the two thread
// wake-ups of a hand-off, and a small append without a sync only copies
// into the system's file cache. Exclusive tasks, which copy or sync whole
// files, always go to the I/O thread. An inline write that turns out slow
// sends the following writes to the I/O thread for a while (InlinePolicy).
class ReadWriteSync {
public:
    explicit ReadWriteSync(QObject* context) : m_context(context) { }

    // `clockNs` times inline writes; empty: the steady clock.
    void setInlineWriteLimit(std::int64_t bytes, std::function<std::int64_t()> clockNs = {})
    {
        m_inlineWriteLimit = bytes;
        m_inlinePolicy.clockNs = clockNs ? std::move(clockNs) : [] {
            return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                 std::chrono::steady_clock::now().time_since_epoch())
                                                 .count());
        };
    }

    template <typename R>
    IoCall<R> syncWrite(std::function<R()> task, std::int64_t bytes)
    {
        return IoCall<R>(m_queue, m_context, m_inFlight, std::move(task),
                         bytes <= m_inlineWriteLimit ? &m_inlinePolicy : nullptr);
    }

    template <typename R>
    IoCall<R> syncReadWrite(std::function<R()> task)
    {
        return IoCall<R>(m_queue, m_context, m_inFlight, std::move(task));
    }

    void waitIdle() { m_queue.waitIdle(); }

private:
    QObject* m_context;
    std::size_t m_inFlight = 0;
    std::int64_t m_inlineWriteLimit = -1; // none
    InlinePolicy m_inlinePolicy;
    SerialQueue m_queue;
};

} // namespace lodex
