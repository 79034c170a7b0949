#include "app/di/registry_startup.h"

#include "app/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/services/auth_service.h"
#include "core/services/notification_service.h"
#include "core/services/sync_service.h"
#include "core/services/websocket_service.h"
#include "features/activities/domain/repositories/activities_repository.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/tags/presentation/bloc/tags_bloc.h"

#include <QPointer>

#include <memory>

namespace orvane {

namespace {

QCoro::Task<> ensureNotificationsInitialized(ServiceLocator& registry)
{
    // The first lookup creates the service and starts its initialisation.
    std::shared_ptr<NotificationService> notifications = registry.get<NotificationService>();
    auto initialising = notifications->ensureInitialized();
    co_await initialising;
}

QCoro::Task<bool> requestNotificationPermissions(ServiceLocator& registry)
{
    std::shared_ptr<NotificationService> notifications = registry.get<NotificationService>();
    auto asking = notifications->requestPermissions();
    const bool granted = co_await asking;
    co_return granted;
}

QCoro::Task<Result<QList<Activity>>> readActivities(ServiceLocator& registry)
{
    std::shared_ptr<ActivitiesRepository> repository = registry.get<ActivitiesRepository>();
    auto reading = repository->getActivities();
    Result<QList<Activity>> activities = co_await reading;
    co_return activities;
}

// Holds the service for as long as the renewal runs.
QCoro::Task<> renewRemindersIfNeeded(std::shared_ptr<NotificationService> notifications, QList<Activity> activities)
{
    auto initialising = notifications->ensureInitialized();
    co_await initialising;
    auto asking = notifications->shouldRescheduleNotifications(activities);
    const bool needed = co_await asking;
    if (needed) {
        auto renewing = notifications->rescheduleAllRecurringActivities(std::move(activities));
        co_await renewing;
    }
}

QCoro::Task<> initSync(ServiceLocator& registry)
{
    std::shared_ptr<SyncService> sync = registry.get<SyncService>();
    auto initialising = sync->init();
    co_await initialising;
}

QCoro::Task<bool> isAuthenticated(ServiceLocator& registry)
{
    std::shared_ptr<AuthService> auth = registry.get<AuthService>();
    auto asking = auth->isAuthenticated();
    const bool answer = co_await asking;
    co_return answer;
}

QCoro::Task<bool> isGuestMode(ServiceLocator& registry)
{
    std::shared_ptr<AuthService> auth = registry.get<AuthService>();
    auto asking = auth->isGuestMode();
    const bool answer = co_await asking;
    co_return answer;
}

QCoro::Task<bool> isSyncEnabled(ServiceLocator& registry)
{
    std::shared_ptr<SyncService> sync = registry.get<SyncService>();
    auto asking = sync->isSyncEnabled();
    const bool answer = co_await asking;
    co_return answer;
}

} // namespace

void wireSocketToSync(ServiceLocator& registry)
{
    std::shared_ptr<WebSocketService> socket = registry.get<WebSocketService>();
    // The registry owns both for the life of the process; the guard only
    // keeps a test's registry reset from leaving a dangling handler.
    QPointer<SyncService> sync(registry.get<SyncService>().get());
    socket->onConnected = [sync] {
        if (sync) {
            sync->scheduleAutoSync();
        }
    };
    socket->onSyncNeeded = [sync] {
        if (sync) {
            sync->scheduleAutoSync();
        }
    };
    socket->onDataUpdate = [sync](const WebSocketService::Json& data) {
        if (sync) {
            sync->handleIncomingWsData(data);
        }
    };
}

void fillServiceSteps(StartupSteps& steps, ServiceLocator& registry)
{
    ServiceLocator* services = &registry;
    steps.ensureNotificationsInitialized = [services] { return ensureNotificationsInitialized(*services); };
    steps.requestNotificationPermissions = [services] { return requestNotificationPermissions(*services); };
    steps.getActivities = [services] { return readActivities(*services); };
    steps.rescheduleRemindersIfNeeded = [services](QList<Activity> activities) {
        return renewRemindersIfNeeded(services->get<NotificationService>(), std::move(activities));
    };
    steps.initSync = [services] { return initSync(*services); };
    steps.isAuthenticated = [services] { return isAuthenticated(*services); };
    steps.isGuestMode = [services] { return isGuestMode(*services); };
    steps.isSyncEnabled = [services] { return isSyncEnabled(*services); };
    steps.wireWebSocketCallbacks = [services] { wireSocketToSync(*services); };
    steps.connectWebSocket = [services] { services->get<WebSocketService>()->connect(); };
    steps.startOrdinarySync = [services] { services->get<SyncService>()->syncAll(false); };
}

AppLifecycle::Services lifecycleServices(ServiceLocator& registry)
{
    ServiceLocator* services = &registry;
    AppLifecycle::Services lifecycle;
    lifecycle.scheduleAutoSync = [services] { services->get<SyncService>()->scheduleAutoSync(); };
    lifecycle.flushSync = [services] { services->get<SyncService>()->flushSync(); };
    lifecycle.getActivities = [services] { return readActivities(*services); };
    lifecycle.rescheduleRemindersIfNeeded = [services](QList<Activity> activities) {
        return renewRemindersIfNeeded(services->get<NotificationService>(), std::move(activities));
    };
    lifecycle.reloadActivities = [services] {
        services->get<ActivitiesBloc>()->add(ActivitiesSyncDataAppliedEvent{});
    };
    lifecycle.reloadKnowledge = [services] {
        services->get<KnowledgeBloc>()->add(KnowledgeSyncDataAppliedEvent{});
    };
    lifecycle.reloadTags = [services] { services->get<TagsBloc>()->add(LoadTagsEvent{}); };
    return lifecycle;
}

} // namespace orvane
