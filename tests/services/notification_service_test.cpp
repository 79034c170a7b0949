/*
 * Tests the reminder service against a fake platform, a settable clock and captured log lines. An
 * activity goes in, the service reads the clock and, for a series, the exceptions, and the
 * resulting requests land in the platform's pending list, where the tests compare times, ids and
 * texts. Switches on the platform make single steps fail, and the tests then check the returned
 * outcome, the log or both. The fixture's clock starts on 15 December 2026 at 09:00, and expected
 * dates are counted from there unless a test moves it.
 */
#include "core/services/notification_service.h"
#include "core/services/notifications/reminder_ids.h"
#include "fake_notification_platform.h"
#include "log_capture.h"
#include "support/fake_clock.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::FakeClock;
using test::FakeNotificationPlatform;
using test::Gate;
using test::LogCapture;

// The recurrence rules read local days, so the tests plan in the local zone.
const QTimeZone kZone = QTimeZone::systemTimeZone();

QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), kZone);
}

// Builds a habit that recurs only if a periodicity is given. The start is stored as a full date
// and time, on the due date or, without one, on 1 January 2026. That filler date does not decide
// the reminder's day: the undated case below is planned for tomorrow.
Activity activity(const QString& id, QTime start, std::optional<int> lead,
                  std::optional<QDate> due = std::nullopt,
                  ActivityPeriodicity periodicity = ActivityPeriodicity::none)
{
    Activity a;
    a.id = id;
    a.title = QStringLiteral("Зарядка");
    a.type = ActivityType::habit;
    a.periodicity = periodicity;
    if (due) {
        a.dueDate = QDateTime(*due, QTime(0, 0), kZone);
    }
    a.dueTime = QDateTime(due.value_or(QDate(2026, 1, 1)), start, kZone);
    a.notificationMinutesBefore = lead;
    a.createdAt = at(2026, 1, 1);
    return a;
}

// Converts to the local zone first, because the calendar day of an instant depends on the zone the
// request carries.
QList<QDate> dates(const QList<NotificationRequest>& requests)
{
    QList<QDate> out;
    for (const auto& r : requests) {
        out.append(r.when.toTimeZone(kZone).date());
    }
    return out;
}

// The service is built on the clock, the platform and the exceptions, so these are declared before
// it and destroyed after it. The exceptions are read through a callback, which lets a test assign
// them after the service exists. The log comes last and therefore collects lines from after the
// service's construction.
class ServicesNotifications : public ::testing::Test {
protected:
    FakeClock clock{at(2026, 12, 15, 9, 0)}; // a Tuesday
    FakeNotificationPlatform platform;
    QList<ActivityException> exceptions;
    NotificationService service{platform, clock, [this]() -> QCoro::Task<QList<ActivityException>> {
                                    co_return QList<ActivityException>(exceptions);
                                }};
    LogCapture log;

    // The service takes its zone from the platform. Without the system zone here, planned times
    // could differ from the local times the tests expect.
    void SetUp() override { platform.zoneName = QString::fromUtf8(QTimeZone::systemTimeZoneId()); }

    void schedule(const Activity& a) { QCoro::waitFor(service.scheduleActivityNotification(a)); }
};

TEST(ServicesReminderIds, AreStableNonNegativeAndKeyedByUnpaddedDate)
{
    // Year, month and day run together without padding, so 5 March 2025 ends the key with 2025, 3
    // and 5. Both dates in the next check end it with 2025111.
    EXPECT_EQ(ReminderIds::occurrenceKey("a1", QDate(2025, 3, 5)), "a1_202535");
    // The texts of 1 November and 11 January coincide; no window holds both.
    EXPECT_EQ(ReminderIds::occurrenceKey("x", QDate(2025, 11, 1)), ReminderIds::occurrenceKey("x", QDate(2025, 1, 11)));
    // Pinned: reminders stored by an earlier run are found by these numbers.
    EXPECT_EQ(ReminderIds::stableHash(""), 2166136261u);
    // This is the 32-bit FNV-1a value of the single byte "a".
    EXPECT_EQ(ReminderIds::stableHash("a"), 0xe40c292cu);
    EXPECT_EQ(ReminderIds::oneOff("a"), 468965076);
    // An occurrence's id is the id of its key text, so both ways of computing it must agree.
    EXPECT_EQ(ReminderIds::fromText("a1_202535"), ReminderIds::occurrence("a1", QDate(2025, 3, 5)));
    // Whatever the text, the id must be a non-negative number that fits a signed 32-bit integer;
    // the samples include Cyrillic and a UUID.
    for (const char* id : {"", "a", "activity-1", "Зарядка", "f47ac10b-58cc-4372-a567-0e02b2c3d479"}) {
        const int v = ReminderIds::oneOff(QString::fromUtf8(id));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 0x7FFFFFFF);
    }
    EXPECT_NE(ReminderIds::occurrence("a", QDate(2026, 12, 15)), ReminderIds::occurrence("a", QDate(2026, 12, 16)));
}

