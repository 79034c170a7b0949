#pragma once

#include "core/services/secure_storage.h"

#include <QHash>
#include <QSet>

namespace orvane {

// SecureStorage in memory, for tests: keeps values in a map, counts calls and
// can be told to fail reads or writes of given keys.
class MemorySecureStorage final : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    // Direct access without suspension.
    std::optional<QString> value(const QString& key) const;
    void setValue(const QString& key, const QString& value) { m_values.insert(key, value); }
    bool isEmpty() const { return m_values.isEmpty(); }
    QHash<QString, QString> values() const { return m_values; }

    void failWrites(const QString& key) { m_failingWrites.insert(key); }
    int writeCount(const QString& key) const { return m_writeCounts.value(key); }
    int readCount(const QString& key) const { return m_readCounts.value(key); }

private:
    QHash<QString, QString> m_values;
    QSet<QString> m_failingWrites;
    QHash<QString, int> m_writeCounts;
    QHash<QString, int> m_readCounts;
};

} // namespace orvane
