/*
 * Drives a ReminderScheduler through time without sleeping, using a hand-moved clock, a delivery
 * that records what it is asked to show or close, and a timer whose callback runs when the test
 * calls fire. The usual path is to schedule, advance the clock, fire, then look at delivery.shown
 * and timer. The pending file in the temporary folder links one scheduler to the next, so a
 * restart is played by calling make again. The last test puts NotificationService on top and
 * starts it over files damaged in several ways.
 */
#include "core/services/notification_service.h"
#include "core/services/notifications/reminder_scheduler.h"
#include "log_capture.h"
#include "support/fake_clock.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::FakeClock;
using test::LogCapture;

// While fail is set, show and checkReachable throw, but close still records its id.
class FakeDelivery final : public NotificationDelivery {
public:
    QList<NotificationRequest> shown;
    QList<int> closed;
    TapHandler onTap;
    bool fail = false;

    QCoro::Task<> show(NotificationRequest request) override
    {
        // Thrown inside a coroutine, so the caller meets the exception when it awaits the task and
        // not at the call itself.
        if (fail) {
            throw NotificationPlatformError("ServiceUnknown");
        }
        shown.append(request);
        co_return;
    }
    void close(int id) override { closed.append(id); }
    void setTapHandler(TapHandler tap) override { onTap = std::move(tap); }
    QCoro::Task<> checkReachable() override
    {
        if (fail) {
            throw NotificationPlatformError("ServiceUnknown");
        }
        co_return;
    }
};

class FakeTimer final : public SchedulerTimer {
public:
    // Kept outside the timer because the scheduler owns the timer while the test has to look into
    // it. Schedulers made one after another by the fixture share this state.
    struct State {
        bool active = false;
        qint64 interval = -1;
        std::function<void()> onTimeout;
    };
    explicit FakeTimer(State& state) : m_state(state) { }
    void start(qint64 ms, std::function<void()> onTimeout) override
    {
        m_state.active = true;
        m_state.interval = ms;
        m_state.onTimeout = std::move(onTimeout);
    }
    // Leaves the interval and the callback as they were, so active alone tells whether the timer
    // is armed.
    void stop() override { m_state.active = false; }

private:
    State& m_state;
};

// QCoro::waitFor does not come back from a task that throws: catch inside.
bool throwsPlatformError(QCoro::Task<> task)
{
    bool threw = false;
    // The task and the flag are parameters, not captures: a coroutine keeps its parameters in its
    // own frame, while captures would live in the lambda object, which is a temporary here.
    QCoro::waitFor([](QCoro::Task<> t, bool& flag) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const NotificationPlatformError&) {
            flag = true;
        }
    }(std::move(task), threw));
    return threw;
}

class ServicesReminderScheduler : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0), QTimeZone::utc())};
    FakeDelivery delivery;
    FakeTimer::State timer;
    LogCapture log;

    // The fixture does not create the "reminders" folder, so the scheduler has to do it before it
    // can store anything.
    QString path() const { return dir.filePath("reminders/pending_reminders.json"); }

    std::unique_ptr<ReminderScheduler> make()
    {
        auto s = std::make_unique<ReminderScheduler>(delivery, clock, std::make_unique<FakeTimer>(timer), path());
        // Initialising reads the pending file and shows recently overdue reminders, so
        // delivery.shown may already have grown when make returns.
        QCoro::waitFor(s->initialize([](const QString&) { }));
        return s;
    }

    NotificationRequest request(int id, qint64 minutesFromNow)
    {
        NotificationRequest r;
        r.id = id;
        r.title = QStringLiteral("Задача: %1").arg(id);
        r.body = QStringLiteral("Начинается сейчас");
        r.payload = QStringLiteral("act-%1").arg(id);
        r.channel = {"activity_reminders", "Напоминания о активностях", "Уведомления о предстоящих активностях",
                     NotificationImportance::high};
        r.color = 0xFF2196F3u;
        // The clock runs in UTC but the reminder is set in Moscow time, so a lost zone would show
        // after a reload. For example, 30 minutes after 09:00 UTC becomes 12:30 in Moscow.
        r.when = clock.now().toTimeZone(QTimeZone("Europe/Moscow")).addSecs(60 * minutesFromNow);
        return r;
    }

    // Does not clear active, so when a test finds it false after firing, the scheduler itself has
    // stopped the timer. The failed assertion leaves this helper but not the test that called it.
    void fire()
    {
        ASSERT_TRUE(timer.active);
        timer.onTimeout();
    }
};

