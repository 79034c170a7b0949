#pragma once

#include "core/services/backup_service.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace orvane::test {

// The backup service's file writer, which a test may hold: while held, a
// write waits on the export's thread until the test releases it, and then
// writes the file, or fails with the text the test gave. Not held, it
// writes at once. Its state is shared with the writers it hands out, so a
// write still running never outlives it; going away releases it.
class HeldFileWriter {
public:
    HeldFileWriter() = default;
    HeldFileWriter(const HeldFileWriter&) = delete;
    HeldFileWriter& operator=(const HeldFileWriter&) = delete;
    ~HeldFileWriter() { release(); }

    BackupService::FileWriter writer() const
    {
        return [state = m_state](const QString& path, const std::string& bytes) { state->write(path, bytes); };
    }

    // The writes from now on wait; a failure text makes them fail once let go.
    void hold(std::string failure = {})
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->held = true;
        m_state->failure = std::move(failure);
    }
    void release()
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->held = false;
        m_state->changed.notify_all();
    }
    // How many writes have begun, held or not.
    int entered() const { return m_state->entered.load(); }

private:
    struct State {
        void write(const QString& path, const std::string& bytes)
        {
            ++entered;
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return !held; });
            const std::string failing = std::exchange(failure, {});
            lock.unlock();
            if (!failing.empty()) {
                throw std::runtime_error(failing);
            }
            BackupService::writeFileAside(path, bytes);
        }

        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        std::string failure;
        std::atomic<int> entered = 0;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace orvane::test
