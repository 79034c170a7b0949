/*
 * Turns the registry's services into the callables that start-up and the root object's lifecycle
 * handling run. Each callable captures just a pointer to the registry and looks its service up
 * when called, so building the two structs creates no service, and the registry must outlive both.
 * The coroutines ask and run carry most of the awaited steps. Reading the activities and renewing
 * the reminders are shared, so both callers follow the same path.
 */
#include "app/di/registry_startup.h"

#include "app/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/services/auth_service.h"
#include "core/services/notification_service.h"
#include "core/services/socket_sync_link.h"
#include "core/services/sync_service.h"
#include "core/services/websocket_service.h"
#include "features/activities/domain/repositories/activities_repository.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/tags/presentation/bloc/tags_bloc.h"

#include <functional>
#include <memory>

namespace orvane {

namespace {

// Looks the service up when the step runs (the first lookup creates it) and
// holds it until its answer is in.
template <typename Service, typename Answer, typename Question>
QCoro::Task<Answer> ask(ServiceLocator& registry, Question question)
{
    std::shared_ptr<Service> service = registry.get<Service>();
    // std::invoke lets a member function pointer such as &AuthService::isGuestMode serve as the
    // question. The task is a named local, so it stays in this frame across the await.
    auto asking = std::invoke(question, *service);
    Answer answer = co_await asking;
    co_return answer;
}

// The counterpart of ask for a task without an answer. An error thrown by the step comes out of
// the co_await and reaches whoever awaits run.
template <typename Service, typename Step>
QCoro::Task<> run(ServiceLocator& registry, Step step)
{
    std::shared_ptr<Service> service = registry.get<Service>();
    auto running = std::invoke(step, *service);
    co_await running;
}

// Hands on ask's task without being a coroutine itself. A failed read arrives as a failure value
// in the Result, a thrown error through the await.
QCoro::Task<Result<QList<Activity>>> readActivities(ServiceLocator& registry)
{
    return ask<ActivitiesRepository, Result<QList<Activity>>>(registry, &ActivitiesRepository::getActivities);
}

// Holds the service for as long as the renewal runs.
QCoro::Task<> renewRemindersIfNeeded(std::shared_ptr<NotificationService> notifications, QList<Activity> activities)
{
    // Initialisation is awaited first because the lifecycle handling also gets here, without going
    // through start-up's own initialisation step.
    auto initialising = notifications->ensureInitialized();
    co_await initialising;
    // Runs whatever the check below answers: that check decides over the recurring activities
    // alone.
    auto replanning = notifications->replanLostOneOffReminders(activities);
    co_await replanning;
    auto asking = notifications->shouldRescheduleNotifications(activities);
    const bool needed = co_await asking;
    if (needed) {
        // The list is moved only at its last use, since the two calls above still need it.
        auto renewing = notifications->rescheduleAllRecurringActivities(std::move(activities));
        co_await renewing;
    }
}

} // namespace

void wireSocketToSync(ServiceLocator& registry)
{
    // ref gives plain references that own nothing, so both services must be singletons that the
    // registry keeps.
    linkSocketToSync(registry.ref<WebSocketService>(), registry.ref<SyncService>());
}

void fillServiceSteps(StartupSteps& steps, ServiceLocator& registry)
{
    ServiceLocator* services = &registry;
    steps.ensureNotificationsInitialized = [services] {
        return run<NotificationService>(*services, &NotificationService::ensureInitialized);
    };
    steps.requestNotificationPermissions = [services] {
        return ask<NotificationService, bool>(*services, &NotificationService::requestPermissions);
    };
    steps.getActivities = [services] { return readActivities(*services); };
    steps.rescheduleRemindersIfNeeded = [services](QList<Activity> activities) {
        // The lookup happens before the coroutine starts, and the shared pointer goes into its
        // frame, so a renewal nobody waits for still holds its service.
        return renewRemindersIfNeeded(services->get<NotificationService>(), std::move(activities));
    };
    steps.initSync = [services] { return run<SyncService>(*services, &SyncService::init); };
    steps.isAuthenticated = [services] { return ask<AuthService, bool>(*services, &AuthService::isAuthenticated); };
    steps.isGuestMode = [services] { return ask<AuthService, bool>(*services, &AuthService::isGuestMode); };
    steps.isSyncEnabled = [services] { return ask<SyncService, bool>(*services, &SyncService::isSyncEnabled); };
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
        // The lookup creates the bloc when nothing has asked for it yet.
        services->get<ActivitiesBloc>()->add(ActivitiesSyncDataAppliedEvent{});
    };
    lifecycle.reloadKnowledge = [services] {
        services->get<KnowledgeBloc>()->add(KnowledgeSyncDataAppliedEvent{});
    };
    // Tags get the plain load event, where the two reloads above send a sync-applied one.
    lifecycle.reloadTags = [services] { services->get<TagsBloc>()->add(LoadTagsEvent{}); };
    return lifecycle;
}

} // namespace orvane
