/*
 * Runs start-up against fake steps that write their names to a trace, then compares that trace and
 * the captured log lines with the expected order. Each FakeStart packs lambdas over its own flags
 * into a StartupSteps, so a test sets the flags first and then calls run(), which hands the steps
 * to runStartup and passes on its exception. The cases separate failures that end start-up from
 * those that become warnings, and check which later steps are skipped. A last table checks the
 * Russian text that damageNotice builds from damage reports.
 */
#include "app/di/damage_notice.h"
#include "app/di/startup_sequence.h"

#include <QTest>

#include <QCoroTask>
#include <QCoroTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <stdexcept>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// A start-up whose steps write their names to a trace and fail on demand.
struct FakeStart {
    QStringList trace;
    QStringList log;
    std::set<QString> failing;
    bool permission = true;
    bool authenticated = true;
    bool guest = false;
    bool syncEnabled = true;
    // Returned as a value by getActivities, so start-up meets a failed result. Putting
    // "getActivities" into failing makes the same step throw instead, which takes another path and
    // logs another warning.
    std::optional<Failure> activitiesFailure;
    // Stays false when start-up never reaches the renewal, and then the destructor has nothing to
    // wait for.
    bool renewalStarted = false;
    bool renewalDone = false;
    // When set, the renewal ends only once the test releases it.
    bool holdRenewal = false;
    bool renewalReleased = false;

    FakeStart()
    {
        // The sink holds a pointer to this object, so the destructor has to reset it before log is
        // destroyed.
        Logger::setSink([this](const QString& line) { log.append(line); });
    }
    ~FakeStart()
    {
        // The renewal outlives start-up; let it end before the fake goes.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !renewalStarted || renewalDone; }, 1000));
        Logger::resetSink();
    }

    // The name is taken by value because the coroutine reads it again after the wait. A reference
    // to the temporary QString made by the caller would be dead by then.
    QCoro::Task<> step(QString name)
    {
        // Recorded before the wait and before a possible throw, so a failing step is still the
        // last entry of the trace. The tests for failures rely on this.
        trace.append(name);
        co_await QCoro::sleepFor(1ms); // every real step waits for something
        if (failing.contains(name)) {
            throw std::runtime_error((name + " broke").toStdString());
        }
    }

    // A name listed in failing throws out of step(), so no answer is given at all. That differs
    // from answering false, which start-up handles as an ordinary result.
    QCoro::Task<bool> answer(QString name, bool value)
    {
        co_await step(name);
        co_return value;
    }

    StartupSteps steps()
    {
        StartupSteps s;
        // A plain function without a task: its exception leaves the call directly, while the
        // asynchronous steps deliver theirs through the awaited task.
        s.initToolkit = [this] {
            trace.append("initToolkit");
            if (failing.contains("initToolkit")) {
                throw std::runtime_error("no display");
            }
        };
        s.preferPortraitOrientations = [this] { return step("preferPortraitOrientations"); };
        s.loadDateFormatting = [this] { return step("loadDateFormatting"); };
        s.initStore = [this] { return step("initStore"); };
        s.closeOpenBoxes = [this] { return step("closeOpenBoxes"); };
        s.initDependencies = [this] { return step("initDependencies"); };
        s.loadSeedData = [this] { return step("loadSeedData"); };
        s.ensureNotificationsInitialized = [this] { return step("ensureNotificationsInitialized"); };
        s.requestNotificationPermissions = [this] { return answer("requestNotificationPermissions", permission); };
        s.getActivities = [this]() -> QCoro::Task<Result<QList<Activity>>> {
            co_await step("getActivities");
            if (activitiesFailure) {
                co_return *activitiesFailure;
            }
            Activity a;
            a.id = "a1";
            co_return QList<Activity>{a};
        };
        s.rescheduleRemindersIfNeeded = [this](QList<Activity> activities) -> QCoro::Task<> {
            // The list size is part of the entry, so "reschedule 1" also proves that the one
            // activity from getActivities was handed on.
            trace.append(QStringLiteral("reschedule %1").arg(activities.size()));
            // Set before the first wait, so it is already true when start-up goes on without
            // waiting for this task.
            renewalStarted = true;
            // A held renewal polls every millisecond until the test releases it, which makes
            // "still running" certain and not a matter of timing. The other branch ends by itself
            // after 20 ms.
            if (holdRenewal) {
                while (!renewalReleased) {
                    co_await QCoro::sleepFor(1ms);
                }
            } else {
                co_await QCoro::sleepFor(20ms);
            }
            renewalDone = true;
        };
        s.initSync = [this] { return step("initSync"); };
        s.isAuthenticated = [this] { return answer("isAuthenticated", authenticated); };
        s.isGuestMode = [this] { return answer("isGuestMode", guest); };
        s.isSyncEnabled = [this] { return answer("isSyncEnabled", syncEnabled); };
        // The remaining four steps only write to the trace and do not look at failing, so listing
        // their names there changes nothing.
        s.wireWebSocketCallbacks = [this] { trace.append("wireWebSocketCallbacks"); };
        s.connectWebSocket = [this] { trace.append("connectWebSocket"); };
        s.startOrdinarySync = [this] { trace.append("startOrdinarySync"); };
        s.runApp = [this] { trace.append("runApp"); };
        return s;
    }