TEST(ServicesReminderTexts, TitlesBodiesColoursAndWindows)
{
    EXPECT_EQ(NotificationService::titleFor(ActivityType::habit, "Бег"), "Привычка: Бег");
    EXPECT_EQ(NotificationService::titleFor(ActivityType::task, "Бег"), "Задача: Бег");
    EXPECT_EQ(NotificationService::titleFor(ActivityType::event, "Бег"), "Событие: Бег");

    struct BodyCase {
        QString description;
        std::optional<int> minutes;
        QString body;
    };
    // A description replaces the generated text whatever the lead is. Without one, a missing lead
    // and 0 both mean now, 1 to 59 are shown as minutes, and from 60 on only whole hours are
    // shown: 90 / 60 gives 1 and 150 / 60 gives 2.
    const BodyCase bodies[] = {
        {"Взять воду", 30, "Взять воду"},  {"", std::nullopt, "Начинается сейчас"},
        {"", 0, "Начинается сейчас"},      {"", 1, "Начинается через 1 мин"},
        {"", 45, "Начинается через 45 мин"}, {"", 59, "Начинается через 59 мин"},
        {"", 60, "Начинается через 1 ч"},  {"", 90, "Начинается через 1 ч"},
        {"", 150, "Начинается через 2 ч"},
    };
    for (const auto& c : bodies) {
        // Prints -1 for a missing lead, so that a failure there can be told from the case with 0.
        EXPECT_EQ(NotificationService::bodyFor(c.description, c.minutes), c.body) << c.minutes.value_or(-1);
    }

    // The type decides the colour when the activity has none; a set colour wins, as the task with
    // 0xFF123456 shows.
    EXPECT_EQ(NotificationService::colorFor(ActivityType::habit, std::nullopt), 0xFF4CAF50u);
    EXPECT_EQ(NotificationService::colorFor(ActivityType::task, std::nullopt), 0xFF2196F3u);
    EXPECT_EQ(NotificationService::colorFor(ActivityType::event, std::nullopt), 0xFFFF9800u);
    EXPECT_EQ(NotificationService::colorFor(ActivityType::task, 0xFF123456), 0xFF123456u);

    // The counts lie on both sides of each step: up to 2 activities get 30 days, 3 to 5 get 10, 6
    // to 10 get 5, 11 to 20 get 3, and from 21 on it is 2. The plan shrinks as the count grows, so
    // 2 daily activities over 30 days and 20 over 3 both come to about 60 reminders.
    const std::pair<int, int> windows[] = {{1, 30}, {2, 30}, {3, 10}, {5, 10}, {6, 5},
                                           {10, 5}, {11, 3}, {20, 3}, {21, 2}, {100, 2}};
    for (auto [count, days] : windows) {
        EXPECT_EQ(NotificationService::windowDaysFor(count), days) << count;
    }
}

TEST_F(ServicesNotifications, OneOffReminderCarriesIdTextsChannelColourAndZone)
{
    // 18:30 minus 45 minutes gives 17:45 on the same day. The activity has no colour of its own,
    // so the default for an event is expected.
    Activity a = activity("one", QTime(18, 30), 45, QDate(2026, 12, 16));
    a.type = ActivityType::event;
    schedule(a);

    ASSERT_EQ(platform.pending.size(), 1);
    const auto& r = platform.pending.front();
    EXPECT_EQ(r.id, ReminderIds::oneOff("one"));
    EXPECT_EQ(r.title, "Событие: Зарядка");
    EXPECT_EQ(r.body, "Начинается через 45 мин");
    EXPECT_EQ(r.payload, "one");
    EXPECT_EQ(r.channel, NotificationService::reminderChannel());
    EXPECT_EQ(r.channel.id, "activity_reminders");
    EXPECT_EQ(r.channel.name, "Напоминания о активностях");
    EXPECT_EQ(r.color, 0xFFFF9800u);
    EXPECT_EQ(r.when, at(2026, 12, 16, 17, 45));
    // Comparing two QDateTime values compares instants, so the zone needs a check of its own.
    EXPECT_EQ(r.when.timeZone(), kZone);
}

