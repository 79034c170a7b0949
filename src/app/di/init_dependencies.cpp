/*
 * Fills the service locator with the program's objects. The boxes are opened and registered first;
 * services, repositories, use cases and state holders follow, mostly as factories that look up
 * what they need when they are first asked for. Such a factory may therefore name a type
 * registered further down, as long as nobody asks for it before initDependencies has finished. One
 * clock is shared by all that need the time, and the members of DependencyOptions can replace the
 * parts that touch the platform.
 */
#include "app/di/init_dependencies.h"

#include "app/theme/theme_cubit.h"

#include "core/data/models/sync_queue_entry.h"
#include "core/data/record_adapters.h"
#include "core/network/keychain_secure_storage.h"
#include "core/network/server_address.h"
#include "core/services/auth_service.h"
#include "core/services/backup_file_dialogs.h"
#include "core/services/backup_service.h"
#include "core/services/connectivity_monitor.h"
#include "core/services/notification_service.h"
#include "core/services/notifications/dbus_notification_delivery.h"
#include "core/services/notifications/reminder_scheduler.h"
#include "core/services/notifications/scheduler_timer.h"
#include "core/services/secure_storage.h"
#include "core/services/sync_service.h"
#include "core/services/websocket_service.h"
#include "core/utils/clock.h"
#include "core/utils/id_generator.h"
#include "features/activities/data/models/activity_exception_model.h"
#include "features/activities/data/models/activity_model.h"
#include "features/activities/data/repositories/activities_repository_impl.h"
#include "features/activities/domain/usecases/activity_usecases.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "features/knowledge_base/data/repositories/knowledge_repository_impl.h"
#include "features/knowledge_base/domain/usecases/knowledge_usecases.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/settings/data/models/settings_model.h"
#include "features/settings/data/models/user_preferences_model.h"
#include "features/settings/data/repositories/settings_repository_impl.h"
#include "features/settings/domain/usecases/settings_usecases.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "features/tags/data/models/tag_model.h"
#include "features/tags/data/repositories/tags_repository_impl.h"
#include "features/tags/domain/usecases/tag_usecases.h"
#include "features/tags/presentation/bloc/tags_bloc.h"
#include "lodex/lodex.h"

#include <QDir>
#include <QStandardPaths>

#include <exception>
#include <optional>

