/*
 * Runs the application's registration step against a store in a temporary folder, with fakes for
 * secure storage, notifications and connectivity passed in through the options. The step opens the
 * boxes first and then fills the locator, where services come to life at their first lookup; the
 * tests check both halves, including what is left when a box cannot be opened. Later tests put the
 * same step inside the whole start-up sequence and look at which steps ran. The fixture shares one
 * store and one locator, and the locator must be emptied before the store is closed.
 */
#include "app/di/init_dependencies.h"
#include "core/utils/clock.h"

#include "app/di/registry_startup.h"
#include "app/di/startup_sequence.h"
#include "app/shell/bloc_providers.h"
#include "app/theme/theme_cubit.h"

#include "core/data/models/sync_queue_entry.h"
#include "core/data/record_adapters.h"
#include "core/network/http_client.h"
#include "core/network/memory_secure_storage.h"
#include "core/services/auth_service.h"
#include "core/services/backup_file_dialogs_fake.h"
#include "core/services/backup_service.h"
#include "core/services/connectivity_fake.h"
#include "core/services/notification_service.h"
#include "core/services/notifications/notification_delivery_fake.h"
#include "core/services/sync_service.h"
#include "core/services/websocket_service.h"
#include "core/utils/id_generator.h"
#include "core/utils/logger.h"
#include "support/fake_clock.h"
#include "features/activities/data/repositories/activities_repository_impl.h"
#include "features/activities/domain/usecases/activity_usecases.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/data/models/activity_exception_model.h"
#include "features/activities/data/models/activity_model.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "features/knowledge_base/domain/usecases/knowledge_usecases.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/settings/data/models/settings_model.h"
#include "features/settings/data/models/user_preferences_model.h"
#include "features/settings/domain/usecases/settings_usecases.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "features/tags/data/models/tag_model.h"
#include "features/tags/domain/usecases/tag_usecases.h"
#include "features/tags/presentation/bloc/tags_bloc.h"
#include "lodex/lodex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Waits for a task and gives back what it threw (QCoro::waitFor does not
// return from a task that ends with an exception).
std::exception_ptr run(QCoro::Task<> task)
{
    // Written through a reference by the coroutine below. That is sound because waitFor does not
    // return before the coroutine has finished, so this local outlives it.
    std::exception_ptr failure;
    // Captures nothing and takes everything as parameters, because parameters are kept in the
    // coroutine's own frame while captures live in the closure.
    auto catching = [](QCoro::Task<> t, std::exception_ptr& out) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            out = std::current_exception();
        }
    };
    QCoro::waitFor(catching(std::move(task), failure));
    // Null when the task ended normally, which is why the tests write ASSERT_FALSE(run(...)) for
    // success.
    return failure;
}

class AppInitDependenciesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(dataDir.isValid());
        // The store needs its folder before any box is opened. Registration does not set it, so
        // the fixture does.
        store.init(dir.path());
        // The factory is only stored here and called when the service is first needed. The counter
        // shows when that happens and that it happens once.
        options.makeSecureStorage = [this] {
            ++secureStoresMade;
            return std::make_shared<MemorySecureStorage>();
        };
        // A folder apart from the store's, so the reminders test can tell which of the two a file
        // was written to.
        options.appDataPath = dataDir.path();
        options.makeNotificationDelivery = [] { return std::make_shared<FakeNotificationDelivery>(); };
        options.makeConnectivity = [] { return std::make_shared<FakeConnectivity>(false); };
    }
    void TearDown() override
    {
        // Lets the work the services started on creation (reminder set-up,
        // the settings migration) finish before they go.
        QCoreApplication::processEvents();
        // Services and holders use the store's boxes, so they are released before the store
        // closes. In the other order they would be destroyed over closed boxes.
        locator.reset();
        QCoro::waitFor(store.close());
    }

    // Resolves T twice: present, and the same object both times.
    template <typename T>
    void expectOne(QStringList& resolved, const char* name)
    {
        // Names the type in failure messages, since all the calls share the same lines.
        SCOPED_TRACE(name);
        std::shared_ptr<T> first = locator.get<T>();
        ASSERT_TRUE(first);
        // Fails for a type registered as a factory, because that gives a new object on each
        // lookup.
        EXPECT_EQ(locator.get<T>(), first);
        // Builds the list whose length is later compared with the size of the locator.
        resolved.append(QString::fromLatin1(name));
    }

    // Members are destroyed in reverse order, so the store goes before the folder it works in is
    // removed.
    QTemporaryDir dir;
    QTemporaryDir dataDir;
    lodex::LodexImpl store;
    ServiceLocator locator;
    DependencyOptions options;
    int secureStoresMade = 0;
};

