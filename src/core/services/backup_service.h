#pragma once

#include "core/services/backup_file_dialogs.h"
#include "core/utils/clock.h"
#include "core/utils/logger.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace lodex {
class LodexImpl;
}

namespace orvane {

class ActivityModel;
class KnowledgeItemModel;
class NotificationService;

struct BackupResult {
    bool success = false;
    std::optional<QString> message;  // the text for the user
    std::optional<QString> filePath; // where an export was saved
};

// Writes the activities and knowledge items to a JSON file the user picks,
// reads such a file back in place of the current ones, and clears both.
// Soft-deleted records are not part of a backup: restoring them as live
// would bring back what the user deleted.
class BackupService {
public:
    using Json = nlohmann::ordered_json;
    // Whether an account is signed in (a guest is not).
    using SignedInCheck = std::function<QCoro::Task<bool>()>;
    static constexpr int kVersion = 1;

    // Without a check, nobody counts as signed in.
    BackupService(lodex::LodexImpl& store, NotificationService& notifications, BackupFileDialogs& dialogs,
                  const Clock& clock, SignedInCheck signedIn = {});

    // Never throws: failures come back as an unsuccessful result.
    QCoro::Task<BackupResult> exportBackup();
    QCoro::Task<BackupResult> importBackup();
    // Removes every activity and then every knowledge item; errors go to the
    // caller. A guest's boxes are emptied. A signed-in user's records are
    // marked deleted instead, one batch per box, so that the deletions are
    // queued and reach the server (emptied boxes would send nothing, and
    // the next synchronisation would bring every record back); the sync
    // engine removes them for good once the server has them.
    QCoro::Task<> clearAllData();

    // The document format, public for the tests.
    Json buildBackupJson() const;
    QString fileNameFor(const QDateTime& localNow) const;
    static Json activityToJson(const ActivityModel& model);
    static std::shared_ptr<ActivityModel> activityFromJson(const Json& json);
    static Json knowledgeItemToJson(const KnowledgeItemModel& model);
    static std::shared_ptr<KnowledgeItemModel> knowledgeItemFromJson(const Json& json);

private:
    QCoro::Task<> restoreFromJson(const Json& document);
    QCoro::Task<> cancelReminders(QStringList activityIds);
    QCoro::Task<> markAllDeleted();

    lodex::LodexImpl& m_store;
    NotificationService& m_notifications;
    BackupFileDialogs& m_dialogs;
    const Clock& m_clock;
    SignedInCheck m_signedIn;
    Logger m_log{QStringLiteral("BackupService")};
};

} // namespace orvane