TEST_F(ServicesNotifications, OneOffReminderTimeRules)
{
    // Due today at 10:00 with 30 minutes' lead, at 09:45: the reminder (09:30) is past.
    clock.set(at(2026, 12, 15, 9, 45));
    schedule(activity("past", QTime(10, 0), 30, QDate(2026, 12, 15)));
    EXPECT_TRUE(platform.pending.isEmpty());
    EXPECT_TRUE(log.contains("⚠️ [NotificationService] Scheduled date is in the past for \"Зарядка\", skipping"));

    // No date, start 08:00, at 09:00: tomorrow at 08:00 minus the lead.
    clock.set(at(2026, 12, 15, 9, 0));
    schedule(activity("nodate", QTime(8, 0), 15));
    ASSERT_EQ(platform.pending.size(), 1);
    EXPECT_EQ(platform.pending.front().when, at(2026, 12, 16, 7, 45));

    // Seconds of the start time are dropped; the override lead wins for the time,
    // the body reads the activity's own lead (none: "now").
    Activity o = activity("override", QTime(20, 0, 42), std::nullopt, QDate(2026, 12, 20));
    o.overrideNotificationMinutesBefore = 10;
    schedule(o);
    // The undated reminder is still pending, so this one is looked up by its activity. The start
    // 20:00:42 becomes 20:00, and 10 minutes earlier is 19:50.
    const auto rs = platform.pendingFor("override");
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.front().when, at(2026, 12, 20, 19, 50));
    EXPECT_EQ(rs.front().body, "Начинается сейчас");
}

TEST_F(ServicesNotifications, NothingIsScheduledWithoutStartLeadOrPermission)
{
    Activity noLead = activity("nolead", QTime(18, 0), std::nullopt, QDate(2026, 12, 16));
    // The helper sets a start in every case, so it is removed by hand below. Planning needs both a
    // start and a lead.
    Activity noStart = activity("nostart", QTime(18, 0), 10, QDate(2026, 12, 16));
    noStart.dueTime.reset();
    schedule(noLead);
    schedule(noStart);
    EXPECT_TRUE(platform.pending.isEmpty());

    // The next activity has a start and a lead, so the missing permission alone holds it back.
    platform.permission = false;
    schedule(activity("denied", QTime(18, 0), 10, QDate(2026, 12, 16)));
    EXPECT_TRUE(platform.pending.isEmpty());
    EXPECT_TRUE(log.contains("Cannot schedule notification for \"Зарядка\": permissions not granted"));
}