TEST_F(AppInitDependenciesTest, EveryBoxIsOpenAndRegistered)
{
    ASSERT_FALSE(run(initDependencies(store, locator, options)));

    // Boxes are looked up by their model type, so comparing the names shows that each type leads
    // to its own box and no two were swapped.
    EXPECT_EQ(locator.ref<lodex::Box<ActivityModel>>().name(), BoxNames::kActivities);
    EXPECT_EQ(locator.ref<lodex::Box<ActivityExceptionModel>>().name(), BoxNames::kActivityExceptions);
    EXPECT_EQ(locator.ref<lodex::Box<KnowledgeItemModel>>().name(), BoxNames::kKnowledge);
    EXPECT_EQ(locator.ref<lodex::Box<UserPreferencesModel>>().name(), BoxNames::kPreferences);
    EXPECT_EQ(locator.ref<lodex::Box<TagModel>>().name(), BoxNames::kTags);
    EXPECT_EQ(locator.ref<lodex::Box<SettingsModel>>().name(), BoxNames::kSettings);
    EXPECT_EQ(locator.ref<lodex::Box<SyncQueueEntry>>().name(), BoxNames::kSyncQueue);
    // Asks the store itself, not the locator: a box may be known to one and not to the other.
    for (const QString& name : {BoxNames::kActivities, BoxNames::kActivityExceptions, BoxNames::kKnowledge,
                                BoxNames::kPreferences, BoxNames::kTags, BoxNames::kSettings,
                                BoxNames::kSyncQueue}) {
        EXPECT_TRUE(store.isBoxOpen(name)) << name.toStdString();
    }
    // These are the ids under which the record adapters are registered. Checking them one at a
    // time lets the message name the id that is missing.
    for (int typeId : {1, 11, 2, 4, 6, 7, 10}) {
        EXPECT_TRUE(store.isAdapterRegistered(typeId)) << typeId;
    }
}

TEST_F(AppInitDependenciesTest, ServicesAreCreatedAtFirstLookupOnce)
{
    ASSERT_FALSE(run(initDependencies(store, locator, options)));
    EXPECT_EQ(secureStoresMade, 0) << "registration creates no service";

    // The client comes first here; it needs AuthService, which needs the
    // secure store, and hands its HTTP client over as it is made.
    ApiClient& client = locator.ref<ApiClient>();
    EXPECT_EQ(secureStoresMade, 1);
    AuthService& auth = locator.ref<AuthService>();
    // Compares addresses: the sign-in service must use the very client the API client owns, not a
    // second one with the same settings.
    EXPECT_EQ(auth.httpClient(), &client.httpClient());
    EXPECT_EQ(&locator.ref<ApiClient>(), &client);
    EXPECT_EQ(&locator.ref<AuthService>(), &auth);
    // Still one after four lookups: the secure store made for the first of them is shared.
    EXPECT_EQ(secureStoresMade, 1);
}

// Registers the adapters before and after the step, which registers them as well. The step has to
// succeed with the ids already taken.
TEST_F(AppInitDependenciesTest, AdapterStepCanRunAgain)
{
    registerRecordAdapters(store); // ids already there are left alone
    ASSERT_FALSE(run(initDependencies(store, locator, options)));
    registerRecordAdapters(store);
    EXPECT_TRUE(store.isAdapterRegistered(10));
}

