#pragma once

#include "core/services/page_services.h"

namespace orvane {

class ServiceLocator;

// The pages' services as the registry holds them: a type nobody registered
// is none.
class RegistryPageServices final : public PageServices {
public:
    explicit RegistryPageServices(ServiceLocator& registry) : m_registry(registry) { }

    std::shared_ptr<AuthService> authService() override;
    std::shared_ptr<AuthBloc> makeAuthBloc() override;
    std::shared_ptr<SyncService> syncService() override;
    std::shared_ptr<WebSocketService> webSocketService() override;
    std::shared_ptr<NotificationService> notificationService() override;
    std::shared_ptr<BackupService> backupService() override;
    std::shared_ptr<ActivitiesRepository> activitiesRepository() override;

private:
    ServiceLocator& m_registry;
};

} // namespace orvane