TEST_F(ServicesNotifications, RecurringRemindersFollowTheSeriesRule)
{
    // Scheduling a single series plans 7 days ahead, not the 30 that windowDaysFor gives for one
    // activity. A day belongs to the window while its midnight does: the window ends on the 22nd
    // at 09:00, so the occurrence on the 22nd at 10:00 is still planned and the 23rd is not.
    struct Case {
        const char* name;
        Activity activity;
        QList<QDate> expected; // inside the 7-day window from 2026-12-15 09:00
    };
    // Steps of 2 from the 14th give 14, 16, 18, 20 and 22, and the 14th is past. Counting from
    // today would give the odd days instead.
    Activity everyOther = activity("d2", QTime(10, 0), 0, QDate(2026, 12, 14), ActivityPeriodicity::daily);
    everyOther.repeatInterval = 2; // counted from the series' start, not from today
    // The count runs from the first day of the series, so the 13th and 14th use up two of the four
    // and leave the 15th and 16th.
    Activity counted = activity("cnt", QTime(10, 0), 0, QDate(2026, 12, 13), ActivityPeriodicity::daily);
    counted.repeatCount = 4; // 13, 14, 15, 16
    Activity later = activity("later", QTime(10, 0), 0, QDate(2026, 12, 19), ActivityPeriodicity::daily);
    Activity ended = activity("end", QTime(10, 0), 0, QDate(2026, 12, 1), ActivityPeriodicity::daily);
    // The end date itself still counts, although the occurrence at 10:00 is later than the
    // midnight stored here.
    ended.repeatEndDate = at(2026, 12, 17);
    // The series starts on a Wednesday. Wednesday the 16th and Monday the 21st fall inside the
    // window; the next Wednesday, the 23rd, does not.
    Activity weekly = activity("wk", QTime(10, 0), 0, QDate(2026, 12, 2), ActivityPeriodicity::weekly);
    weekly.repeatDays = {1, 3}; // Mondays and Wednesdays
    Activity weekends = activity("we", QTime(10, 0), 0, QDate(2026, 12, 1), ActivityPeriodicity::weekends);
    // 09:10 minus 15 minutes is 08:55, five minutes before the clock, so today drops out although
    // the occurrence itself is still to come.
    Activity early = activity("early", QTime(9, 10), 15, QDate(2026, 12, 1), ActivityPeriodicity::daily);

    const Case cases[] = {
        {"interval 2", everyOther, {QDate(2026, 12, 16), QDate(2026, 12, 18), QDate(2026, 12, 20), QDate(2026, 12, 22)}},
        {"repeat count", counted, {QDate(2026, 12, 15), QDate(2026, 12, 16)}},
        {"starts later", later, {QDate(2026, 12, 19), QDate(2026, 12, 20), QDate(2026, 12, 21), QDate(2026, 12, 22)}},
        {"repeat end", ended, {QDate(2026, 12, 15), QDate(2026, 12, 16), QDate(2026, 12, 17)}},
        {"weekly days", weekly, {QDate(2026, 12, 16), QDate(2026, 12, 21)}},
        {"weekends", weekends, {QDate(2026, 12, 19), QDate(2026, 12, 20)}},
        // Today's 08:55 reminder is past; the walk takes the next days.
        {"past today", early,
         {QDate(2026, 12, 16), QDate(2026, 12, 17), QDate(2026, 12, 18), QDate(2026, 12, 19), QDate(2026, 12, 20),
          QDate(2026, 12, 21), QDate(2026, 12, 22)}},
    };
    for (const auto& c : cases) {
        // The cases share one platform, so each starts from an empty list.
        platform.pending.clear();
        schedule(c.activity);
        const auto got = platform.pendingFor(c.activity.id);
        EXPECT_EQ(dates(got), c.expected) << c.name;
        for (const auto& r : got) {
            const QDate d = r.when.toTimeZone(kZone).date();
            // The id can be rebuilt from the reminder's own day because no lead in these cases
            // crosses midnight.
            EXPECT_EQ(r.id, ReminderIds::occurrence(c.activity.id, d)) << c.name;
            EXPECT_EQ(r.payload, c.activity.id);
        }
    }
}

TEST_F(ServicesNotifications, MonthlyOnThe31stSkipsShortMonths)
{
    clock.set(at(2027, 1, 31, 12, 0));
    Activity monthly = activity("m31", QTime(10, 0), 0, QDate(2026, 10, 31), ActivityPeriodicity::monthly);
    // Called directly to get a 60-day window, which reaches 1 April. On 31 January 10:00 is
    // already past at noon, and February has no 31st and gets no substitute day, so 31 March is
    // the one date left.
    const auto got = service.occurrenceReminders(monthly, {}, 60, clock.now());
    EXPECT_EQ(dates(QList<NotificationRequest>(got.begin(), got.end())),
              (QList<QDate>{QDate(2027, 3, 31)}));
}

TEST_F(ServicesNotifications, DeletedOccurrenceHasNoReminderAndMovedOneFollowsItsTime)
{
    Activity daily = activity("ser", QTime(10, 0), 10, QDate(2026, 12, 1), ActivityPeriodicity::daily);
    ActivityException deleted;
    deleted.id = "x1";
    deleted.activityId = "ser";
    deleted.originalDate = at(2026, 12, 16);
    deleted.isDeleted = true;
    ActivityException moved;
    moved.id = "x2";
    moved.activityId = "ser";
    moved.originalDate = at(2026, 12, 17);
    moved.overrideDueTime = at(2026, 12, 17, 15, 30);
    moved.overrideNotificationMinutesBefore = 60;
    // Belongs to another series, so the 18th must keep its usual reminder at 09:50.
    ActivityException otherSeries = moved;
    otherSeries.activityId = "other";
    otherSeries.originalDate = at(2026, 12, 18);
    exceptions = {deleted, moved, otherSeries};

    schedule(daily);
    const auto got = platform.pendingFor("ser");
    QList<QDateTime> times;
    for (const auto& r : got) {
        times.append(r.when);
    }
    // An ordinary day is reminded at 10:00 minus 10 minutes. The 16th is missing because it is
    // deleted, and the 17th moves to 15:30 with a lead of 60 minutes, which gives 14:30.
    const QList<QDateTime> expected{at(2026, 12, 15, 9, 50), at(2026, 12, 17, 14, 30), at(2026, 12, 18, 9, 50),
                                    at(2026, 12, 19, 9, 50), at(2026, 12, 20, 9, 50), at(2026, 12, 21, 9, 50),
                                    at(2026, 12, 22, 9, 50)};
    EXPECT_EQ(times, expected);
}

