// Runs against the real keychain: scripts/test-session gives it a private
// session bus with an unlocked keyring and a throw-away HOME.
#include "core/network/keychain_secure_storage.h"

#include <QCoroTask>
#include <QUuid>
#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(NetworkKeychainSecureStorage, WritesReadsAndDeletesTokens)
{
    // A service name of its own, so nothing of a real installation is touched.
    KeychainSecureStorage storage(QStringLiteral("orvane-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QString access = QStringLiteral("access-") + QUuid::createUuid().toString();
    const QString refresh = QStringLiteral("refresh-") + QUuid::createUuid().toString();

    EXPECT_FALSE(QCoro::waitFor(storage.read(SecureStorage::kAccessToken)).has_value());
    ASSERT_TRUE(QCoro::waitFor(storage.write(SecureStorage::kAccessToken, access)));
    ASSERT_TRUE(QCoro::waitFor(storage.write(SecureStorage::kRefreshToken, refresh)));
    EXPECT_EQ(QCoro::waitFor(storage.read(SecureStorage::kAccessToken)), access);
    EXPECT_EQ(QCoro::waitFor(storage.read(SecureStorage::kRefreshToken)), refresh);

    // Overwriting replaces the value.
    ASSERT_TRUE(QCoro::waitFor(storage.write(SecureStorage::kAccessToken, QStringLiteral("новый"))));
    EXPECT_EQ(QCoro::waitFor(storage.read(SecureStorage::kAccessToken)), QStringLiteral("новый"));

    ASSERT_TRUE(QCoro::waitFor(storage.remove(SecureStorage::kAccessToken)));
    EXPECT_FALSE(QCoro::waitFor(storage.read(SecureStorage::kAccessToken)).has_value());
    EXPECT_EQ(QCoro::waitFor(storage.read(SecureStorage::kRefreshToken)), refresh);

    // Deleting everything deletes the known keys, missing ones included.
    ASSERT_TRUE(QCoro::waitFor(storage.write(SecureStorage::kDeviceId, QStringLiteral("d"))));
    ASSERT_TRUE(QCoro::waitFor(storage.removeAll()));
    for (const QString& key : SecureStorage::knownKeys()) {
        EXPECT_FALSE(QCoro::waitFor(storage.read(key)).has_value()) << key.toStdString();
    }
}

} // namespace
} // namespace orvane
