/*
 * Answers each service request of the pages by looking the type up in the registry at the moment
 * of the call. All methods go through one helper and nothing is kept here, so a type registered
 * later is found by the next call.
 */
#include "app/shell/registry_page_services.h"

#include "app/di/service_locator.h"
#include "core/network/http_client.h" // auth_service.h needs it complete
#include "core/services/auth_service.h"
#include "core/services/backup_service.h"
#include "core/services/notification_service.h"
#include "core/services/sync_service.h"
#include "core/services/websocket_service.h"
#include "features/activities/domain/repositories/activities_repository.h"
#include "features/auth/presentation/bloc/auth_bloc.h"

namespace orvane {

namespace {

template <typename Service>
std::shared_ptr<Service> registered(ServiceLocator& registry)
{
    // The check comes first so that an unregistered type gives a null pointer instead of reaching
    // get(). Callers have to test the result before they use it.
    return registry.isRegistered<Service>() ? registry.get<Service>() : nullptr;
}

} // namespace

std::shared_ptr<AuthService> RegistryPageServices::authService()
{
    return registered<AuthService>(m_registry);
}

std::shared_ptr<AuthBloc> RegistryPageServices::makeAuthBloc()
{
    // Nothing is constructed here: whether two calls share one bloc depends on what the registry's
    // get() returns.
    return registered<AuthBloc>(m_registry);
}

std::shared_ptr<SyncService> RegistryPageServices::syncService()
{
    return registered<SyncService>(m_registry);
}

std::shared_ptr<WebSocketService> RegistryPageServices::webSocketService()
{
    return registered<WebSocketService>(m_registry);
}

std::shared_ptr<NotificationService> RegistryPageServices::notificationService()
{
    return registered<NotificationService>(m_registry);
}

std::shared_ptr<BackupService> RegistryPageServices::backupService()
{
    return registered<BackupService>(m_registry);
}

std::shared_ptr<ActivitiesRepository> RegistryPageServices::activitiesRepository()
{
    return registered<ActivitiesRepository>(m_registry);
}

} // namespace orvane
