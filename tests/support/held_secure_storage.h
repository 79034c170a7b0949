#pragma once

#include "core/network/memory_secure_storage.h"

#include <coroutine>
#include <deque>
#include <memory>

namespace orvane::test {

// The secure store as the platform keychain serves it: one request at a
// time, in the order asked. Not held, each is answered at once from the
// values in memory. Held, a request waits until the test lets it through:
// `answer(n)` answers the next n requests, those already waiting first,
// then those asked later, so a test can say how far a slow keychain gets.
// Going away or `release()` answers everything.
class HeldSecureStorage final : public SecureStorage {
public:
    explicit HeldSecureStorage(std::shared_ptr<MemorySecureStorage> values) : m_values(std::move(values)) { }
    HeldSecureStorage(const HeldSecureStorage&) = delete;
    HeldSecureStorage& operator=(const HeldSecureStorage&) = delete;
    ~HeldSecureStorage() override { release(); }

    void hold()
    {
        m_held = true;
        m_credit = 0;
    }
    void answer(int count)
    {
        m_credit += count;
        serve();
    }
    void release()
    {
        m_held = false;
        serve();
    }
    int waiting() const { return static_cast<int>(m_waiting.size()); }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await Turn{this};
        auto reading = m_values->read(key);
        co_return co_await reading;
    }
    QCoro::Task<bool> write(QString key, QString value) override
    {
        co_await Turn{this};
        auto writing = m_values->write(key, value);
        co_return co_await writing;
    }
    QCoro::Task<bool> remove(QString key) override
    {
        co_await Turn{this};
        auto removing = m_values->remove(key);
        co_return co_await removing;
    }

private:
    struct Turn {
        HeldSecureStorage* storage;
        bool await_ready() const noexcept { return storage->passAtOnce(); }
        void await_suspend(std::coroutine_handle<> waiter) const { storage->m_waiting.push_back(waiter); }
        void await_resume() const noexcept { }
    };

    // Only when nobody waits ahead, so the order stays the order asked.
    bool passAtOnce()
    {
        if (!m_waiting.empty()) {
            return false;
        }
        if (!m_held) {
            return true;
        }
        if (m_credit > 0) {
            --m_credit;
            return true;
        }
        return false;
    }

    void serve()
    {
        while (!m_waiting.empty() && (!m_held || m_credit > 0)) {
            if (m_held) {
                --m_credit;
            }
            const std::coroutine_handle<> next = m_waiting.front();
            m_waiting.pop_front();
            next.resume();
        }
    }

    std::shared_ptr<MemorySecureStorage> m_values;
    std::deque<std::coroutine_handle<>> m_waiting;
    bool m_held = false;
    int m_credit = 0;
};

} // namespace orvane::test
