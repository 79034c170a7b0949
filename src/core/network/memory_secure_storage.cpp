#include "core/network/memory_secure_storage.h"

#include <QCoroTimer>
#include <QTimer>

namespace orvane {

namespace {

// The real store answers asynchronously; so does this one, so that tests see
// the same interleaving of concurrent callers.
QCoro::Task<void> yieldToEventLoop()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

} // namespace

QCoro::Task<std::optional<QString>> MemorySecureStorage::read(QString key)
{
    ++m_readCounts[key];
    co_await yieldToEventLoop();
    co_return value(key);
}

QCoro::Task<bool> MemorySecureStorage::write(QString key, QString value)
{
    ++m_writeCounts[key];
    co_await yieldToEventLoop();
    if (m_failingWrites.contains(key)) {
        co_return false;
    }
    m_values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecureStorage::remove(QString key)
{
    co_await yieldToEventLoop();
    m_values.remove(key);
    co_return true;
}

std::optional<QString> MemorySecureStorage::value(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

} // namespace orvane