TEST_F(ServicesNotifications, OverriddenOccurrenceIsRemindedAsItShowsAndADeletedDayWins)
{
    const Activity daily = activity("ser", QTime(10, 0), 10, QDate(2026, 12, 1), ActivityPeriodicity::daily);
    ActivityException retitled;
    retitled.id = "x1";
    retitled.activityId = "ser";
    retitled.originalDate = at(2026, 12, 16);
    retitled.overrideTitle = QStringLiteral("Зарядка в парке");
    retitled.overrideType = ActivityType::event;
    // 90 minutes before 10:00 is 08:30, and the body rounds the same lead down to 1 hour.
    retitled.overrideNotificationMinutesBefore = 90;
    retitled.overrideColorValue = 0xFF010203;
    // The 17th gets two exceptions with the live one first in the list, so a lookup that stopped
    // at the first match would still produce a reminder.
    ActivityException liveBesideDeleted = retitled;
    liveBesideDeleted.id = "x2";
    liveBesideDeleted.originalDate = at(2026, 12, 17);
    ActivityException deleted = liveBesideDeleted;
    deleted.id = "x3";
    deleted.isDeleted = true;

    // Two days from the 15th at 09:00 take in the 15th, 16th and 17th. With the 17th deleted, two
    // reminders remain.
    const auto got = service.occurrenceReminders(daily, {retitled, liveBesideDeleted, deleted}, 2, clock.now());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].when, at(2026, 12, 15, 9, 50));
    EXPECT_EQ(got[0].title, QStringLiteral("Привычка: Зарядка"));
    // The lead of the occurrence sets both the instant and the body.
    EXPECT_EQ(got[1].when, at(2026, 12, 16, 8, 30));
    EXPECT_EQ(got[1].title, QStringLiteral("Событие: Зарядка в парке"));
    EXPECT_EQ(got[1].body, QStringLiteral("Начинается через 1 ч"));
    EXPECT_EQ(got[1].color, 0xFF010203u);
    // The payload stays the id of the series and not that of the exception, since a tap hands it
    // back as the activity's id.
    EXPECT_EQ(got[1].payload, QStringLiteral("ser"));
}

TEST_F(ServicesNotifications, RescheduleAllSizesTheWindowByCountAndCancelsFirst)
{
    QList<Activity> list;
    for (int i = 0; i < 3; ++i) {
        list.append(activity(QStringLiteral("r%1").arg(i), QTime(20, 0), 5, QDate(2026, 12, 1),
                             ActivityPeriodicity::daily));
    }
    // Not counted: one-off, no start, no lead.
    list.append(activity("plain", QTime(20, 0), 5, QDate(2026, 12, 20)));
    Activity noStart = activity("ns", QTime(20, 0), 5, QDate(2026, 12, 1), ActivityPeriodicity::daily);
    noStart.dueTime.reset();
    list.append(noStart);
    list.append(activity("nl", QTime(20, 0), std::nullopt, QDate(2026, 12, 1), ActivityPeriodicity::daily));

    // Had the last three been counted too, six activities would get a 5-day window and r0 would
    // have 6 reminders, not 11.
    QCoro::waitFor(service.rescheduleAllRecurringActivities(list));
    // Three activities: a 10-day window, the days 15 to 25 (a day counts while its midnight is inside).
    EXPECT_EQ(platform.pendingFor("r0").size(), 11);
    EXPECT_EQ(platform.pendingFor("r2").size(), 11);
    EXPECT_TRUE(platform.pendingFor("plain").isEmpty());
    EXPECT_TRUE(platform.pendingFor("ns").isEmpty());
    EXPECT_TRUE(platform.pendingFor("nl").isEmpty());
    // Each activity's cancel reaches the platform before its schedules.
    const int firstCancel = static_cast<int>(platform.calls.indexOf(QStringLiteral("cancel %1").arg(ReminderIds::oneOff("r1"))));
    const int firstSchedule = static_cast<int>(platform.calls.indexOf(
        QStringLiteral("schedule %1").arg(ReminderIds::occurrence("r1", QDate(2026, 12, 15)))));
    // indexOf returns -1 for a call that was not made, and -1 could pass the comparison below.
    EXPECT_GE(firstCancel, 0);
    EXPECT_LT(firstCancel, firstSchedule);

    // Twenty-one activities: two days.
    platform.pending.clear();
    list.clear();
    for (int i = 0; i < 21; ++i) {
        list.append(activity(QStringLiteral("m%1").arg(i), QTime(20, 0), 5, QDate(2026, 12, 1),
                             ActivityPeriodicity::daily));
    }
    QCoro::waitFor(service.rescheduleAllRecurringActivities(list));
    // The days are the 15th, 16th and 17th, as the midnight of the 17th is still inside the
    // window.
    EXPECT_EQ(platform.pendingFor("m7").size(), 3);
}