TEST_F(ServicesReminderScheduler, DeliversDueRemindersInOrderAndRearms)
{
    auto s = make();
    EXPECT_FALSE(timer.active);
    // Scheduled later-first on purpose: the second call has to bring the timer forward from
    // reminder 2 to reminder 1.
    QCoro::waitFor(s->schedule(request(2, 30)));
    QCoro::waitFor(s->schedule(request(1, 0 + 1)));
    EXPECT_EQ(timer.interval, 60'000); // the earliest, one minute ahead

    QCoro::waitFor(s->schedule(request(3, 3 * 60)));
    clock.advanceMs(60'000);
    fire();
    ASSERT_EQ(delivery.shown.size(), 1);
    EXPECT_EQ(delivery.shown[0].id, 1);
    // Far reminders are re-checked every minute rather than slept towards.
    EXPECT_EQ(timer.interval, ReminderScheduler::kMaxSleepMs);

    // The time is now 13:01, so reminder 2 (due 09:30) is over three and a half hours late and
    // reminder 3 (due 12:00) about an hour. A running scheduler still shows both, unlike one that
    // finds them overdue at start.
    clock.advanceMs(4 * 3600 * 1000LL); // suspended for hours: both fall due at once
    fire();
    ASSERT_EQ(delivery.shown.size(), 3);
    EXPECT_EQ(delivery.shown[1].id, 2);
    EXPECT_EQ(delivery.shown[2].id, 3);
    EXPECT_FALSE(timer.active);
    EXPECT_TRUE(QCoro::waitFor(s->pendingRequests()).isEmpty());
}

TEST_F(ServicesReminderScheduler, PendingRemindersSurviveARestart)
{
    {
        auto s = make();
        QCoro::waitFor(s->schedule(request(7, 90)));
        QCoro::waitFor(s->schedule(request(8, 120)));
        QCoro::waitFor(s->schedule(request(7, 100))); // same id replaces
        QCoro::waitFor(s->cancel(8));
        // Cancelling also closes a notification that may be on screen, while replacing reminder 7
        // closes nothing.
        EXPECT_EQ(delivery.closed, QList<int>{8});
    }
    auto again = make();
    const auto pending = QCoro::waitFor(again->pendingRequests());
    ASSERT_EQ(pending.size(), 1);
    // The clock has not moved, so building the request again gives the same moment to compare
    // with.
    EXPECT_EQ(pending[0], request(7, 100)); // every field, zone included
    EXPECT_EQ(pending[0].when.timeZone(), QTimeZone("Europe/Moscow"));
    EXPECT_TRUE(timer.active);
}

TEST_F(ServicesReminderScheduler, OverdueAtStartShowsRecentOnesAndDropsStaleOnes)
{
    {
        auto s = make();
        QCoro::waitFor(s->schedule(request(1, 5)));
        QCoro::waitFor(s->schedule(request(2, 60)));
        QCoro::waitFor(s->schedule(request(3, 600)));
    }
    // It is now 10:05: reminder 1 was due at 09:05, reminder 2 at 10:00, and reminder 3 is still
    // ahead at 19:00.
    clock.advanceMs(65LL * 60 * 1000); // closed for 65 minutes
    auto s = make();
    ASSERT_EQ(delivery.shown.size(), 1);
    EXPECT_EQ(delivery.shown[0].id, 2); // 5 minutes late; the 60-minute-late one is dropped
    const auto pending = QCoro::waitFor(s->pendingRequests());
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].id, 3);
}

