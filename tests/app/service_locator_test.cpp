/*
 * Checks a registry that hands out objects by type, registered as a finished object, a borrowed
 * reference, a creation on first lookup or a creation at each lookup. The helper types form a
 * chain in which a holder needs a repository and the repository needs a store, so one lookup can
 * set off others inside the creating functions. Tracked objects write their creation and
 * destruction to a log that the tests compare with the expected order.
 */
#include "app/di/service_locator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

struct Store {
    int value = 7;
};

// Records its own construction and destruction so the tests can see when
// the registry creates and drops objects.
struct Tracked {
    explicit Tracked(std::vector<std::string>& log, std::string name)
        : log(log), name(std::move(name))
    {
        // The parameter name has been moved from by now, and it hides the member. this->name is
        // needed to log the actual text.
        log.push_back("create " + this->name);
    }
    // Writes through the reference, so the log must still exist when the last owner lets go of the
    // object.
    ~Tracked() { log.push_back("destroy " + name); }
    std::vector<std::string>& log;
    std::string name;
};

struct Repository : Tracked {
    Repository(std::vector<std::string>& log, std::shared_ptr<Store> store)
        : Tracked(log, "repository"), store(std::move(store))
    {
    }
    std::shared_ptr<Store> store;
};

// The repository pointer is released before the base destructor writes its line. "destroy holder"
// therefore comes before "destroy repository" only while somebody else still owns the repository.
struct Holder : Tracked {
    Holder(std::vector<std::string>& log, std::shared_ptr<Repository> repository)
        : Tracked(log, "holder"), repository(std::move(repository))
    {
    }
    std::shared_ptr<Repository> repository;
};

struct AbstractService {
    virtual ~AbstractService() = default;
    virtual int answer() const = 0;
};
struct ConcreteService : AbstractService {
    int answer() const override { return 42; }
};

struct Unregistered { };

// GoogleTest builds a new fixture for each test, so registrations and log entries do not carry
// over.
class AppServiceLocatorTest : public ::testing::Test {
protected:
    std::vector<std::string> log; // outlives the objects the locator drops
    ServiceLocator locator;
};

TEST_F(AppServiceLocatorTest, SingletonIsTheObjectHandedOver)
{
    auto store = std::make_shared<Store>();
    locator.registerSingleton(store);
    EXPECT_EQ(locator.get<Store>(), store);
    // get shares ownership and ref gives plain access; both must reach the same object.
    EXPECT_EQ(&locator.ref<Store>(), store.get());
    EXPECT_TRUE(locator.isRegistered<Store>());
    EXPECT_FALSE(locator.isRegistered<Unregistered>());
}

TEST_F(AppServiceLocatorTest, ReferenceIsNotOwned)
{
    Store owned;
    locator.registerReference(owned);
    EXPECT_EQ(&locator.ref<Store>(), &owned);
    locator.reset(); // must not free an object it does not own
    EXPECT_EQ(owned.value, 7);
}

TEST_F(AppServiceLocatorTest, LazySingletonIsCreatedOnFirstLookupOnlyOnce)
{
    locator.registerSingleton(std::make_shared<Store>());
    int creations = 0;
    locator.registerLazySingleton<Repository>([&](ServiceLocator& l) {
        // Counts actual creations, which comparing the two returned pointers would not reveal: a
        // second object could be made and thrown away.
        ++creations;
        return std::make_shared<Repository>(log, l.get<Store>());
    });
    EXPECT_EQ(creations, 0) << "registration must not create the object";

    auto first = locator.get<Repository>();
    auto second = locator.get<Repository>();
    EXPECT_EQ(creations, 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->store, locator.get<Store>());
}

TEST_F(AppServiceLocatorTest, DependenciesAreLookedUpAtCreationNotAtRegistration)
{
    // The holder is registered before the repository it needs exists.
    locator.registerLazySingleton<Holder>(
        [&](ServiceLocator& l) { return std::make_shared<Holder>(log, l.get<Repository>()); });
    locator.registerLazySingleton<Repository>(
        [&](ServiceLocator& l) { return std::make_shared<Repository>(log, l.get<Store>()); });
    locator.registerSingleton(std::make_shared<Store>());

    // This one lookup creates the whole chain. The repository is logged first because it is an
    // argument of the holder's construction and must be complete by then.
    auto holder = locator.get<Holder>();
    EXPECT_EQ(holder->repository, locator.get<Repository>());
    EXPECT_EQ(log, (std::vector<std::string>{"create repository", "create holder"}));
}

TEST_F(AppServiceLocatorTest, FactoryGivesANewObjectPerLookup)
{
    locator.registerSingleton(std::make_shared<Store>());
    locator.registerFactory<Repository>(
        [&](ServiceLocator& l) { return std::make_shared<Repository>(log, l.get<Store>()); });

    auto a = locator.get<Repository>();
    auto b = locator.get<Repository>();
    EXPECT_NE(a, b);
    // A count of one shows that the locator keeps no pointer of its own to the product. The store
    // inside is still the shared singleton.
    EXPECT_EQ(a.use_count(), 1) << "the caller owns a factory's product alone";
    EXPECT_EQ(a->store, b->store);
}

