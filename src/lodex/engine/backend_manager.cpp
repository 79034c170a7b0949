/*
 * Turns a box name and folder into the paths of the box's files and opens a storage backend on
 * them. open derives the paths with filesFor, builds the backend with the shared file system,
 * context and clock, and waits for it to open before handing it out.
 */
#include "lodex/engine/backend_manager.h"

#include "lodex/lodex_error.h"

namespace lodex {

BackendManager::BackendManager(QChar separator, std::shared_ptr<FileSystem> fs, QObject* context,
                               std::function<QDateTime()> clock)
    : m_separator(separator), m_fs(std::move(fs)), m_context(context), m_clock(std::move(clock))
{
}

BoxFiles BackendManager::filesFor(const QString& lowerCaseName, QString folder, QChar separator)
{
    // One trailing separator is dropped, so "/data/" and "/data" give the same paths; a folder
    // that is just the separator is kept.
    if (folder.size() > 1 && folder.endsWith(separator)) {
        folder.chop(1);
    }
    BoxFiles f;
    f.folder = folder;
    f.name = lowerCaseName;
    const QString base = folder + separator + lowerCaseName;
    f.boxFile = base + QStringLiteral(".lodex");
    f.compactionFile = base + QStringLiteral(".lodexc");
    f.lockFile = base + QStringLiteral(".lock");
    f.replacementFile = base + QStringLiteral(".lodexn");
    // Without the box name in it, this path is the same for all boxes of a folder.
    f.replacementMarker = folder + separator + QStringLiteral("replacing.lodexm");
    return f;
}

QCoro::Task<std::shared_ptr<StorageBackendVm>> BackendManager::open(QString lowerCaseName, std::optional<QString> folder)
{
    if (!folder) {
        throw LodexError(QStringLiteral("You need to initialize Lodex or provide a path to store the box."));
    }
    auto backend = std::make_shared<StorageBackendVm>(filesFor(lowerCaseName, *folder, m_separator), m_fs, m_context,
                                                        m_clock);
    co_await backend->open();
    co_return backend;
}

} // namespace lodex