    // Waits for start-up and throws what it passed on. QCoro::waitFor does
    // not come back from a task that ends with an exception, so the error
    // is caught inside the awaited task.
    void run()
    {
        std::exception_ptr failure;
        // Steps and result slot come in as parameters because a lambda without captures leaves
        // nothing for the coroutine to read from the closure. The reference stays valid since
        // run() blocks until the task has ended.
        auto catching = [](StartupSteps s, std::exception_ptr& out) -> QCoro::Task<> {
            try {
                co_await runStartup(std::move(s));
            } catch (...) {
                out = std::current_exception();
            }
        };
        QCoro::waitFor(catching(steps(), failure));
        // Rethrown outside the task with its original type, so EXPECT_THROW can tell a
        // std::runtime_error from other exceptions.
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
};

// The common beginning of each run without failures, up to the point where the account decides how
// it continues. Tests copy it before appending, as << changes the list it is used on.
const QStringList kThroughSync = {
    "initToolkit", "preferPortraitOrientations", "loadDateFormatting", "initStore", "closeOpenBoxes",
    "initDependencies", "loadSeedData", "ensureNotificationsInitialized", "requestNotificationPermissions",
    "getActivities", "reschedule 1", "initSync", "isAuthenticated", "isGuestMode",
};

TEST(AppStartupTest, SignedInUserWithSyncOn)
{
    FakeStart start;
    start.run();
    QStringList expected = kThroughSync;
    // The stored switch is asked for after both account answers, and the socket gets its callbacks
    // before it connects.
    expected << "isSyncEnabled" << "wireWebSocketCallbacks" << "connectWebSocket" << "startOrdinarySync" << "runApp";
    EXPECT_EQ(start.trace, expected);
    EXPECT_TRUE(start.log.isEmpty()) << start.log.join("\n").toStdString();
}

// Being signed out and being a guest give the same trace: both account questions are asked either
// way, and isSyncEnabled is not asked in either case. With a signed-in user it is asked, and its
// answer alone stops the socket.
TEST(AppStartupTest, NoSocketForAGuestOrWithSyncOff)
{
    {
        SCOPED_TRACE("guest");
        FakeStart start;
        start.guest = true;
        start.run();
        EXPECT_EQ(start.trace, QStringList(kThroughSync) << "runApp");
    }
    {
        SCOPED_TRACE("nobody");
        FakeStart start;
        start.authenticated = false;
        start.run();
        EXPECT_EQ(start.trace, QStringList(kThroughSync) << "runApp");
    }
    {
        SCOPED_TRACE("signed in, sync off");
        FakeStart start;
        start.syncEnabled = false;
        start.run();
        EXPECT_EQ(start.trace, QStringList(kThroughSync) << "isSyncEnabled" << "runApp");
        EXPECT_TRUE(start.trace.contains("initSync")) << "the queue watchers still start";
    }
}

TEST(AppStartupTest, FailedRegistrationEndsStartUpWithTheErrorLine)
{
    FakeStart start;
    start.failing = {"initDependencies"};
    EXPECT_THROW(start.run(), std::runtime_error);
    // The error is both logged and passed on: one headline, then a second line made from "Error: "
    // and the exception's text.
    EXPECT_EQ(start.log, (QStringList{"\u274C [Main] Failed to initialize dependencies",
                                      "Error: initDependencies broke"}));
    EXPECT_EQ(start.trace.last(), "initDependencies") << "nothing after it runs";
    EXPECT_FALSE(start.trace.contains("runApp"));
}

TEST(AppStartupTest, UnguardedStepsEndStartUpSilently)
{
    // These steps come before the guarded ones. Their exceptions reach the caller too, but unlike
    // a failed registration they leave the log empty.
    for (const QString step : {"initToolkit", "preferPortraitOrientations", "loadDateFormatting", "initStore"}) {
        SCOPED_TRACE(step.toStdString());
        FakeStart start;
        start.failing = {step};
        EXPECT_THROW(start.run(), std::runtime_error);
        EXPECT_EQ(start.trace.last(), step);
        EXPECT_TRUE(start.log.isEmpty());
    }
}

TEST(AppStartupTest, GuardedFailuresAreWarningsAndStartUpGoesOn)
{
    struct Case {
        QString failingStep;
        QString warning;
        QString skipped; // a later step of the same guard that does not run
    };
    // Guards can span several steps. When requestNotificationPermissions throws, getActivities is
    // skipped although it has a warning of its own, and start-up resumes at initSync. An empty
    // last field means that no skipped step is checked.
    const Case cases[] = {
        {"closeOpenBoxes", "Error closing Lodex boxes", ""},
        {"loadSeedData", "Failed to load seed data", ""},
        {"ensureNotificationsInitialized", "Failed to initialize notifications", "requestNotificationPermissions"},
        {"requestNotificationPermissions", "Failed to initialize notifications", "getActivities"},
        {"getActivities", "Failed to reschedule notifications on startup", "reschedule 1"},
        {"initSync", "Failed to initialize SyncService", ""},
        {"isAuthenticated", "Failed to wire WebSocket for existing session", "isGuestMode"},
        {"isSyncEnabled", "Failed to wire WebSocket for existing session", "connectWebSocket"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.failingStep.toStdString());
        FakeStart start;
        start.failing = {tc.failingStep};
        start.run();
        // The whole log is compared, so a second warning caused by the same failure would also
        // fail the case.
        EXPECT_EQ(start.log, (QStringList{"\u26A0\uFE0F [Main] " + tc.warning, "Error: " + tc.failingStep + " broke"}));
        EXPECT_EQ(start.trace.last(), "runApp");
        if (!tc.skipped.isEmpty()) {
            EXPECT_FALSE(start.trace.contains(tc.skipped));
        }
        // The steps after the failed guard still run.
        EXPECT_TRUE(start.trace.contains("isGuestMode") || tc.failingStep == "isAuthenticated");
    }
}

TEST(AppStartupTest, RemindersEdgeCases)
{
    {
        SCOPED_TRACE("permission refused");
        FakeStart start;
        // A refusal is an answer and not an exception: it logs a single line without "Error: " and
        // the activities are still read.
        start.permission = false;
        start.run();
        EXPECT_EQ(start.log, QStringList{"\u26A0\uFE0F [Main] Notification permissions denied"});
        EXPECT_TRUE(start.trace.contains("reschedule 1")) << "renewal is still checked";
        EXPECT_EQ(start.trace.last(), "runApp");
    }
    {
        SCOPED_TRACE("activities cannot be read");
        FakeStart start;
        start.activitiesFailure = DatabaseFailure("Не удалось загрузить активности");
        start.run();
        // The expected line is built from a failure with another message, so the comparison can
        // hold only if toString() leaves the message out.
        EXPECT_EQ(start.log, QStringList{"\u26A0\uFE0F [Main] Failed to get activities for rescheduling: "
                                         + Failure(DatabaseFailure("x")).toString()});
        EXPECT_FALSE(start.trace.contains("reschedule 1"));
    }
    {
        SCOPED_TRACE("the renewal is not waited for");
        FakeStart start;
        start.holdRenewal = true;
        start.run();
        EXPECT_TRUE(start.renewalStarted);
        EXPECT_FALSE(start.renewalDone) << "the app runs before the renewal ends";
        // Has to come before the block ends, or the destructor would wait its full second for the
        // held renewal and report a failure.
        start.renewalReleased = true;
        EXPECT_TRUE(QTest::qWaitFor([&] { return start.renewalDone; }, 1000));
    }
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

TEST(AppDamageNotice, NamesTheDataTheRecordCountAndTheKeptFileAndReassuresOnlyWhereKnown)
{
    EXPECT_EQ(damageNotice({}), QString());
    // The counts cover the Russian plural forms: 1 and 21 take "запись", 2, 3 and 104 take
    // "записи", 5, 11, 12 and 114 take "записей". So 11 to 14 are exceptions to the last-digit
    // rule, also after a hundred. A kept file appears by its name without the folder, and one
    // report whose last field is false removes the closing reassurance for the whole notice.
    const struct {
        std::vector<lodex::DamageReport> reports;
        QString notice;
    } cases[] = {
        {{{QStringLiteral("activities"), 1, QStringLiteral("/home/u/Documents/activities.2026-12-16_13-10-00.damaged")}},
         QStringLiteral("Часть данных была повреждена и отложена (активности: 1 запись, сохранены в файле "
                        "activities.2026-12-16_13-10-00.damaged). Остальные данные в порядке.")},
        {{{QStringLiteral("knowledge"), 3, QString()}, {QStringLiteral("tags"), 12, QString()}},
         QStringLiteral("Часть данных была повреждена и отложена (заметки: 3 записи; метки: 12 записей). "
                        "Остальные данные в порядке.")},
        {{{QStringLiteral("sync_queue"), 21, QString()}},
         QStringLiteral("Часть данных была повреждена и отложена (очередь синхронизации: 21 запись). "
                        "Остальные данные в порядке.")},
        {{{QStringLiteral("activities"), 11, QString()}, {QStringLiteral("tags"), 2, QString()},
          {QStringLiteral("settings"), 5, QString()}, {QStringLiteral("preferences"), 114, QString()},
          {QStringLiteral("activity_exceptions"), 104, QString()}},
         QStringLiteral("Часть данных была повреждена и отложена (активности: 11 записей; метки: 2 записи; "
                        "настройки: 5 записей; оформление: 114 записей; изменения повторов: 104 записи). "
                        "Остальные данные в порядке.")},
        // Unreadable bytes up to a file's end: what stood behind them is not known.
        {{{QStringLiteral("knowledge"), 1, QString(), false}, {QStringLiteral("tags"), 3, QString()}},
         QStringLiteral("Часть данных была повреждена и отложена (заметки: 1 запись; метки: 3 записи).")},
        // A box with nothing readable left.
        {{{QStringLiteral("activities"), 0, QStringLiteral("/d/activities.2026-12-16_13-10-00.damaged"), false}},
         QStringLiteral("Часть данных была повреждена и отложена (активности: все записи, сохранены в файле "
                        "activities.2026-12-16_13-10-00.damaged).")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(damageNotice(c.reports), c.notice);
    }
}

} // namespace
} // namespace orvane
