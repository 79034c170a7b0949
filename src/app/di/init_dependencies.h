#pragma once

#include "app/di/service_locator.h"
#include "core/network/api_client.h"
#include "core/services/backup_service.h"

#include <QCoroTask>

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace lodex {
class LodexImpl;
}

namespace orvane {

class BackupFileDialogs;
class Clock;
class Connectivity;
class NotificationDelivery;
class SecureStorage;

struct DependencyOptions {
    // The secure store; the platform keychain when none is given.
    std::function<std::shared_ptr<SecureStorage>()> makeSecureStorage;
    ApiClient::Options api;
    // The sync server's WebSocket address; the built-in one when empty.
    QUrl webSocketUrl;
    // The folder of the pending-reminders file; the application's data
    // folder when empty.
    QString appDataPath;
    // How reminders are shown; the desktop notification service on the
    // session bus when none is given.
    std::function<std::shared_ptr<NotificationDelivery>()> makeNotificationDelivery;
    // Reachability; the system's network information when none is given.
    std::function<std::shared_ptr<Connectivity>()> makeConnectivity;
    // The file pickers of the backup service, which the UI brings; looking
    // the service up fails while none is given.
    std::function<std::shared_ptr<BackupFileDialogs>()> makeBackupFileDialogs;
    // How an export's file is written; written aside and renamed when none.
    BackupService::FileWriter backupFileWriter;
    // The clock of every rule that reads "now"; the system clock when none.
    std::shared_ptr<const Clock> clock;
};

// The name of the pending-reminders file inside the data folder.
inline constexpr const char* kPendingRemindersFileName = "pending_reminders.json";

// Fills the registry once at start-up: registers the seven record adapters
// with the store (leaving registered ids alone), opens the seven boxes
// together, registers each open box as a singleton under its typed box, then
// registers the services, repositories, use cases and state holders as lazy
// singletons, created at their first lookup.
// Any failure ends it with that error; what was registered before stays.
QCoro::Task<> initDependencies(lodex::LodexImpl& store, ServiceLocator& locator = sl,
                               DependencyOptions options = {});

} // namespace orvane
