#pragma once

#include <memory>

namespace orvane {

class ActivitiesRepository;
class AuthBloc;
class AuthService;
class BackupService;
class NotificationService;
class SyncService;
class WebSocketService;

// The services the pages call, as the app hands them over. Each is asked
// for when a page first needs it and is null when the program has none; a
// holder that stands for one page's work (the sign-in holder) is a new one
// at every call.
class PageServices {
public:
    virtual ~PageServices() = default;

    virtual std::shared_ptr<AuthService> authService() = 0;
    virtual std::shared_ptr<AuthBloc> makeAuthBloc() = 0;
    virtual std::shared_ptr<SyncService> syncService() = 0;
    virtual std::shared_ptr<WebSocketService> webSocketService() = 0;
    virtual std::shared_ptr<NotificationService> notificationService() = 0;
    virtual std::shared_ptr<BackupService> backupService() = 0;
    virtual std::shared_ptr<ActivitiesRepository> activitiesRepository() = 0;
};

} // namespace orvane