TEST_F(ServicesNotifications, CancelRemovesOneOffAndOccurrencesOfThatActivityOnly)
{
    schedule(activity("keep", QTime(20, 0), 5, QDate(2026, 12, 16)));
    schedule(activity("gone", QTime(20, 0), 5, QDate(2026, 12, 1), ActivityPeriodicity::daily));
    // This id begins with the whole of "gone", so a cancel that matched ids by prefix would remove
    // it as well.
    schedule(activity("gone1", QTime(20, 0), 5, QDate(2026, 12, 16)));
    // The 15th to the 22nd: today's reminder at 19:55 is still ahead.
    ASSERT_EQ(platform.pendingFor("gone").size(), 8);

    QCoro::waitFor(service.cancelActivityNotification("gone"));
    EXPECT_TRUE(platform.pendingFor("gone").isEmpty());
    EXPECT_EQ(platform.pendingFor("keep").size(), 1);
    EXPECT_EQ(platform.pendingFor("gone1").size(), 1);
    EXPECT_TRUE(platform.calls.contains(QStringLiteral("cancel %1").arg(ReminderIds::oneOff("gone"))));
}

TEST_F(ServicesNotifications, CancelStartedBeforeScheduleReachesThePlatformFirst)
{
    const Activity a = activity("upd", QTime(20, 0), 5, QDate(2026, 12, 16));
    schedule(a);
    // The gate holds back the platform's listing, which the cancel needs before it removes
    // anything. If the schedule did not wait, it would reach the platform first, and the resumed
    // cancel would then delete the new reminder, because both use the same one-off id. The
    // expected calls show the schedule coming last and its reminder surviving.
    Gate slowListing;
    platform.pendingGate = &slowListing;
    // Drops the calls made by the first scheduling, so that the comparison below sees those of the
    // pair alone.
    platform.calls.clear();

    // As an update does: both started, neither awaited.
    auto cancel = service.cancelActivityNotification("upd");
    auto reschedule = service.scheduleActivityNotification(a);
    slowListing.open();
    QCoro::waitFor(std::move(cancel));
    QCoro::waitFor(std::move(reschedule));

    const QString id = QString::number(ReminderIds::oneOff("upd"));
    EXPECT_EQ(platform.calls, (QStringList{"pending", "cancel " + id, "schedule " + id}));
    EXPECT_EQ(platform.pendingFor("upd").size(), 1);
}

TEST_F(ServicesNotifications, ShouldRescheduleWhenPlannedRemindersAreMissing)
{
    const QList<Activity> list{activity("s", QTime(20, 0), 5, QDate(2026, 12, 1), ActivityPeriodicity::daily),
                               activity("plain", QTime(20, 0), 5, QDate(2026, 12, 20))};
    EXPECT_TRUE(QCoro::waitFor(service.shouldRescheduleNotifications(list)));
    QCoro::waitFor(service.rescheduleAllRecurringActivities(list));
    EXPECT_FALSE(QCoro::waitFor(service.shouldRescheduleNotifications(list)));

    // One series gets 30 days, so the plan made on 15 December ends on 14 January. A day later the
    // window takes in 15 January, and that single missing reminder is enough to ask for a new
    // plan.
    clock.set(at(2026, 12, 16, 9, 0)); // the window moved on by a day
    EXPECT_TRUE(QCoro::waitFor(service.shouldRescheduleNotifications(list)));

    // The one-off has nothing pending either, but this check looks at recurring activities, so the
    // answer is no.
    EXPECT_FALSE(QCoro::waitFor(service.shouldRescheduleNotifications({list[1]})));
    platform.failPending = true;
    // The same list gave true a moment ago. When the platform can't list its reminders, the answer
    // is no and the reason goes to the log.
    EXPECT_FALSE(QCoro::waitFor(service.shouldRescheduleNotifications(list)));
    EXPECT_TRUE(log.contains("Failed to check pending notifications (platform may not support it): "));
}

