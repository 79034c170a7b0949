/*
 * Declares the step from a box name to an opened backend; the file names can also be had alone,
 * without an instance.
 */
#pragma once

#include "lodex/engine/storage_backend_vm.h"

#include <QCoro/QCoroTask>

namespace lodex {

// Chooses a box's file names and creates its backend.
class BackendManager {
public:
    BackendManager(QChar separator, std::shared_ptr<FileSystem> fs, QObject* context,
                   std::function<QDateTime()> clock = {});

    static BoxFiles filesFor(const QString& lowerCaseName, QString folder, QChar separator);
    // Parameters are taken by value so that they outlive the coroutine's suspension. Without a
    // folder the task fails with LodexError.
    QCoro::Task<std::shared_ptr<StorageBackendVm>> open(QString lowerCaseName, std::optional<QString> folder);

private:
    QChar m_separator;
    std::shared_ptr<FileSystem> m_fs;
    QObject* m_context;
    std::function<QDateTime()> m_clock;
};

} // namespace lodex