TEST_F(AppServiceLocatorTest, AbstractTypeResolvesToItsImplementation)
{
    // The function returns a pointer to the concrete type, which converts to the registered one.
    // Lookups have to name the abstract type.
    locator.registerLazySingleton<AbstractService>(
        [](ServiceLocator&) { return std::make_shared<ConcreteService>(); });
    EXPECT_EQ(locator.ref<AbstractService>().answer(), 42);
}

TEST_F(AppServiceLocatorTest, ErrorsNameTheType)
{
    struct Case {
        const char* what;
        std::function<void()> action;
        std::string expected;
    };
    locator.registerSingleton(std::make_shared<Store>());
    locator.registerLazySingleton<Holder>(
        [&](ServiceLocator& l) { return std::make_shared<Holder>(log, l.get<Repository>()); });
    // Looking up the holder starts its creation, which asks for the repository, which asks for the
    // holder again while that is unfinished. The locator has to report this instead of recursing
    // without end.
    locator.registerLazySingleton<Repository>([&](ServiceLocator& l) {
        l.get<Holder>(); // a cycle: the repository needs the holder that needs it
        return std::make_shared<Repository>(log, l.get<Store>());
    });
    locator.registerLazySingleton<ConcreteService>(
        [](ServiceLocator&) { return std::shared_ptr<ConcreteService>(); });

    // The cases share one locator and run in order, so a failed call must leave the registrations
    // as they were. The first case expects the full type name, and compilers differ in how they
    // spell an anonymous namespace.
    const std::vector<Case> cases = {
        {"unregistered", [&] { locator.get<Unregistered>(); }, "orvane::(anonymous namespace)::Unregistered is not registered"},
        {"twice", [&] { locator.registerSingleton(std::make_shared<Store>()); }, "Store is already registered"},
        {"twice lazily", [&] { locator.registerFactory<Store>([](ServiceLocator&) { return std::make_shared<Store>(); }); }, "Store is already registered"},
        {"cycle", [&] { locator.get<Holder>(); }, "depends on itself"},
        {"null creation", [&] { locator.get<ConcreteService>(); }, "returned nothing"},
        {"null singleton", [&] { locator.registerSingleton(std::shared_ptr<Unregistered>()); }, "null singleton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.action();
            // Reached only when the action did not throw. It records a failure without ending the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ServiceLocatorError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
}

TEST_F(AppServiceLocatorTest, FailedCreationCanBeRetried)
{
    // Captured by reference, so changing it later changes what the registered function does. If a
    // failed creation stayed marked as under way, the second lookup would be taken for a cycle.
    bool fail = true;
    locator.registerLazySingleton<Store>([&](ServiceLocator&) {
        if (fail) {
            throw std::runtime_error("disk busy");
        }
        return std::make_shared<Store>();
    });
    EXPECT_THROW(locator.get<Store>(), std::runtime_error);
    fail = false;
    EXPECT_EQ(locator.ref<Store>().value, 7);
}

TEST_F(AppServiceLocatorTest, ResetDropsRegistrationsNewestCreationFirst)
{
    locator.registerSingleton(std::make_shared<Store>());
    locator.registerLazySingleton<Repository>(
        [&](ServiceLocator& l) { return std::make_shared<Repository>(log, l.get<Store>()); });
    locator.registerLazySingleton<Holder>(
        [&](ServiceLocator& l) { return std::make_shared<Holder>(log, l.get<Repository>()); });
    // Both results are dropped at once, which leaves the locator and the holder as the only
    // owners.
    locator.get<Repository>();
    locator.get<Holder>();

    // Were the repository let go first, the holder would still keep it alive and then release it
    // before logging its own end, which would swap the last two lines. The expected order thus
    // proves that the newest object goes first.
    locator.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"create repository", "create holder", "destroy holder",
                                             "destroy repository"}));
    EXPECT_EQ(locator.size(), 0u);
    EXPECT_FALSE(locator.isRegistered<Store>());
    // Registrable again after a reset, as every test needs.
    locator.registerSingleton(std::make_shared<Store>());
    EXPECT_TRUE(locator.isRegistered<Store>());
}

TEST(AppServiceLocatorGlobalTest, ProgramRegistryIsUsable)
{
    sl.registerSingleton(std::make_shared<Store>());
    EXPECT_EQ(sl.ref<Store>().value, 7);
    // This registry is shared by the whole program, so the test must empty it again: a store left
    // behind would make the next registration of that type fail.
    sl.reset();
    EXPECT_FALSE(sl.isRegistered<Store>());
}

} // namespace
} // namespace orvane