TEST_F(ServicesNotifications, InitialisationFallbacksAndRetry)
{
    // A failed zone query is logged but does not keep the service from becoming ready.
    platform.failZoneQuery = true;
    QCoro::waitFor(service.ensureInitialized());
    EXPECT_TRUE(service.isInitialized());
    EXPECT_TRUE(log.contains("⚠️ [NotificationService] Platform time-zone query failed"));

    FakeNotificationPlatform other;
    // Two faults at once: the unknown zone falls back to UTC, while the refused start leaves the
    // service unready. The wait still returns normally, so the result has to be read from
    // isInitialized.
    other.zoneName = "Mars/Olympus";
    other.failInitialize = true;
    NotificationService second(other, clock);
    QCoro::waitFor(second.ensureInitialized());
    EXPECT_FALSE(second.isInitialized());
    EXPECT_TRUE(log.contains("Failed to set timezone Mars/Olympus, using UTC: "));
    EXPECT_TRUE(log.contains("❌ [NotificationService] Failed to initialize NotificationService: init refused"));
    EXPECT_EQ(second.timeZone(), QTimeZone::utc());

    other.failInitialize = false; // the next operation tries again
    EXPECT_TRUE(QCoro::waitFor(second.checkPermissions()));
    EXPECT_TRUE(second.isInitialized());
    // Counts the refused attempt as well as the retry that checkPermissions made by itself.
    EXPECT_EQ(other.initializeCount, 2);
}

TEST_F(ServicesNotifications, TapHandsBackTheActivityId)
{
    QString tapped;
    service.setTapObserver([&](const QString& id) { tapped = id; });
    QCoro::waitFor(service.ensureInitialized());
    // Initialisation installs the tap handler on the platform. If it is missing the test stops
    // here and does not call it.
    ASSERT_TRUE(platform.onTap);
    platform.onTap("act-7");
    EXPECT_EQ(tapped, "act-7");
}

TEST_F(ServicesNotifications, FailuresAreLoggedAndSwallowed)
{
    platform.failSchedule = true;
    schedule(activity("f", QTime(20, 0), 5, QDate(2026, 12, 16)));
    EXPECT_TRUE(log.contains("❌ [NotificationService] Failed to schedule notification: schedule refused"));

    platform.failPending = true;
    const PendingNotifications failed = QCoro::waitFor(service.getPendingNotifications());
    EXPECT_TRUE(failed.lines.isEmpty());
    EXPECT_EQ(failed.error, QStringLiteral("listing unsupported")) << "an empty list is no answer";
    EXPECT_TRUE(log.contains("Failed to get pending notifications: listing unsupported"));
    // Cancelling lists the pending reminders to find those of the activity, so a refused listing
    // makes the cancel fail too.
    QCoro::waitFor(service.cancelActivityNotification("f"));
    EXPECT_TRUE(log.contains("Failed to cancel notification for activity f: listing unsupported"));
}

TEST_F(ServicesNotifications, TestNotificationsUseTheTestChannel)
{
    EXPECT_TRUE(QCoro::waitFor(service.scheduleTestNotification()).ok());
    ASSERT_EQ(platform.pending.size(), 1);
    EXPECT_EQ(platform.pending.front().channel.id, "test_channel");
    EXPECT_EQ(platform.pending.front().when, clock.now().addSecs(10));
    // An immediate notification goes to `shown`, so the pending list still holds just the one
    // planned above.
    EXPECT_TRUE(QCoro::waitFor(service.showImmediateNotification()).ok());
    ASSERT_EQ(platform.shown.size(), 1);
    EXPECT_EQ(platform.shown.front().channel.name, "Test Notifications");
    const auto pending = QCoro::waitFor(service.getPendingNotifications());
    EXPECT_FALSE(pending.error.has_value());
    ASSERT_EQ(pending.lines.size(), 1);
    // The planned time is 09:00:10, and the text is checked down to the minute.
    EXPECT_TRUE(pending.lines.front().contains("2026-12-15 09:00"));

    platform.permission = false;
    EXPECT_EQ(QCoro::waitFor(service.showImmediateNotification()),
              NotificationOutcome::failed(NotificationService::kPermissionDenied));
    EXPECT_TRUE(log.contains("❌ [NotificationService] Permissions denied, cannot show notification"));
    EXPECT_TRUE(platform.calls.contains("request"));
}