TEST_F(ServicesReminderScheduler, RefusesPastTimesAndSurvivesDamageAndDeliveryFailure)
{
    auto s = make();
    // Zero minutes ahead is the edge case: a reminder due exactly now is refused as well.
    EXPECT_TRUE(throwsPlatformError(s->schedule(request(1, 0))));
    EXPECT_TRUE(QCoro::waitFor(s->checkPermission()));
    EXPECT_TRUE(QCoro::waitFor(s->requestPermission()));

    delivery.fail = true;
    // Scheduling works although delivery is broken, because delivery is first needed when the
    // reminder falls due. The failure is then logged from the timer callback, where no caller
    // could catch it, while a direct show passes it on.
    QCoro::waitFor(s->schedule(request(4, 1)));
    clock.advanceMs(60'000);
    fire();
    EXPECT_TRUE(log.contains("Failed to show reminder 4"));
    EXPECT_TRUE(throwsPlatformError(s->show(request(5, 1))));

    // delivery.fail stays set from here on, so both starts below must also get through with a
    // broken delivery.
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"version\": 1, \"pending\": [{\"id\": ");
    file.close();
    auto damaged = make();
    EXPECT_TRUE(QCoro::waitFor(damaged->pendingRequests()).isEmpty());
    EXPECT_TRUE(log.contains("Pending reminders file is damaged, starting empty"));

    // Nested deep enough to overflow the stack if it were parsed.
    log.lines.clear();
    // The log is emptied first, or the message from the cut file would satisfy the last check. The
    // result of remove is ignored, since the start above may have left no file here.
    QFile::remove(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The brackets balance, so unlike the file above this one is not cut short; its depth is what
    // sets it apart.
    file.write("{\"pending\": " + QByteArray(50000, '[') + QByteArray(50000, ']') + ", \"version\": 1}");
    file.close();
    auto deep = make();
    EXPECT_TRUE(QCoro::waitFor(deep->pendingRequests()).isEmpty());
    EXPECT_TRUE(log.contains("Pending reminders file is damaged, starting empty"));
}

// Activities planned in the local zone, as the recurrence rules read local days.
Activity remindedActivity(const QString& id, QDate due, ActivityPeriodicity periodicity)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    Activity a;
    a.id = id;
    a.title = QStringLiteral("Дело ") + id;
    a.type = ActivityType::task;
    a.periodicity = periodicity;
    a.dueDate = QDateTime(due, QTime(0, 0), zone);
    a.dueTime = QDateTime(due, QTime(18, 0), zone);
    // Counted back from 18:00, this puts the reminder at 17:30 local time on the due day.
    a.notificationMinutesBefore = 30;
    a.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), zone);
    return a;
}

