#pragma once

#include "core/services/backup_file_dialogs.h"
#include "core/utils/clock.h"
#include "core/utils/logger.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QThreadPool;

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

// Whether an export or an import has begun and not yet given its result.
// The service keeps it, not the page that started the run: a settings page
// opened while a run started on a closed one goes on shows it and starts no
// other beside it.
class BackupActivity : public QObject {
    Q_OBJECT

public:
    bool isRunning() const { return m_running > 0; }
    // One call of each per run; the change is told only when the first run
    // begins and when the last one ends.
    void begin();
    void end();

signals:
    void runningChanged();

private:
    int m_running = 0;
};

// Writes the activities and knowledge items to a JSON file the user picks,
// reads such a file back in place of the current ones, and clears both.
// Soft-deleted records are not part of a backup: restoring them as live
// would bring back what the user deleted.
//
// A full home's backup takes seconds to encode and decode, so that part
// runs on a thread of the service's own: an export copies the records on
// the UI thread when it starts (the file holds that one moment) and
// serialises and writes them there; an import reads the file there a piece
// at a time, decoding and checking each record as it ends (the file is
// never held whole, as text or as a tree), and only once all of it is read
// and sound replaces the boxes back on the UI thread, whose new files the
// store writes in pieces. Results arrive on the UI thread.
class BackupService {
public:
    using Json = nlohmann::ordered_json;
    // Whether an account is signed in (a guest is not).
    using SignedInCheck = std::function<QCoro::Task<bool>()>;
    // Writes an export's bytes to the chosen path, throwing on a failure.
    // Called on the service's thread, never on the UI thread.
    using FileWriter = std::function<void(const QString& path, const std::string& bytes)>;
    static constexpr int kVersion = 1;

    // Without a check, nobody counts as signed in; without a writer, the
    // file is written aside and renamed (writeFileAside).
    BackupService(lodex::LodexImpl& store, NotificationService& notifications, BackupFileDialogs& dialogs,
                  const Clock& clock, SignedInCheck signedIn = {}, FileWriter writer = {});
    BackupService(BackupService&&) noexcept;
    ~BackupService();

    // From the call of exportBackup or importBackup until its result.
    BackupActivity& activity() const { return *m_activity; }
    bool isRunning() const { return m_activity->isRunning(); }

    // A failed write never leaves half a backup at the path.
    static void writeFileAside(const QString& path, const std::string& bytes);

    // Never throws: failures come back as an unsuccessful result.
    QCoro::Task<BackupResult> exportBackup();
    QCoro::Task<BackupResult> importBackup();
    // Removes every activity and then every knowledge item; errors go to the
    // caller. A guest's boxes are emptied. A signed-in user's records are
    // marked deleted instead, one batch per box, so that the deletions are
    // queued and reach the server (emptied boxes would send nothing, and
    // the next synchronisation would bring every record back); the sync
    // engine removes them for good once the server has them. Refused with
    // an error while an export or import runs, also one begun while the
    // keychain is asked: an import finishing after the clearing would put
    // its records back.
    QCoro::Task<> clearAllData();

    // The live records an export writes, copied at one moment: copies, so
    // that nothing the UI thread does to the stored ones reaches them.
    struct Snapshot {
        std::vector<std::shared_ptr<const ActivityModel>> activities;
        std::vector<std::shared_ptr<const KnowledgeItemModel>> items;
        QDateTime exportedAt;
    };
    Snapshot takeSnapshot() const;
    static Json documentOf(const Snapshot& snapshot);

    // The document format, public for the tests.
    Json buildBackupJson() const;
    QString fileNameFor(const QDateTime& localNow) const;
    static Json activityToJson(const ActivityModel& model);
    static std::shared_ptr<ActivityModel> activityFromJson(const Json& json);
    static Json knowledgeItemToJson(const KnowledgeItemModel& model);
    static std::shared_ptr<KnowledgeItemModel> knowledgeItemFromJson(const Json& json);

private:
    QCoro::Task<> restore(std::vector<std::shared_ptr<ActivityModel>> activities,
                          std::vector<std::shared_ptr<KnowledgeItemModel>> items);
    QCoro::Task<> cancelReminders(QStringList activityIds);
    QCoro::Task<> markAllDeleted();

    lodex::LodexImpl& m_store;
    NotificationService& m_notifications;
    BackupFileDialogs& m_dialogs;
    const Clock& m_clock;
    SignedInCheck m_signedIn;
    FileWriter m_write;
    // One thread: exports and imports are encoded one after another.
    std::unique_ptr<QThreadPool> m_pool;
    // Held apart so that a moved service keeps it where its watchers are.
    std::unique_ptr<BackupActivity> m_activity;
    Logger m_log{QStringLiteral("BackupService")};
};

} // namespace orvane