TEST_F(AppInitDependenciesTest, ABoxHeldByAnotherStoreFailsTheStep)
{
    // A second engine on the same folder holds the lock of "tags".
    lodex::LodexImpl other;
    // The same folder as the fixture's store; with a folder of its own there would be no lock to
    // collide with.
    other.init(dir.path());
    registerRecordAdapters(other);
    // Only this one box is held. The others could be opened, so the test shows that a single
    // refusal is enough to fail the whole step.
    QCoro::waitFor(other.openBox<TagModel>(BoxNames::kTags));

    const std::exception_ptr failure = run(initDependencies(store, locator, options));
    ASSERT_TRUE(failure);
    // The lock is taken by the file layer, whose refusal is an I/O error.
    EXPECT_THROW(std::rethrow_exception(failure), lodex::IoError);
    // The activities box was not the locked one, and still it is missing: registration starts only
    // after every box has opened, so a failure leaves no half-filled locator.
    EXPECT_FALSE(locator.isRegistered<lodex::Box<ActivityModel>>()) << "no box is registered after a failed open";
    EXPECT_FALSE(locator.isRegistered<AuthService>());
    // Gives up the lock while the temporary folder still exists and before the fixture closes its
    // own store.
    QCoro::waitFor(other.close());
}

TEST_F(AppInitDependenciesTest, EveryRegisteredTypeResolvesInRegistrationOrder)
{
    // Without this option the backup service refuses to be created, and its lookup below would
    // throw.
    options.makeBackupFileDialogs = [] { return std::make_shared<FakeBackupFileDialogs>(); };
    ASSERT_FALSE(run(initDependencies(store, locator, options)));

    QStringList resolved;
    expectOne<SecureStorage>(resolved, "SecureStorage");
    expectOne<AuthService>(resolved, "AuthService");
    expectOne<ApiClient>(resolved, "ApiClient");
    expectOne<Clock>(resolved, "Clock");
    // Screens read "now" through the clock the services were given.
    EXPECT_EQ(&locator.ref<Clock>(), &SystemClock::instance());
    expectOne<NotificationPlatform>(resolved, "NotificationPlatform");
    expectOne<NotificationService>(resolved, "NotificationService");
    expectOne<SyncService>(resolved, "SyncService");
    expectOne<WebSocketService>(resolved, "WebSocketService");
    expectOne<BackupService>(resolved, "BackupService");
    expectOne<Connectivity>(resolved, "Connectivity");
    expectOne<IdGenerator>(resolved, "IdGenerator");
    expectOne<TagsRepository>(resolved, "TagsRepository");
    expectOne<ActivitiesRepository>(resolved, "ActivitiesRepository");
    expectOne<KnowledgeRepository>(resolved, "KnowledgeRepository");
    expectOne<SettingsRepository>(resolved, "SettingsRepository");
    expectOne<GetSettings>(resolved, "GetSettings");
    expectOne<UpdateSettings>(resolved, "UpdateSettings");
    expectOne<WatchSettings>(resolved, "WatchSettings");
    expectOne<GetTags>(resolved, "GetTags");
    expectOne<AddTag>(resolved, "AddTag");
    expectOne<UpdateTag>(resolved, "UpdateTag");
    expectOne<DeleteTag>(resolved, "DeleteTag");
    expectOne<WatchTags>(resolved, "WatchTags");
    expectOne<GetActivities>(resolved, "GetActivities");
    expectOne<AddActivity>(resolved, "AddActivity");
    expectOne<UpdateActivity>(resolved, "UpdateActivity");
    expectOne<DeleteActivity>(resolved, "DeleteActivity");
    expectOne<WatchActivities>(resolved, "WatchActivities");
    expectOne<ReorderActivities>(resolved, "ReorderActivities");
    expectOne<SaveActivityException>(resolved, "SaveActivityException");
    expectOne<DeleteActivityException>(resolved, "DeleteActivityException");
    expectOne<WatchActivityExceptions>(resolved, "WatchActivityExceptions");
    expectOne<GetKnowledgeItems>(resolved, "GetKnowledgeItems");
    expectOne<AddKnowledgeItem>(resolved, "AddKnowledgeItem");
    expectOne<UpdateKnowledgeItem>(resolved, "UpdateKnowledgeItem");
    expectOne<DeleteKnowledgeItem>(resolved, "DeleteKnowledgeItem");
    expectOne<WatchKnowledgeItems>(resolved, "WatchKnowledgeItems");
    expectOne<ReorderKnowledgeItems>(resolved, "ReorderKnowledgeItems");
    {
        // A factory: each sign-in screen gets a holder of its own.
        std::shared_ptr<AuthBloc> first = locator.get<AuthBloc>();
        ASSERT_TRUE(first);
        // The first holder is still referenced here, so the second cannot reuse its address and
        // the comparison is reliable.
        EXPECT_NE(locator.get<AuthBloc>(), first);
        // Added by hand because expectOne demands the same object twice and would fail for a
        // factory.
        resolved.append(QStringLiteral("AuthBloc"));
    }
    expectOne<ThemeCubit>(resolved, "ThemeCubit");
    expectOne<TagsBloc>(resolved, "TagsBloc");
    expectOne<ActivitiesBloc>(resolved, "ActivitiesBloc");
    expectOne<KnowledgeBloc>(resolved, "KnowledgeBloc");
    expectOne<SettingsBloc>(resolved, "SettingsBloc");

    // The seven boxes and the list above are everything that was registered.
    EXPECT_EQ(locator.size(), std::size_t(7 + resolved.size()));
    // The whole graph was resolved, and all who need the secure store were given the same one.
    EXPECT_EQ(secureStoresMade, 1);

    // The client made on the way to the sync service is the sign-in one.
    EXPECT_EQ(locator.ref<AuthService>().httpClient(), &locator.ref<ApiClient>().httpClient());
}