// The developer tools tell the user whether the platform did what was
// asked: every failing step comes back with its reason.
TEST_F(ServicesNotifications, TheToolCallsTellWhetherThePlatformDidIt)
{
    platform.permission = false;
    EXPECT_EQ(QCoro::waitFor(service.scheduleTestNotification()),
              NotificationOutcome::failed(NotificationService::kPermissionDenied));
    EXPECT_TRUE(platform.pending.isEmpty());

    // Permission is granted again before the next fault is switched on, so the reason returned
    // must come from the refused schedule.
    platform.permission = true;
    platform.failSchedule = true;
    EXPECT_EQ(QCoro::waitFor(service.scheduleTestNotification()),
              NotificationOutcome::failed(NotificationService::kNotScheduled));
    EXPECT_TRUE(log.contains("Failed to schedule test notification: schedule refused")) << "the detail is logged";
    // The same two series are planned with scheduling refused, with everything working, and with
    // listing refused, so the platform alone accounts for the different outcomes.
    const QList<Activity> recurring{activity("r1", QTime(20, 0), 5, QDate(2026, 12, 14), ActivityPeriodicity::daily),
                                    activity("r2", QTime(21, 0), 5, QDate(2026, 12, 14), ActivityPeriodicity::daily)};
    EXPECT_EQ(QCoro::waitFor(service.rescheduleAllRecurringActivities(recurring)),
              NotificationOutcome::failed(NotificationService::kNotRescheduled));
    EXPECT_TRUE(log.contains("Failed to schedule notification: schedule refused")) << "the detail is logged";
    platform.failSchedule = false;
    EXPECT_TRUE(QCoro::waitFor(service.rescheduleAllRecurringActivities(recurring)).ok());
    EXPECT_FALSE(platform.pending.isEmpty());
    EXPECT_TRUE(QCoro::waitFor(service.rescheduleAllRecurringActivities({})).ok()) << "nothing to plan is no failure";

    // Scheduling works again at this point, so the failure comes from the cancel that precedes it.
    platform.failPending = true;
    EXPECT_EQ(QCoro::waitFor(service.rescheduleAllRecurringActivities(recurring)),
              NotificationOutcome::failed(NotificationService::kNotRescheduled))
        << "a reminder that could not be cancelled first is a failure too";
    EXPECT_TRUE(log.contains("Failed to cancel notification for activity r1: listing unsupported"))
        << "the detail is logged";
}

// A desktop without a notification service: the test tools say so in the
// user's language, the platform's own words go to the log, and nothing is
// planned that would be dropped unseen.
TEST_F(ServicesNotifications, ADesktopThatShowsNothingIsReportedNotHidden)
{
    platform.failDelivery = true;
    const NotificationOutcome unavailable = NotificationOutcome::failed(NotificationService::kDesktopUnavailable);
    EXPECT_EQ(QCoro::waitFor(service.checkDelivery()), unavailable);
    EXPECT_EQ(QCoro::waitFor(service.showImmediateNotification()), unavailable);
    EXPECT_EQ(QCoro::waitFor(service.scheduleTestNotification()), unavailable);
    // The platform is not set to refuse schedules here, so an empty list shows that the service
    // stopped before planning.
    EXPECT_TRUE(platform.pending.isEmpty());
    EXPECT_TRUE(log.contains("Failed to show immediate notification: org.freedesktop.DBus.Error.ServiceUnknown"));
    EXPECT_TRUE(log.contains("Notifications cannot be shown: org.freedesktop.DBus.Error.ServiceUnknown"));
    EXPECT_TRUE(QCoro::waitFor(service.checkPermissions())) << "the permission itself is there";

    // The failure is not remembered: the same service succeeds as soon as the platform can deliver
    // again.
    platform.failDelivery = false;
    EXPECT_TRUE(QCoro::waitFor(service.checkDelivery()).ok());
    EXPECT_TRUE(QCoro::waitFor(service.scheduleTestNotification()).ok());
    EXPECT_EQ(platform.pending.size(), 1);
}

TEST(ServicesNotificationsUnready, AServiceThatCannotStartSaysSo)
{
    test::FakeNotificationPlatform platform;
    // Set before the first call, so each operation below attempts to start the service, fails, and
    // returns the same reason.
    platform.failInitialize = true;
    test::FakeClock clock;
    NotificationService service(platform, clock);
    const QString reason = NotificationService::kNotReady;
    EXPECT_EQ(QCoro::waitFor(service.showImmediateNotification()), NotificationOutcome::failed(reason));
    EXPECT_EQ(QCoro::waitFor(service.scheduleTestNotification()), NotificationOutcome::failed(reason));
    // Readiness comes before the contents of the list: a ready service accepts an empty list, but
    // this one still reports that it could not start.
    EXPECT_EQ(QCoro::waitFor(service.rescheduleAllRecurringActivities({})), NotificationOutcome::failed(reason));
    EXPECT_EQ(QCoro::waitFor(service.getPendingNotifications()).error, reason);
    EXPECT_TRUE(platform.shown.isEmpty());
}

} // namespace
} // namespace orvane
