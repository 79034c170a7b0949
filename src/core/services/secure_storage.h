#pragma once

#include <QString>

#include <QCoroTask>

#include <array>
#include <optional>

namespace orvane {

// The platform's encrypted key-value store for credentials and flags. Values
// are texts; a failed read gives none, a failed write or delete gives false
// (the implementation logs why, never the value).
class SecureStorage {
public:
    static inline const QString kAccessToken = QStringLiteral("access_token");
    static inline const QString kRefreshToken = QStringLiteral("refresh_token");
    static inline const QString kUserId = QStringLiteral("user_id");
    static inline const QString kDeviceId = QStringLiteral("device_id");
    static inline const QString kGuestMode = QStringLiteral("guest_mode");
    static inline const QString kSyncEnabled = QStringLiteral("sync_enabled");
    static inline const QString kLastSyncAt = QStringLiteral("last_sync_at");

    // Every key the program writes. The store cannot list its entries, so
    // "delete everything" deletes these one by one.
    static const std::array<QString, 7>& knownKeys();

    virtual ~SecureStorage() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    // Deleting a key that is not there succeeds.
    virtual QCoro::Task<bool> remove(QString key) = 0;

    // Deletes every known key; true when all deletions succeeded.
    QCoro::Task<bool> removeAll();
};

} // namespace orvane
