#include "app/di/init_dependencies.h"

#include "core/data/models/sync_queue_entry.h"
#include "core/data/record_adapters.h"
#include "core/network/http_client.h"
#include "core/network/memory_secure_storage.h"
#include "core/services/auth_service.h"
#include "features/activities/data/models/activity_exception_model.h"
#include "features/activities/data/models/activity_model.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "features/settings/data/models/settings_model.h"
#include "features/settings/data/models/user_preferences_model.h"
#include "features/tags/data/models/tag_model.h"
#include "lodex/lodex.h"

#include <QTemporaryDir>

#include <QCoroTask>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Waits for a task and gives back what it threw (QCoro::waitFor does not
// return from a task that ends with an exception).
std::exception_ptr run(QCoro::Task<> task)
{
    std::exception_ptr failure;
    auto catching = [](QCoro::Task<> t, std::exception_ptr& out) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            out = std::current_exception();
        }
    };
    QCoro::waitFor(catching(std::move(task), failure));
    return failure;
}

class AppInitDependenciesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store.init(dir.path());
        options.makeSecureStorage = [this] {
            ++secureStoresMade;
            return std::make_shared<MemorySecureStorage>();
        };
    }
    void TearDown() override
    {
        locator.reset();
        QCoro::waitFor(store.close());
    }

    QTemporaryDir dir;
    lodex::LodexImpl store;
    ServiceLocator locator;
    DependencyOptions options;
    int secureStoresMade = 0;
};

TEST_F(AppInitDependenciesTest, EveryBoxIsOpenAndRegistered)
{
    ASSERT_FALSE(run(initDependencies(store, locator, options)));

    EXPECT_EQ(locator.ref<lodex::Box<ActivityModel>>().name(), BoxNames::kActivities);
    EXPECT_EQ(locator.ref<lodex::Box<ActivityExceptionModel>>().name(), BoxNames::kActivityExceptions);
    EXPECT_EQ(locator.ref<lodex::Box<KnowledgeItemModel>>().name(), BoxNames::kKnowledge);
    EXPECT_EQ(locator.ref<lodex::Box<UserPreferencesModel>>().name(), BoxNames::kPreferences);
    EXPECT_EQ(locator.ref<lodex::Box<TagModel>>().name(), BoxNames::kTags);
    EXPECT_EQ(locator.ref<lodex::Box<SettingsModel>>().name(), BoxNames::kSettings);
    EXPECT_EQ(locator.ref<lodex::Box<SyncQueueEntry>>().name(), BoxNames::kSyncQueue);
    for (const QString& name : {BoxNames::kActivities, BoxNames::kActivityExceptions, BoxNames::kKnowledge,
                                BoxNames::kPreferences, BoxNames::kTags, BoxNames::kSettings,
                                BoxNames::kSyncQueue}) {
        EXPECT_TRUE(store.isBoxOpen(name)) << name.toStdString();
    }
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
    EXPECT_EQ(auth.httpClient(), &client.httpClient());
    EXPECT_EQ(&locator.ref<ApiClient>(), &client);
    EXPECT_EQ(&locator.ref<AuthService>(), &auth);
    EXPECT_EQ(secureStoresMade, 1);
}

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
    other.init(dir.path());
    registerRecordAdapters(other);
    QCoro::waitFor(other.openBox<TagModel>(BoxNames::kTags));

    const std::exception_ptr failure = run(initDependencies(store, locator, options));
    ASSERT_TRUE(failure);
    // The lock is taken by the file layer, whose refusal is an I/O error.
    EXPECT_THROW(std::rethrow_exception(failure), lodex::IoError);
    EXPECT_FALSE(locator.isRegistered<lodex::Box<ActivityModel>>()) << "no box is registered after a failed open";
    EXPECT_FALSE(locator.isRegistered<AuthService>());
    QCoro::waitFor(other.close());
}

} // namespace
} // namespace orvane
