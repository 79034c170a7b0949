/*
 * Feeds application states and window visibility into AppLifecycle and compares the service calls
 * that come out, in order, with a recorded list. Pausing flushes the sync; resuming schedules it
 * again, then reads the activities in a coroutine and passes them on for rescheduling, so tests
 * must let the event loop run before they look for that last call. Failures on that path are
 * checked through captured log lines.
 */
#include "app/shell/app_lifecycle.h"

#include "core/utils/logger.h"

#include <QTest>

#include <QCoroTask>
#include <QCoroTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using State = AppLifecycle::State;

// The callbacks and the log sink hold a pointer to this object, so it must stay in place and
// outlive the lifecycle built from it. The tests declare it first for that reason.
struct FakeServices {
    QStringList calls;
    QStringList log;
    std::optional<Failure> failure;
    bool throws = false;

    FakeServices()
    {
        // The sink is set for the whole program, so only one fake may exist at a time; the
        // destructor resets it before the captured pointer goes stale.
        Logger::setSink([this](const QString& line) { log.append(line); });
    }
    ~FakeServices() { Logger::resetSink(); }

    AppLifecycle::Services services()
    {
        AppLifecycle::Services s;
        s.scheduleAutoSync = [this] { calls.append("scheduleAutoSync"); };
        s.flushSync = [this] { calls.append("flushSync"); };
        // The coroutine reaches this through the closure, not through its own frame, so the
        // callable must stay alive until the task ends.
        s.getActivities = [this]() -> QCoro::Task<Result<QList<Activity>>> {
            calls.append("getActivities");
            // Suspends after the call is recorded, so the caller gets control back before the
            // activities or an error arrive.
            co_await QCoro::sleepFor(1ms);
            if (throws) {
                throw std::runtime_error("box closed");
            }
            if (failure) {
                co_return *failure;
            }
            co_return QList<Activity>{Activity(), Activity()};
        };
        s.rescheduleRemindersIfNeeded = [this](QList<Activity> list) -> QCoro::Task<> {
            calls.append(QStringLiteral("reschedule %1").arg(list.size()));
            co_return;
        };
        s.reloadActivities = [this] { calls.append("reloadActivities"); };
        s.reloadKnowledge = [this] { calls.append("reloadKnowledge"); };
        s.reloadTags = [this] { calls.append("reloadTags"); };
        return s;
    }
};

// Runs the event loop until at least count calls are recorded in total, or returns false after a
// second. Extra calls pass too, so callers compare the list afterwards.
bool settle(const QStringList& calls, qsizetype count)
{
    return QTest::qWaitFor([&] { return calls.size() >= count; }, 1000);
}

TEST(AppLifecycleTest, PauseThenResume)
{
    FakeServices fake;
    AppLifecycle lifecycle(fake.services());
    lifecycle.stateChanged(State::inactive);
    lifecycle.stateChanged(State::hidden);
    lifecycle.stateChanged(State::paused);
    lifecycle.stateChanged(State::hidden);
    lifecycle.stateChanged(State::inactive);
    lifecycle.stateChanged(State::resumed);
    // Hidden and inactive are passed on the way down and again on the way up, yet there is one
    // flush and one resume.
    EXPECT_EQ(fake.calls, (QStringList{"flushSync", "scheduleAutoSync", "getActivities"}))
        << "the handler returns before the activities are read";
    ASSERT_TRUE(settle(fake.calls, 4));
    EXPECT_EQ(fake.calls.last(), "reschedule 2");
    lifecycle.stateChanged(State::detached);
    EXPECT_EQ(fake.calls.size(), 4);
    EXPECT_TRUE(fake.log.isEmpty());
}

TEST(AppLifecycleTest, ApplicationStatesMap)
{
    EXPECT_EQ(AppLifecycle::fromApplicationState(Qt::ApplicationActive), State::resumed);
    EXPECT_EQ(AppLifecycle::fromApplicationState(Qt::ApplicationSuspended), State::paused);
    EXPECT_EQ(AppLifecycle::fromApplicationState(Qt::ApplicationHidden), State::hidden);
    EXPECT_EQ(AppLifecycle::fromApplicationState(Qt::ApplicationInactive), State::inactive);
}

TEST(AppLifecycleTest, MinimisingPausesAndRestoringResumesOnce)
{
    FakeServices fake;
    AppLifecycle lifecycle(fake.services());
    lifecycle.windowVisibilityChanged(QWindow::Maximized);
    lifecycle.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(fake.calls.isEmpty()) << "the program starts resumed";

    // Minimising already pauses, so the inactive state that follows adds no second flush.
    lifecycle.windowVisibilityChanged(QWindow::Minimized);
    lifecycle.applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(fake.calls, (QStringList{"flushSync"}));

    lifecycle.windowVisibilityChanged(QWindow::Windowed);
    lifecycle.applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(settle(fake.calls, 4));
    // A second resume would have recorded its first two calls at once, so they would show up here.
    EXPECT_EQ(fake.calls, (QStringList{"flushSync", "scheduleAutoSync", "getActivities", "reschedule 2"}))
        << "restoring also activates the application: one resume";

    // Losing and regaining focus is inactive then resumed, as on any desktop.
    lifecycle.applicationStateChanged(Qt::ApplicationInactive);
    lifecycle.windowVisibilityChanged(QWindow::Maximized);
    EXPECT_EQ(fake.calls.size(), 4) << "a resize of a shown window is no resume";
    lifecycle.applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(settle(fake.calls, 7));
    EXPECT_EQ(fake.calls.mid(4), (QStringList{"scheduleAutoSync", "getActivities", "reschedule 2"}));
}

TEST(AppLifecycleTest, ResumeFailuresAreOnlyWarnings)
{
    {
        FakeServices fake;
        fake.failure = DatabaseFailure("Не удалось загрузить активности");
        AppLifecycle lifecycle(fake.services());
        // Runs the event loop until the task ends, so settle is not needed here.
        QCoro::waitFor(lifecycle.rescheduleNotificationsIfNeeded());
        // The fake failure carries another message than "x", so the match also shows that
        // toString() leaves the message out.
        EXPECT_EQ(fake.log, QStringList{"\u26A0\uFE0F [Main] Failed to get activities for rescheduling: "
                                        + Failure(DatabaseFailure("x")).toString()});
        // A failed read must not be passed on as an empty list.
        EXPECT_FALSE(fake.calls.contains("reschedule 0"));
    }
    {
        FakeServices fake;
        fake.throws = true;
        AppLifecycle lifecycle(fake.services());
        // An exception leaving the task would be rethrown here; it is caught inside and logged
        // instead.
        QCoro::waitFor(lifecycle.rescheduleNotificationsIfNeeded());
        EXPECT_EQ(fake.log, (QStringList{"\u26A0\uFE0F [Main] Failed to reschedule notifications on app resume",
                                         "Error: box closed"}));
    }
}

TEST(AppLifecycleTest, DataAppliedReloadsThreeHoldersInOrder)
{
    FakeServices fake;
    AppLifecycle lifecycle(fake.services());
    lifecycle.dataApplied();
    EXPECT_EQ(fake.calls, (QStringList{"reloadActivities", "reloadKnowledge", "reloadTags"}));
}

} // namespace
} // namespace orvane
