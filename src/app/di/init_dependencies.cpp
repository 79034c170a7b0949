#include "app/di/init_dependencies.h"

#include "core/data/models/sync_queue_entry.h"
#include "core/data/record_adapters.h"
#include "core/network/keychain_secure_storage.h"
#include "core/services/auth_service.h"
#include "core/services/secure_storage.h"
#include "features/activities/data/models/activity_exception_model.h"
#include "features/activities/data/models/activity_model.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "features/settings/data/models/settings_model.h"
#include "features/settings/data/models/user_preferences_model.h"
#include "features/tags/data/models/tag_model.h"
#include "lodex/lodex.h"

#include <exception>
#include <optional>

namespace orvane {

namespace {

// Waits for one box that was started together with the others; the first
// failure is kept and the waiting goes on, so no open is left unattended.
template <typename T>
QCoro::Task<lodex::Box<T>> settle(QCoro::Task<lodex::Box<T>> opening, std::exception_ptr& firstFailure)
{
    try {
        co_return co_await std::move(opening);
    } catch (...) {
        if (!firstFailure) {
            firstFailure = std::current_exception();
        }
    }
    co_return lodex::Box<T>();
}

template <typename T>
void registerBox(ServiceLocator& locator, const lodex::Box<T>& box)
{
    locator.registerSingleton(std::make_shared<lodex::Box<T>>(box));
}

} // namespace

QCoro::Task<> initDependencies(lodex::LodexImpl& store, ServiceLocator& locator, DependencyOptions options)
{
    // 1. Record adapters under their fixed type ids.
    registerRecordAdapters(store);

    // 2. The seven boxes, opened at once and waited for together.
    auto activitiesOpening = store.openBox<ActivityModel>(BoxNames::kActivities);
    auto exceptionsOpening = store.openBox<ActivityExceptionModel>(BoxNames::kActivityExceptions);
    auto knowledgeOpening = store.openBox<KnowledgeItemModel>(BoxNames::kKnowledge);
    auto preferencesOpening = store.openBox<UserPreferencesModel>(BoxNames::kPreferences);
    auto tagsOpening = store.openBox<TagModel>(BoxNames::kTags);
    auto settingsOpening = store.openBox<SettingsModel>(BoxNames::kSettings);
    auto syncQueueOpening = store.openBox<SyncQueueEntry>(BoxNames::kSyncQueue);

    std::exception_ptr failure;
    const auto activities = co_await settle(std::move(activitiesOpening), failure);
    const auto exceptions = co_await settle(std::move(exceptionsOpening), failure);
    const auto knowledge = co_await settle(std::move(knowledgeOpening), failure);
    const auto preferences = co_await settle(std::move(preferencesOpening), failure);
    const auto tags = co_await settle(std::move(tagsOpening), failure);
    const auto settings = co_await settle(std::move(settingsOpening), failure);
    const auto syncQueue = co_await settle(std::move(syncQueueOpening), failure);
    if (failure) {
        std::rethrow_exception(failure);
    }

    // 3. Each open box as a singleton, in the same order.
    registerBox(locator, activities);
    registerBox(locator, exceptions);
    registerBox(locator, knowledge);
    registerBox(locator, preferences);
    registerBox(locator, tags);
    registerBox(locator, settings);
    registerBox(locator, syncQueue);

    // 4. Services, looked up in the registry when they are created.
    auto makeSecureStorage = options.makeSecureStorage;
    locator.registerLazySingleton<SecureStorage>([makeSecureStorage](ServiceLocator&) {
        return makeSecureStorage ? makeSecureStorage() : std::make_shared<KeychainSecureStorage>();
    });
    locator.registerLazySingleton<AuthService>(
        [](ServiceLocator& l) { return std::make_shared<AuthService>(l.ref<SecureStorage>()); });
    // The client hands its HTTP client to AuthService as it is made.
    locator.registerLazySingleton<ApiClient>([api = options.api](ServiceLocator& l) {
        return std::make_shared<ApiClient>(l.ref<AuthService>(), api);
    });
}

} // namespace orvane