namespace orvane {

namespace {

// Waits for one box that was started together with the others; the first
// failure is kept and the waiting goes on, so no open is left unattended.
template <typename T>
QCoro::Task<lodex::Box<T>> settle(QCoro::Task<lodex::Box<T>> opening, std::exception_ptr& firstFailure)
{
    // The task was taken by value, so it lives in this coroutine's frame while it is awaited.
    // firstFailure refers to a variable of the caller, which has to wait for this coroutine to
    // end.
    try {
        co_return co_await std::move(opening);
    } catch (...) {
        if (!firstFailure) {
            firstFailure = std::current_exception();
        }
    }
    co_return lodex::Box<T>();
}

// The box is registered under lodex::Box<T>, so the record type alone tells the boxes apart. Two
// boxes of the same record type could not both be found this way.
template <typename T>
void registerBox(ServiceLocator& locator, const lodex::Box<T>& box)
{
    locator.registerSingleton(std::make_shared<lodex::Box<T>>(box));
}

// Gives back a copy of the registered Box object, not a reference into the locator.
template <typename T>
lodex::Box<T> boxOf(ServiceLocator& locator)
{
    return locator.ref<lodex::Box<T>>();
}

// The desktop notification stack: the delivery and the scheduler that hands
// due reminders to it, kept alive together behind the platform interface.
struct NotificationStack {
    // The scheduler is given a reference to the delivery. Members are destroyed in reverse order,
    // so with this order the scheduler goes first.
    std::shared_ptr<NotificationDelivery> delivery;
    std::unique_ptr<ReminderScheduler> scheduler;
};

// Every stored activity exception, for the reminders of recurring
// activities; none when they cannot be read.
QCoro::Task<QList<ActivityException>> allExceptions(ServiceLocator* locator)
{
    // The repository is looked up when this runs, not when the loader that calls it is made, so
    // the locator has to be alive at that moment.
    auto reading = locator->ref<ActivitiesRepository>().getExceptions();
    const Result<QList<ActivityException>> exceptions = co_await reading;
    co_return exceptions.valueOr({});
}

// Chooses the repository by what T can be constructed from, trying tags, activities, knowledge and
// settings in that order; the first match wins. A use case built from a KnowledgeRepository&, for
// example, fails the first two tests and is registered by the third branch.
template <typename T>
void registerByRepository(ServiceLocator& locator)
{
    if constexpr (std::is_constructible_v<T, TagsRepository&>) {
        locator.registerLazySingleton<T>([](ServiceLocator& l) { return std::make_shared<T>(l.ref<TagsRepository>()); });
    } else if constexpr (std::is_constructible_v<T, ActivitiesRepository&>) {
        locator.registerLazySingleton<T>(
            [](ServiceLocator& l) { return std::make_shared<T>(l.ref<ActivitiesRepository>()); });
    } else if constexpr (std::is_constructible_v<T, KnowledgeRepository&>) {
        locator.registerLazySingleton<T>(
            [](ServiceLocator& l) { return std::make_shared<T>(l.ref<KnowledgeRepository>()); });
    } else {
        // A type that fits none of the four repositories stops the build here, with no lookup left
        // to fail at run time.
        static_assert(std::is_constructible_v<T, SettingsRepository&>);
        locator.registerLazySingleton<T>(
            [](ServiceLocator& l) { return std::make_shared<T>(l.ref<SettingsRepository>()); });
    }
}

template <typename... T>
void registerAllByRepository(ServiceLocator& locator)
{
    (registerByRepository<T>(locator), ...);
}

} // namespace

// Has to be awaited to its end before anything is looked up in the locator. The store and the
// locator are held by reference across the waits, and the BackupService factory keeps its
// reference to the store, so the store must outlive the use of that factory. The options are taken
// by value and so stay valid while the coroutine is suspended.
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
    // Reached when all seven opens have ended, and before the first registration, so a failure
    // leaves nothing from here in the locator. If both knowledge and tags fail, the error of
    // knowledge is thrown, because it is awaited first, whichever failed earlier.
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
    // The maker is copied into the factory, which may run long after the options are gone. Without
    // a maker the keychain is used; the other makers below follow the same pattern, except that of
    // the backup dialogs.
    locator.registerLazySingleton<SecureStorage>([makeSecureStorage](ServiceLocator&) {
        return makeSecureStorage ? makeSecureStorage() : std::make_shared<KeychainSecureStorage>();
    });
    locator.registerLazySingleton<AuthService>(
        [](ServiceLocator& l) { return std::make_shared<AuthService>(l.ref<SecureStorage>()); });
    // The client hands its HTTP client to AuthService as it is made.
    locator.registerLazySingleton<ApiClient>([api = options.api](ServiceLocator& l) {
        return std::make_shared<ApiClient>(l.ref<AuthService>(), api);
    });

    std::shared_ptr<const Clock> clockHolder = options.clock;
    if (!clockHolder) {
        // The system clock is not owned by this pointer, so its deleter does nothing. The
        // factories below capture the holder by value and pass the clock on as a reference, which
        // keeps a clock given in the options alive as long as they exist.
        clockHolder = std::shared_ptr<const Clock>(&SystemClock::instance(), [](const Clock*) { });
    }
    // Screens read "now" through the same clock.
    locator.registerSingleton<Clock>(std::const_pointer_cast<Clock>(clockHolder));

