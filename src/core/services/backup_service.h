#pragma once

#include "core/services/backup_file_dialogs.h"
#include "core/utils/clock.h"
#include "core/utils/logger.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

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
    static constexpr int kVersion = 1;

    BackupService(lodex::LodexImpl& store, NotificationService& notifications, BackupFileDialogs& dialogs,
                  const Clock& clock);

    // Never throws: failures come back as an unsuccessful result.
    QCoro::Task<BackupResult> exportBackup();
    QCoro::Task<BackupResult> importBackup();
    // Empties "activities" and then "knowledge"; errors go to the caller.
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

    lodex::LodexImpl& m_store;
    NotificationService& m_notifications;
    BackupFileDialogs& m_dialogs;
    const Clock& m_clock;
    Logger m_log{QStringLiteral("BackupService")};
};

} // namespace orvane