TEST_F(AppInitDependenciesTest, NewIdsReadTheGivenClock)
{
    auto clock = std::make_shared<test::FakeClock>(QDateTime::fromMSecsSinceEpoch(1'780'000'000'123));
    // Has to be set before registration, which hands the clock on to the services.
    options.clock = clock;
    ASSERT_FALSE(run(initDependencies(store, locator, options)));
    // The id is the clock's milliseconds written out in decimal, here with no change because the
    // fake clock stands still and this is the first id asked for.
    EXPECT_EQ(locator.ref<IdGenerator>().newMillisecondId(), QStringLiteral("1780000000123"));
}

TEST_F(AppInitDependenciesTest, SyncServiceFirstBringsTheClientAlong)
{
    ASSERT_FALSE(run(initDependencies(store, locator, options)));
    // Looked up before the API client on purpose. Sync needs a client that is tied to sign-in, and
    // this start must bring that about by itself.
    ASSERT_TRUE(locator.get<SyncService>());
    AuthService& auth = locator.ref<AuthService>();
    // Checked before ApiClient is looked up, because that lookup would create the client and hide
    // a missing link.
    ASSERT_NE(auth.httpClient(), nullptr) << "creating the sync service created the client";
    EXPECT_EQ(auth.httpClient(), &locator.ref<ApiClient>().httpClient());
}

TEST_F(AppInitDependenciesTest, BackupServiceWithoutFileDialogsIsRefused)
{
    // Registration succeeds without the dialogs, as nothing is created yet; the refusal comes only
    // when the service is asked for.
    ASSERT_FALSE(run(initDependencies(store, locator, options)));
    EXPECT_THROW(locator.get<BackupService>(), ServiceLocatorError);
}

TEST_F(AppInitDependenciesTest, RemindersLiveInTheGivenDataFolder)
{
    ASSERT_FALSE(run(initDependencies(store, locator, options)));
    NotificationService& notifications = locator.ref<NotificationService>();
    QCoro::waitFor(notifications.ensureInitialized());
    EXPECT_TRUE(notifications.isInitialized());
    // Scheduling a reminder is what should write the pending file, so the checks below have
    // something to find.
    QCoro::waitFor(notifications.scheduleTestNotification());

    const QString file = QDir(dataDir.path()).filePath(QString::fromLatin1(kPendingRemindersFileName));
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // The store's folder must stay free of the file; finding it there would mean the given data
    // path was ignored.
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QString::fromLatin1(kPendingRemindersFileName))));
}