// A pending-reminders file damaged in any way costs no good reminder: the
// entries that can be read are kept, a file that cannot be read (or of a
// newer version) is kept beside the new one, and what was lost is planned
// again at start from the activities: the one-off reminders by the service,
// the occurrences by the renewal start-up runs when any is missing.
TEST_F(ServicesReminderScheduler, DamagedFileCostsNoGoodReminderAndIsKeptBeside)
{
    const QList<Activity> activities{
        remindedActivity(QStringLiteral("soon"), QDate(2026, 12, 16), ActivityPeriodicity::none),
        remindedActivity(QStringLiteral("later"), QDate(2026, 12, 19), ActivityPeriodicity::none),
        remindedActivity(QStringLiteral("daily"), QDate(2026, 12, 1), ActivityPeriodicity::daily),
    };
    // Start-up's renewal over a scheduler made afresh on the file.
    const auto start = [&] {
        // A new scheduler reads the file each time, so everything known about earlier reminders
        // comes from disk or from the activities.
        auto scheduler = make();
        NotificationService service(*scheduler, clock);
        QCoro::waitFor(service.ensureInitialized());
        QCoro::waitFor(service.replanLostOneOffReminders(activities));
        if (QCoro::waitFor(service.shouldRescheduleNotifications(activities))) {
            QCoro::waitFor(service.rescheduleAllRecurringActivities(activities));
        }
        QSet<int> ids;
        for (const auto& r : QCoro::waitFor(scheduler->pendingRequests())) {
            ids.insert(r.id);
        }
        // Read after the replanning: the flag still has to tell of the loss once the reminders are
        // back.
        return std::make_pair(ids, scheduler->lostPendingRequests());
    };
    // The ids that every later start is measured against. This works only because a reminder
    // planned again gets the same id as before.
    QSet<int> planned;
    {
        auto scheduler = make();
        NotificationService service(*scheduler, clock);
        for (const auto& a : activities) {
            QCoro::waitFor(service.scheduleActivityNotification(a));
        }
        QCoro::waitFor(service.rescheduleAllRecurringActivities(activities));
        for (const auto& r : QCoro::waitFor(scheduler->pendingRequests())) {
            planned.insert(r.id);
        }
    }
    // Three activities giving ten or more ids means the daily one is planned many days ahead. It
    // also keeps the contains check below from passing on an empty set.
    ASSERT_GE(planned.size(), 10);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    EXPECT_EQ(start().first, planned) << "a sound file is read whole";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), good) << "and not written again";
    file.close();

    const auto firstEntryWith = [&good](const QByteArray& from, const QByteArray& to) {
        // Works on a copy and changes the first match only, so the other entries stay readable.
        QByteArray bytes = good;
        const auto at = bytes.indexOf(from);
        EXPECT_GE(at, 0);
        return bytes.replace(at, from.size(), to);
    };
    const auto firstId = [&good] {
        // 6 is the length of the searched key with its colon and space, so the digits up to the
        // next comma are taken.
        const auto at = good.indexOf("\"id\": ") + 6;
        return good.mid(at, good.indexOf(',', at) - at);
    }();
    const QByteArray withoutFirstZone = [&good] {
        QByteArray bytes = good;
        const auto at = bytes.indexOf("\"zone\": \"");
        // Cuts from the comma before the key to the closing quote of the value, which leaves valid
        // JSON. The 9 skips the key, colon, space and opening quote, so the search finds the
        // closing one.
        const auto from = bytes.lastIndexOf(',', at);
        return bytes.remove(from, bytes.indexOf('"', at + 9) + 1 - from);
    }();
    const struct {
        const char* name;
        QByteArray file;
        QString keptAs; // empty: the file stays where it is
        bool lost;
    } cases[] = {
        {"an entry whose id is a text", firstEntryWith("\"id\": " + firstId, "\"id\": \"" + firstId + "\""),
         QStringLiteral(".damaged"), true},
        {"an entry without its zone", withoutFirstZone, QString(), false},
        {"a file cut in the middle", good.left(good.size() / 2), QStringLiteral(".damaged"), true},
        {"a file of a newer version", firstEntryWith("\"version\": 1", "\"version\": 2"), QStringLiteral(".v2"),
         true},
        {"an empty file", QByteArray(), QStringLiteral(".damaged"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards against an edit that changed nothing, which would test the sound file again.
        ASSERT_NE(c.file, good);
        for (const auto* suffix : {".damaged", ".v2"}) {
            QFile::remove(path() + QLatin1String(suffix));
        }
        // One damaged earlier: kept as it is, beside the new one.
        const QByteArray earlier = "an earlier damaged file";
        {
            // The inner scope closes this file before the scheduler starts.
            QFile older(path() + QStringLiteral(".damaged"));
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write(earlier);
        }
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();
        const auto [ids, lost] = start();
        // Asks for at least the planned ids; extra ones do not fail the case.
        EXPECT_TRUE(ids.contains(planned)) << "every good reminder is pending again";
        EXPECT_EQ(lost, c.lost);
        QFile older(path() + QStringLiteral(".damaged"));
        ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        EXPECT_EQ(older.readAll(), earlier);
        if (c.keptAs.isEmpty()) {
            QFile same(path());
            ASSERT_TRUE(same.open(QIODevice::ReadOnly));
            EXPECT_EQ(same.readAll(), c.file) << "not written again";
        } else {
            // The plain ".damaged" name is taken by the earlier file, so the new one gets "-2".
            // Nothing occupies ".v2", so that name is used as it is.
            const QString keptAs = path() + c.keptAs + (c.keptAs == QLatin1String(".damaged") ? "-2" : "");
            QFile kept(keptAs);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << keptAs.toStdString();
            EXPECT_EQ(kept.readAll(), c.file);
            // The clean-up at the top of the loop does not cover the "-2" name, which has to be
            // free for the next case.
            QFile::remove(keptAs);
        }
    }
}

} // namespace
} // namespace orvane
