#pragma once

// The program's registry, state holders and router over boxes in a temporary
// folder, made as a start of the program makes them (fakes for reminders,
// reachability and the backup pickers), and what those boxes hold once the
// program has closed them, read afresh.
#include "app/di/init_dependencies.h"
#include "app/di/service_locator.h"
#include "app/router/app_router.h"
#include "app/router/router.h"
#include "app/shell/app_context.h"
#include "app/shell/bloc_providers.h"
#include "core/data/record_adapters.h"
#include "core/network/memory_secure_storage.h"
#include "core/services/backup_file_dialogs_fake.h"
#include "core/services/connectivity_fake.h"
#include "core/services/notifications/notification_delivery_fake.h"
#include "core/services/sync_service.h"
#include "features/activities/data/repositories/activities_repository_impl.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "lodex/faulty_file_system.h"
#include "lodex/lodex.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace orvane::test {

// What the activity boxes hold.
struct StoredActivities {
    QList<Activity> activities;
    QList<ActivityException> exceptions;

    const Activity* find(const QString& id) const
    {
        const auto it = std::find_if(activities.begin(), activities.end(), [&](const Activity& a) { return a.id == id; });
        return it == activities.end() ? nullptr : &*it;
    }
    const Activity* other(const QString& id) const
    {
        const auto it = std::find_if(activities.begin(), activities.end(), [&](const Activity& a) { return a.id != id; });
        return it == activities.end() ? nullptr : &*it;
    }
};

class ProgramOverStore {
public:
    explicit ProgramOverStore(const Clock& clock) : m_clock(clock) { }
    ~ProgramOverStore() { close(); }
    ProgramOverStore(const ProgramOverStore&) = delete;
    ProgramOverStore& operator=(const ProgramOverStore&) = delete;

    // Opens the boxes and fills the registry; true once the activities and
    // the knowledge items have loaded.
    bool open()
    {
        if (!m_dir.isValid() || !m_dataDir.isValid()) {
            return false;
        }
        m_store.emplace(m_files);
        m_store->init(m_dir.path());
        DependencyOptions options;
        options.makeSecureStorage = [] { return std::make_shared<MemorySecureStorage>(); };
        options.appDataPath = m_dataDir.path();
        options.makeNotificationDelivery = [] { return std::make_shared<FakeNotificationDelivery>(); };
        options.makeConnectivity = [] { return std::make_shared<FakeConnectivity>(false); };
        options.makeBackupFileDialogs = [] { return std::make_shared<FakeBackupFileDialogs>(); };
        options.clock = std::shared_ptr<const Clock>(&m_clock, [](const Clock*) { });
        m_locator = std::make_unique<ServiceLocator>();
        QCoro::waitFor(initDependencies(*m_store, *m_locator, std::move(options)));
        m_providers = std::make_unique<BlocProviders>(*m_locator, m_locator->ref<SyncService>().dataApplied(), [] { });
        m_router = std::make_unique<Router>(AppRouter::routes(), Router::Redirect{}, QStringLiteral("/"));
        QCoro::waitFor(m_router->start());
        return QTest::qWaitFor(
            [&] { return activities().isLoaded() && std::holds_alternative<KnowledgeLoaded>(knowledge().state()); },
            5000);
    }

    AppContext::Parts parts() const
    {
        return AppContext::Parts{.providers = m_providers.get(), .router = m_router.get(),
                                 .registry = m_locator.get(), .clock = &m_clock};
    }

    // Writes pass through until a test makes the disk full.
    lodex::test::FaultyFileSystem& files() const { return *m_files; }
    ActivitiesBloc& activities() const { return *m_providers->activitiesBloc(); }
    KnowledgeBloc& knowledge() const { return *m_providers->knowledgeBloc(); }
    Router& router() const { return *m_router; }
    const ActivitiesLoaded* loaded() const { return std::get_if<ActivitiesLoaded>(&activities().state()); }

    // The activities holder has stopped working and `done` holds.
    bool idleWhen(const std::function<bool()>& done) const
    {
        return QTest::qWaitFor([&] { return done() && activities().runningHandlers() == 0; }, 5000);
    }

    // Closes the holders, the registry and the store; views over the
    // context must be gone first.
    void close()
    {
        // A holder must outlive its running handlers: a write still in
        // flight when the test ends resumes into its holder.
        if (m_providers
            && !QTest::qWaitFor(
                [&] { return activities().runningHandlers() == 0 && knowledge().runningHandlers() == 0; }, 5000)) {
            qWarning("The holders still work after 5 s; closing them anyway");
        }
        m_router.reset();
        m_providers.reset();
        if (m_locator) {
            m_locator->reset();
            m_locator.reset();
        }
        if (m_store) {
            QCoro::waitFor(m_store->close());
            m_store.reset();
        }
        QCoreApplication::processEvents();
    }

    // Closes the program's store, then reads its activity boxes afresh.
    StoredActivities readBack()
    {
        close();
        lodex::LodexImpl engine;
        engine.init(m_dir.path());
        registerRecordAdapters(engine);
        StoredActivities stored;
        {
            ActivitiesRepositoryImpl repository(
                QCoro::waitFor(engine.openBox<ActivityModel>(BoxNames::kActivities)),
                QCoro::waitFor(engine.openBox<ActivityExceptionModel>(BoxNames::kActivityExceptions)), m_clock);
            stored = {repository.liveActivities(), repository.exceptionList()};
        }
        QCoro::waitFor(engine.close());
        return stored;
    }

private:
    const Clock& m_clock;
    QTemporaryDir m_dir;
    QTemporaryDir m_dataDir;
    std::shared_ptr<lodex::test::FaultyFileSystem> m_files = std::make_shared<lodex::test::FaultyFileSystem>();
    std::optional<lodex::LodexImpl> m_store;
    std::unique_ptr<ServiceLocator> m_locator;
    std::unique_ptr<BlocProviders> m_providers;
    std::unique_ptr<Router> m_router;
};

} // namespace orvane::test