TEST_F(AppInitDependenciesTest, FailedRegistrationEndsStartUpWithTheErrorLine)
{
    lodex::LodexImpl other;
    other.init(dir.path());
    registerRecordAdapters(other);
    // This time the sync queue box is the one held, so the registration step inside the sequence
    // fails.
    QCoro::waitFor(other.openBox<SyncQueueEntry>(BoxNames::kSyncQueue));

    QStringList log;
    // The sink holds a reference to the local log, so it must be reset before this function ends.
    Logger::setSink([&log](const QString& line) { log.append(line); });
    QStringList trace;
    // Makes a stub step that only notes its name. The name is copied into the inner lambda,
    // because the parameter is gone by the time the step runs; the trace is shared by reference.
    auto step = [&trace](QString name) {
        return [&trace, name]() -> QCoro::Task<> {
            trace.append(name);
            co_return;
        };
    };
    StartupSteps steps;
    steps.initToolkit = [&trace] { trace.append(QStringLiteral("initToolkit")); };
    steps.preferPortraitOrientations = step(QStringLiteral("preferPortraitOrientations"));
    steps.loadDateFormatting = step(QStringLiteral("loadDateFormatting"));
    steps.initStore = step(QStringLiteral("initStore"));
    steps.closeOpenBoxes = step(QStringLiteral("closeOpenBoxes"));
    // The one real step in the sequence. It writes nothing to the trace, so the trace shows only
    // the steps around it.
    steps.initDependencies = [this]() { return initDependencies(store, locator, options); };
    steps.loadSeedData = step(QStringLiteral("loadSeedData"));
    steps.runApp = [&trace] { trace.append(QStringLiteral("runApp")); };

    const std::exception_ptr failure = run(runStartup(std::move(steps)));
    // Reset before the first ASSERT, which could leave the function early with the logger still
    // pointing at the local list.
    Logger::resetSink();

    ASSERT_TRUE(failure);
    // The sequence logs the failure and then passes on the original exception, so the caller still
    // sees its type.
    EXPECT_THROW(std::rethrow_exception(failure), lodex::IoError);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), QStringLiteral("\u274C [Main] Failed to initialize dependencies"));
    // closeOpenBoxes is the step just before registration. Had loadSeedData or runApp been
    // reached, it would be the last entry instead.
    EXPECT_EQ(trace.last(), QStringLiteral("closeOpenBoxes")) << "nothing after registration runs";
    EXPECT_FALSE(trace.contains(QStringLiteral("runApp")));
    QCoro::waitFor(other.close());
}


