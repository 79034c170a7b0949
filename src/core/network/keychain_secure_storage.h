#pragma once

#include "core/services/secure_storage.h"
#include "core/utils/logger.h"

namespace QKeychain {
class Job;
}

namespace orvane {

// SecureStorage over the platform keychain (the Secret Service on Linux, the
// credential store on Windows). The plaintext fallback of the keychain
// library is switched off: when no keychain is available, reads give none and
// writes fail rather than leaving tokens in a file.
class KeychainSecureStorage final : public SecureStorage {
public:
    static inline const QString kDefaultService = QStringLiteral("orvane");

    explicit KeychainSecureStorage(QString service = kDefaultService);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    static QCoro::Task<void> run(QKeychain::Job* job);

    QString m_service;
    Logger m_logger{QStringLiteral("SecureStorage")};
};

} // namespace orvane