    // Reminders: the scheduler keeps its pending list in the data folder.
    QString dataPath = options.appDataPath;
    if (dataPath.isEmpty()) {
        dataPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    // The path is settled now and copied into the factory, so the scheduler uses this folder
    // whenever it is made.
    const QString reminderFile = QDir(dataPath).filePath(QString::fromLatin1(kPendingRemindersFileName));
    locator.registerLazySingleton<NotificationPlatform>(
        [makeDelivery = options.makeNotificationDelivery, reminderFile, clockHolder](ServiceLocator&) {
            auto stack = std::make_shared<NotificationStack>();
            stack->delivery = makeDelivery ? makeDelivery() : std::make_shared<DBusNotificationDelivery>();
            stack->scheduler = std::make_unique<ReminderScheduler>(*stack->delivery, *clockHolder,
                                                                   std::make_unique<QtSchedulerTimer>(), reminderFile);
            // The returned pointer points at the scheduler but owns the whole stack, so whoever
            // holds the platform keeps the delivery alive too.
            return std::shared_ptr<NotificationPlatform>(stack, stack->scheduler.get());
        });
    locator.registerLazySingleton<NotificationService>([clockHolder](ServiceLocator& l) {
        ServiceLocator* registry = &l;
        // The loader captures the address of the locator itself and looks the activities
        // repository up only when it is called. That repository is registered further down.
        NotificationService::ExceptionsLoader loader = [registry] { return allExceptions(registry); };
        auto service = std::make_shared<NotificationService>(l.ref<NotificationPlatform>(), *clockHolder,
                                                              std::move(loader));
        // Started as part of making the service, so the first lookup of NotificationService also
        // begins its initialisation.
        service->startInitialization();
        return service;
    });

    // Synchronisation and the socket link.
    locator.registerLazySingleton<SyncService>([clockHolder](ServiceLocator& l) {
        // Asking for the client makes it if need be, and with it AuthService receives its HTTP
        // client before synchronisation can use either. The reference points into the ApiClient,
        // which has to outlive the SyncService.
        HttpClient& http = l.ref<ApiClient>().httpClient();
        SyncService::Dependencies deps{http, l.ref<AuthService>(), l.ref<SecureStorage>(), l.ref<Connectivity>(),
                                       *clockHolder};
        // Four of the seven boxes are handed over; activity exceptions, preferences and settings
        // are not given to the service.
        SyncService::Boxes boxes{boxOf<ActivityModel>(l), boxOf<KnowledgeItemModel>(l), boxOf<TagModel>(l),
                                 boxOf<SyncQueueEntry>(l)};
        return std::make_shared<SyncService>(deps, std::move(boxes));
    });
    // The address from the options wins; an empty one falls back to the program's own server
    // address.
    const QUrl socketUrl = options.webSocketUrl.isEmpty() ? ServerAddress::webSocketUrl() : options.webSocketUrl;
    locator.registerLazySingleton<WebSocketService>([socketUrl](ServiceLocator& l) {
        return std::make_shared<WebSocketService>(l.ref<AuthService>(), WebSocketService::Options{socketUrl});
    });
    // Backup export and import, with the pickers it shows kept beside it.
    locator.registerLazySingleton<BackupService>(
        [&store, makeDialogs = options.makeBackupFileDialogs, writer = options.backupFileWriter,
         clockHolder](ServiceLocator& l) {
            std::shared_ptr<BackupFileDialogs> dialogs = makeDialogs ? makeDialogs() : nullptr;
            // The dialogs have no default. A missing maker and a maker that returns null both end
            // here, at the first request for BackupService and not while the program starts.
            if (!dialogs) {
                throw ServiceLocatorError("ServiceLocator: BackupService needs the backup file dialogs");
            }
            // The service works with a reference to the dialogs, so they are declared first and
            // destroyed last.
            struct Holder {
                std::shared_ptr<BackupFileDialogs> dialogs;
                BackupService service;
            };
            // Clearing asks whether an account is signed in: its deletions
            // must reach the server.
            std::shared_ptr<AuthService> auth = l.get<AuthService>();
            // The check owns a share of AuthService, so it can be called for as long as the
            // service keeps it.
            BackupService::SignedInCheck signedIn = [auth]() { return auth->isSignedIn(); };
            // The Holder is built as a temporary and then moved or copied into shared storage. The
            // reference to the dialogs stays right through this, because they live in an object of
            // their own.
            auto holder = std::make_shared<Holder>(Holder{
                dialogs, BackupService(store, l.ref<NotificationService>(), *dialogs, *clockHolder, std::move(signedIn),
                                       writer)});
            // As with the reminders, the pointer shows the service and owns the whole Holder,
            // dialogs included.
            return std::shared_ptr<BackupService>(holder, &holder->service);
        });
    // The SyncService factory above asks for this type. That works because its lookup waits until
    // the service is made.
    locator.registerLazySingleton<Connectivity>([makeConnectivity = options.makeConnectivity](ServiceLocator&) {
        return makeConnectivity ? makeConnectivity() : std::make_shared<ConnectivityMonitor>();
    });
    // New ids for the screens: UUIDs and the millisecond ids of the clock.
    locator.registerLazySingleton<IdGenerator>(
        [clockHolder](ServiceLocator&) { return std::make_shared<IdGenerator>(*clockHolder); });

    // Repositories, under their abstract types.
    locator.registerLazySingleton<TagsRepository>([clockHolder](ServiceLocator& l) {
        return std::make_shared<TagsRepositoryImpl>(boxOf<TagModel>(l), *clockHolder);
    });
    // Made now, so that the activities' first list is made on a thread of
    // its own while the window is built.
    auto activitiesRepository = std::make_shared<ActivitiesRepositoryImpl>(activities, exceptions, *clockHolder);
    // Called before the repository is registered, so nobody can get it from the locator before its
    // list is under way.
    activitiesRepository->prepareList();
    locator.registerSingleton<ActivitiesRepository>(std::move(activitiesRepository));
    locator.registerLazySingleton<KnowledgeRepository>([clockHolder](ServiceLocator& l) {
        return std::make_shared<KnowledgeRepositoryImpl>(boxOf<KnowledgeItemModel>(l), *clockHolder);
    });
    // One repository covers two boxes, settings and preferences.
    locator.registerLazySingleton<SettingsRepository>([clockHolder](ServiceLocator& l) {
        return std::make_shared<SettingsRepositoryImpl>(boxOf<SettingsModel>(l), boxOf<UserPreferencesModel>(l),
                                                        *clockHolder);
    });

    // Use cases.
    registerAllByRepository<GetSettings, UpdateSettings, WatchSettings>(locator);
    registerAllByRepository<GetTags, AddTag, UpdateTag, DeleteTag, WatchTags>(locator);
    registerAllByRepository<GetActivities>(locator);
    // The use cases that also need NotificationService, or the clock as UpdateActivity does,
    // cannot go through registerAllByRepository, which passes a repository alone. Making the first
    // of them also makes the notification service.
    locator.registerLazySingleton<AddActivity>([](ServiceLocator& l) {
        return std::make_shared<AddActivity>(l.ref<ActivitiesRepository>(), l.ref<NotificationService>());
    });
    locator.registerLazySingleton<UpdateActivity>([clockHolder](ServiceLocator& l) {
        return std::make_shared<UpdateActivity>(l.ref<ActivitiesRepository>(), l.ref<NotificationService>(), *clockHolder);
    });
    locator.registerLazySingleton<DeleteActivity>([](ServiceLocator& l) {
        return std::make_shared<DeleteActivity>(l.ref<ActivitiesRepository>(), l.ref<NotificationService>());
    });
    registerAllByRepository<WatchActivities, ReorderActivities>(locator);
    locator.registerLazySingleton<SaveActivityException>([](ServiceLocator& l) {
        return std::make_shared<SaveActivityException>(l.ref<ActivitiesRepository>(), l.ref<NotificationService>());
    });
    locator.registerLazySingleton<DeleteActivityException>([](ServiceLocator& l) {
        return std::make_shared<DeleteActivityException>(l.ref<ActivitiesRepository>(), l.ref<NotificationService>());
    });
    registerAllByRepository<WatchActivityExceptions>(locator);
    registerAllByRepository<GetKnowledgeItems, AddKnowledgeItem, UpdateKnowledgeItem, DeleteKnowledgeItem,
                            WatchKnowledgeItems, ReorderKnowledgeItems>(locator);

    // State holders; every sign-in screen makes its own.
    locator.registerFactory<AuthBloc>([](ServiceLocator& l) {
        return std::make_shared<AuthBloc>(l.ref<AuthService>(), l.ref<SyncService>(), l.ref<WebSocketService>());
    });
    // The theme works on the preferences box directly and not through SettingsRepository, so a
    // change to how preferences are stored concerns both.
    locator.registerLazySingleton<ThemeCubit>(
        [](ServiceLocator& l) { return std::make_shared<ThemeCubit>(boxOf<UserPreferencesModel>(l)); });
    locator.registerLazySingleton<TagsBloc>([](ServiceLocator& l) {
        return std::make_shared<TagsBloc>(l.ref<GetTags>(), l.ref<AddTag>(), l.ref<UpdateTag>(), l.ref<DeleteTag>(),
                                          l.ref<WatchTags>());
    });
    locator.registerLazySingleton<ActivitiesBloc>([](ServiceLocator& l) {
        // Filled by position, so the order here has to follow the fields of ActivityUseCases. Each
        // lookup makes its use case at the first request, which also brings in the notification
        // service.
        ActivityUseCases useCases{l.ref<GetActivities>(),         l.ref<AddActivity>(),
                                  l.ref<UpdateActivity>(),        l.ref<DeleteActivity>(),
                                  l.ref<WatchActivities>(),       l.ref<ReorderActivities>(),
                                  l.ref<SaveActivityException>(), l.ref<DeleteActivityException>(),
                                  l.ref<WatchActivityExceptions>()};
        return std::make_shared<ActivitiesBloc>(useCases);
    });
    // The order of the arguments is this constructor's own: reading the items comes fourth here,
    // while TagsBloc takes it first.
    locator.registerLazySingleton<KnowledgeBloc>([](ServiceLocator& l) {
        return std::make_shared<KnowledgeBloc>(l.ref<AddKnowledgeItem>(), l.ref<UpdateKnowledgeItem>(),
                                               l.ref<DeleteKnowledgeItem>(), l.ref<GetKnowledgeItems>(),
                                               l.ref<WatchKnowledgeItems>(), l.ref<ReorderKnowledgeItems>());
    });
    locator.registerLazySingleton<SettingsBloc>([clockHolder](ServiceLocator& l) {
        return std::make_shared<SettingsBloc>(l.ref<GetSettings>(), l.ref<UpdateSettings>(), l.ref<WatchSettings>(),
                                              *clockHolder);
    });
}

} // namespace orvane