// Start-up with the steps that reach services taken from the registry: who
// the stored user is decides whether the socket is wired and started.
TEST_F(AppInitDependenciesTest, ServiceStepsFollowTheStoredUser)
{
    struct Case {
        const char* name;
        // Written to the secure storage before start-up; this is all that tells the cases apart.
        QHash<QString, QString> stored;
        bool socketStarted;
    };
    // Only the last case has both a token and sync turned on. The third shows that a token alone
    // is not enough when sync is switched off.
    const Case cases[] = {
        {"nobody", {}, false},
        {"guest", {{SecureStorage::kGuestMode, "true"}}, false},
        {"signed in, sync off", {{SecureStorage::kAccessToken, "t"}, {SecureStorage::kSyncEnabled, "false"}}, false},
        {"signed in, sync on", {{SecureStorage::kAccessToken, "t"}, {SecureStorage::kSyncEnabled, "true"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto storage = std::make_shared<MemorySecureStorage>();
        for (auto it = c.stored.cbegin(); it != c.stored.cend(); ++it) {
            storage->setValue(it.key(), it.value());
        }
        // Hands out the storage filled above instead of a new empty one, so the services read the
        // user of this case.
        options.makeSecureStorage = [storage] { return storage; };

        QStringList log;
        Logger::setSink([&log](const QString& line) { log.append(line); });
        QStringList started;
        auto nothing = []() -> QCoro::Task<> { co_return; };
        StartupSteps steps;
        steps.initToolkit = [] { };
        steps.preferPortraitOrientations = nothing;
        steps.loadDateFormatting = nothing;
        steps.initStore = nothing;
        steps.closeOpenBoxes = nothing;
        steps.initDependencies = [this]() { return initDependencies(store, locator, options); };
        steps.loadSeedData = nothing;
        // Fills in the steps that use services. It comes before the two replacements below, which
        // would otherwise be overwritten by the real ones.
        fillServiceSteps(steps, locator);
        // The compiled-in server is not reachable from a test.
        steps.connectWebSocket = [&started] { started.append("connect"); };
        steps.startOrdinarySync = [&started] { started.append("sync"); };
        steps.runApp = [&started] { started.append("runApp"); };

        const std::exception_ptr failure = run(runStartup(std::move(steps)));
        // Lets work the services queued during start-up run while the sink is still catching its
        // log lines.
        QCoreApplication::processEvents();
        Logger::resetSink();

        EXPECT_FALSE(failure);
        EXPECT_EQ(log.filter("[Main]"), QStringList()) << "no step failed";
        // The order counts too: the socket is connected first, then ordinary sync starts, and the
        // application runs last.
        EXPECT_EQ(started, (c.socketStarted ? QStringList{"connect", "sync", "runApp"} : QStringList{"runApp"}));
        WebSocketService& socket = locator.ref<WebSocketService>();
        // An unset callback converts to false. Without a syncing user the socket is left unwired,
        // not merely unconnected.
        EXPECT_EQ(static_cast<bool>(socket.onConnected), c.socketStarted);
        EXPECT_EQ(static_cast<bool>(socket.onSyncNeeded), c.socketStarted);
        EXPECT_EQ(static_cast<bool>(socket.onDataUpdate), c.socketStarted);
        // Expected in all four cases: who is signed in affects the socket, not whether these two
        // services are created.
        EXPECT_TRUE(locator.isCreated<NotificationService>());
        EXPECT_TRUE(locator.isCreated<SyncService>());

        QCoreApplication::processEvents();
        // Gives the next case a clean start: the services of this user go first, then the store is
        // closed and set up again on the same folder. Otherwise the next user would meet services
        // built for this one.
        locator.reset();
        QCoro::waitFor(store.close());
        store.init(dir.path());
    }
}

// The providers hand out the registry's holders, sending each its first
// events on the first read only; every data-applied event reloads three.
TEST_F(AppInitDependenciesTest, ProvidersStartHoldersOnFirstReadAndReloadThree)
{
    ASSERT_FALSE(run(initDependencies(store, locator, options)));
    // Plays the part of the data-applied stream. The event carries no data; its arrival is the
    // whole message.
    lodex::StreamController<std::monostate> applied;
    const AppLifecycle::Services reloads = lifecycleServices(locator);
    int reloadsRun = 0;
    BlocProviders providers(locator, applied.stream(), [&] {
        // Counts the calls of the callback itself, apart from what the holders do in response.
        ++reloadsRun;
        reloads.reloadActivities();
        reloads.reloadKnowledge();
        reloads.reloadTags();
    });
    // Constructing the providers must create no holder, so the settings are not loaded before
    // something asks for them.
    EXPECT_FALSE(locator.isCreated<SettingsBloc>()) << "nothing is taken before it is read";

    SettingsBloc* settings = providers.settingsBloc();
    ASSERT_EQ(settings, locator.get<SettingsBloc>().get());
    // The test sends no event of its own; that the holder gets loaded shows the first read sent
    // it.
    ASSERT_TRUE(QTest::qWaitFor([settings] { return settings->isLoaded(); }, 5000));
    ActivitiesBloc* activities = providers.activitiesBloc();
    KnowledgeBloc* knowledge = providers.knowledgeBloc();
    TagsBloc* tags = providers.tagsBloc();
    // A second read must return the same holder as the first.
    EXPECT_EQ(providers.activitiesBloc(), activities);
    EXPECT_EQ(providers.themeCubit(), locator.get<ThemeCubit>().get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return activities->isLoaded() && knowledge->isLoaded(); }, 5000));

    QStringList seen;
    // Connected after the activities, knowledge and settings holders have loaded, so their first
    // load is not mistaken for a reload.
    QObject::connect(activities, &StateHolder::stateChanged, [&] { seen.append("activities"); });
    QObject::connect(knowledge, &StateHolder::stateChanged, [&] { seen.append("knowledge"); });
    QObject::connect(tags, &StateHolder::stateChanged, [&] { seen.append("tags"); });
    QObject::connect(settings, &StateHolder::stateChanged, [&] { seen.append("settings"); });
    applied.add(std::monostate{});
    // Checked with no wait in between: the stream calls its listener during add().
    EXPECT_EQ(reloadsRun, 1);
    // A change that must not happen has no condition to wait for, so the test gives a wrong
    // settings reload a fixed time to show itself.
    QTest::qWait(200);
    EXPECT_FALSE(seen.contains("settings")) << "the settings holder is not reloaded";
    // The reload must leave the activities holder in the loaded state.
    EXPECT_TRUE(locator.get<ActivitiesBloc>()->isLoaded());
}

} // namespace
} // namespace orvane
