#include "core/services/secure_storage.h"

namespace orvane {

const std::array<QString, 7>& SecureStorage::knownKeys()
{
    static const std::array<QString, 7> keys{kAccessToken, kRefreshToken, kUserId, kDeviceId,
                                             kGuestMode, kSyncEnabled, kLastSyncAt};
    return keys;
}

QCoro::Task<bool> SecureStorage::removeAll()
{
    bool allRemoved = true;
    for (const QString& key : knownKeys()) {
        // Go on after a failure so one stuck entry does not keep the others.
        const bool removed = co_await remove(key);
        if (!removed) {
            allRemoved = false;
        }
    }
    co_return allRemoved;
}

} // namespace orvane
