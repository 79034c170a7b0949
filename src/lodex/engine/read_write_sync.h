#pragma once

#include "lodex/io/serial_queue.h"

namespace lodex {

// The task queue of one box. Writes (syncWrite) and exclusive tasks
// (syncReadWrite: compaction, clear, close) run on the box's I/O thread one at
// a time in the order they were requested; a failed task does not block the
// queue and its error goes only to its own caller. Completions resume on the
// UI thread.
class ReadWriteSync {
public:
    explicit ReadWriteSync(QObject* context) : m_context(context) { }

    template <typename R>
    IoCall<R> syncWrite(std::function<R()> task)
    {
        return IoCall<R>(m_queue, m_context, std::move(task));
    }

    template <typename R>
    IoCall<R> syncReadWrite(std::function<R()> task)
    {
        return IoCall<R>(m_queue, m_context, std::move(task));
    }

    void waitIdle() { m_queue.waitIdle(); }

private:
    QObject* m_context;
    SerialQueue m_queue;
};

} // namespace lodex
