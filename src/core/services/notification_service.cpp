/*
 * Turns activities into reminder requests and hands them to the platform, which holds them until
 * they are due. The work that plans, cancels or shows takes m_platformMutex first and then awaits
 * ensureInitialized, which uses m_initMutex inside it, so the two are always taken in that order.
 * Methods ending in Unlocked rely on the caller holding the platform lock. One-off activities get
 * one request, recurring ones a request per occurrence inside a window of days. Platform errors
 * are caught here and become log lines, outcomes or plain false.
 */
#include "core/services/notification_service.h"

#include "core/services/notifications/reminder_ids.h"
#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/activity_occurrence.h"

#include <QSet>

#include <exception>

namespace orvane {

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

NotificationService::NotificationService(NotificationPlatform& platform, const Clock& clock,
                                         ExceptionsLoader loadExceptions)
    : m_platform(platform), m_clock(clock), m_loadExceptions(std::move(loadExceptions))
{
}

// Starts the initialisation without waiting for it. The pointer is passed as a parameter because
// parameters are copied into the coroutine's frame, while a capture would live in the temporary
// lambda, which is gone at the end of the statement. The service has to outlive the run.
void NotificationService::startInitialization()
{
    [](NotificationService* self) -> QCoro::Task<> { co_await self->ensureInitialized(); }(this);
}

const NotificationChannel& NotificationService::reminderChannel()
{
    static const NotificationChannel channel{
        QStringLiteral("activity_reminders"),
        QStringLiteral("Напоминания о активностях"),
        QStringLiteral("Уведомления о предстоящих активностях"),
        NotificationImportance::high,
    };
    return channel;
}

const NotificationChannel& NotificationService::testChannel()
{
    static const NotificationChannel channel{
        QStringLiteral("test_channel"),
        QStringLiteral("Test Notifications"),
        QStringLiteral("Test notification channel"),
        NotificationImportance::high,
    };
    return channel;
}

// Both a start time and a lead are needed. A lead of 0 still counts, since it is a value and means
// a reminder at the start itself; only an absent lead means no reminder.
bool NotificationService::isRemindable(const Activity& activity)
{
    const auto start = ActivityEffective::effectiveDueTime(activity);
    const auto lead = ActivityEffective::effectiveNotificationMinutesBefore(activity);
    return start.has_value() && lead.has_value();
}

QString NotificationService::titleFor(ActivityType type, const QString& title)
{
    // There is no default branch, so a compiler can warn when an enumerator is added. The return
    // after the switch covers a value outside the enumeration and leaves the title without a
    // prefix.
    switch (type) {
    case ActivityType::habit:
        return QStringLiteral("Привычка: ") + title;
    case ActivityType::task:
        return QStringLiteral("Задача: ") + title;
    case ActivityType::event:
        return QStringLiteral("Событие: ") + title;
    }
    return title;
}

// The activity's own description wins over the generated text. Without one, an absent or
// non-positive lead reads as starting now, 59 is given in minutes, and 60 becomes 1 hour, with
// whole hours from there on.
QString NotificationService::bodyFor(const QString& description, std::optional<int> ownMinutesBefore)
{
    if (!description.isEmpty()) {
        return description;
    }
    const int m = ownMinutesBefore.value_or(0);
    if (m <= 0) {
        return QStringLiteral("Начинается сейчас");
    }
    if (m < 60) {
        return QStringLiteral("Начинается через %1 мин").arg(m);
    }
    return QStringLiteral("Начинается через %1 ч").arg(m / 60);
}

quint32 NotificationService::colorFor(ActivityType type, std::optional<qint64> colorValue)
{
    // The stored colour is 64-bit and the cast keeps its low 32 bits. An opaque ARGB value does
    // not fit a signed 32-bit integer: 4283215696 and its signed form -11751600 both come out as
    // 0xFF4CAF50.
    if (colorValue) {
        return static_cast<quint32>(*colorValue);
    }
    switch (type) {
    case ActivityType::habit:
        return 0xFF4CAF50u;
    case ActivityType::task:
        return 0xFF2196F3u;
    case ActivityType::event:
        return 0xFFFF9800u;
    }
    return 0xFF2196F3u;
}

// The more recurring activities there are, the fewer days are planned ahead, which holds down the
// number of pending requests. At one occurrence a day, 2 activities over 30 days and 20 over 3
// days both make about 60. Above 20 the window stays at 2 days and the total grows with the count.
// The renewal and the check for it must both use this function, or they would disagree on what is
// missing.
int NotificationService::windowDaysFor(int recurringCount)
{
    if (recurringCount <= 2) {
        return 30;
    }
    if (recurringCount <= 5) {
        return 10;
    }
    if (recurringCount <= 10) {
        return 5;
    }
    if (recurringCount <= 20) {
        return 3;
    }
    return 2;
}

// The zone is set during initialisation, so callers await ensureInitialized before they plan with
// this time.
QDateTime NotificationService::now() const
{
    return m_clock.now().toTimeZone(m_zone);
}

NotificationRequest NotificationService::requestFor(const Activity& activity, int id, const QDateTime& when) const
{
    NotificationRequest request;
    request.id = id;
    request.title = titleFor(activity.type, activity.title);
    request.body = bodyFor(activity.description, activity.notificationMinutesBefore);
    // The payload ties a request to its activity: cancelUnlocked finds an activity's pending
    // requests by it, and a tap passes it to the observer.
    request.payload = activity.id;
    request.channel = reminderChannel();
    request.color = colorFor(activity.type, activity.colorValue);
    request.when = when;
    return request;
}

// Gives the moment of the reminder, not of the start, or nothing when the start, the lead or a
// valid day is missing. The result may already lie in the past, so callers compare it with the
// current time.
std::optional<QDateTime> NotificationService::oneOffReminderTime(const Activity& activity, const QDateTime& nowTime) const
{
    const auto start = ActivityEffective::effectiveDueTime(activity);
    const auto lead = ActivityEffective::effectiveNotificationMinutesBefore(activity);
    if (!start || !lead) {
        return std::nullopt;
    }
    const QDateTime localNow = nowTime.toTimeZone(m_zone);
    // Only the hour and minute of the start are used; its date is ignored, because the day comes
    // from the due date or from today.
    const QTime at(start->time().hour(), start->time().minute());
    QDate day;
    if (activity.dueDate) {
        day = activity.dueDate->date();
    } else {
        day = localNow.date();
        // Without a due date the next time the clock shows the start is meant. With a start at
        // 09:00 and a lead of 30, at 10:00 the day moves to tomorrow and the reminder falls at
        // 08:30 tomorrow; at 08:00 it stays today at 08:30.
        if (QDateTime(day, at, m_zone) < localNow) {
            day = day.addDays(1);
        }
    }
    const QDateTime when(day, at, m_zone);
    if (!when.isValid()) {
        return std::nullopt;
    }
    // The lead is taken off as elapsed seconds, so a lead longer than the time since midnight
    // moves into the day before. The 64-bit factor keeps the product from overflowing an int.
    return when.addSecs(-60LL * *lead);
}

// Plans without touching the platform, so scheduleRecurring can send the list and
// shouldRescheduleNotifications can merely compare it. For the same input and time both see the
// same requests, in day order.
std::vector<NotificationRequest> NotificationService::occurrenceReminders(const Activity& activity,
                                                                          const QList<ActivityException>& exceptions,
                                                                          int windowDays,
                                                                          const QDateTime& nowTime) const
{
    std::vector<NotificationRequest> reminders;
    const auto start = ActivityEffective::effectiveDueTime(activity);
    const auto lead = ActivityEffective::effectiveNotificationMinutesBefore(activity);
    if (!start || !lead) {
        return reminders;
    }
    const QDateTime localNow = nowTime.toTimeZone(m_zone);
    const QDateTime end = localNow.addSecs(24LL * 3600 * windowDays);
    // Calendar days from today, each tested by the activity's own recurrence
    // rule, so a reminder comes only on a day the activity occurs.
    QDate date = localNow.date();
    // A day is included when its midnight is not after the end of the window, so the last day
    // counts whole. With a window of 2 days at 10:00 on Monday, the end is 10:00 on Wednesday and
    // an occurrence at 18:00 on Wednesday is still planned. The step limit bounds the walk
    // whatever window is passed.
    for (int step = 0; step < kMaxWalkSteps && QDateTime(date, QTime(0, 0), m_zone) <= end; ++step, date = date.addDays(1)) {
        // The occurrence as the lists show it: a deleted one has no
        // reminder, an overridden one is reminded at its own time and text.
        const auto shown = ActivityOccurrence::onDay(activity, exceptions, date);
        if (!shown) {
            continue;
        }
        const auto shownStart = ActivityEffective::effectiveDueTime(*shown);
        const auto shownLead = ActivityEffective::effectiveNotificationMinutesBefore(*shown);
        if (!shownStart || !shownLead) {
            continue;
        }
        const QDateTime startTime = *shownStart;
        const int minutes = *shownLead;
        const QDateTime at(date, QTime(startTime.time().hour(), startTime.time().minute()), m_zone);
        if (!at.isValid()) {
            continue;
        }
        const QDateTime when = at.addSecs(-60LL * minutes);
        // Today's occurrence is dropped once its reminder time has passed, even if the start is
        // still ahead. One due exactly now is kept.
        if (when < localNow) {
            continue;
        }
        // Text, lead and payload come from the occurrence as shown, but the id is built from the
        // series' id and the day, so planning the same day again gives the same id and replaces
        // the pending request. For cancelUnlocked to find it, the shown occurrence must carry the
        // series' id.
        reminders.push_back(requestFor(*shown, ReminderIds::occurrence(activity.id, date), when));
    }
    return reminders;
}

// Returns normally even when the start failed, so callers that need a ready platform test
// m_initialized afterwards. The flag stays false after a failure, which makes the next call try
// again.
QCoro::Task<> NotificationService::ensureInitialized()
{
    if (m_initialized) {
        co_return;
    }
    // A second caller waits for the running initialisation instead of
    // repeating it.
    co_await m_initMutex.lock();
    AsyncMutexGuard guard(m_initMutex);
    // Checked again because another caller may have finished the start while this one waited for
    // the lock. If that start failed, this caller makes its own attempt.
    if (m_initialized) {
        co_return;
    }
    co_await initializeNotifications();
}

QCoro::Task<> NotificationService::initializeNotifications()
{
    try {
        QString name;
        // The inner try keeps a failed zone query from failing the whole start: the system zone is
        // used in its place, and a name Qt does not know falls back to UTC.
        try {
            name = co_await m_platform.localTimeZoneName();
        } catch (const std::exception& e) {
            m_log.warning(QStringLiteral("Platform time-zone query failed, using the fallback"), e);
            name = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        }
        const QTimeZone zone(name.toUtf8());
        if (zone.isValid()) {
            m_zone = zone;
        } else {
            m_log.warning(QStringLiteral("Failed to set timezone ") + name
                          + QStringLiteral(", using UTC: unknown time zone"));
            m_zone = QTimeZone::utc();
        }
        // Every task is built in a local before it is awaited: g++ 12
        // destroys temporaries made inside a co_await operand twice.
        auto initializing = m_platform.initialize([this](const QString& payload) {
            // The observer is looked up when a tap arrives, so one set after the initialisation is
            // still reached, and a tap without one is ignored.
            if (m_tapObserver) {
                m_tapObserver(payload);
            }
        });
        co_await initializing;
        // Set only after the platform has finished its own start; an exception before this point
        // leaves the service not ready and keeps the reason in m_initError.
        m_initialized = true;
        m_initError.clear();
    } catch (const std::exception& e) {
        m_initError = errorText(e);
        m_log.error(QStringLiteral("Failed to initialize NotificationService: ") + errorText(e));
    }
}

NotificationOutcome NotificationService::readiness() const
{
    if (m_initialized) {
        return NotificationOutcome::done();
    }
    // The platform's reason was logged when the start failed.
    return NotificationOutcome::failed(kNotReady);
}

QCoro::Task<bool> NotificationService::requestPermissions()
{
    co_await ensureInitialized();
    try {
        const bool granted = co_await m_platform.requestPermission();
        co_return granted;
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Failed to request notification permissions: ") + errorText(e));
    }
    co_return false;
}

QCoro::Task<bool> NotificationService::checkPermissions()
{
    co_await ensureInitialized();
    try {
        const bool granted = co_await m_platform.checkPermission();
        co_return granted;
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Failed to check notification permissions: ") + errorText(e));
    }
    co_return false;
}

// Without a loader there are no exceptions to apply. A loader's error is not caught here: each
// caller decides whether to give up or to plan without exceptions.
QCoro::Task<QList<ActivityException>> NotificationService::loadExceptions()
{
    if (!m_loadExceptions) {
        co_return QList<ActivityException>{};
    }
    auto exceptions = co_await m_loadExceptions();
    co_return exceptions;
}

// The activity is taken by value because the coroutine may suspend at the first lock, after which
// a caller's reference could be gone. The methods below may take references, since this frame
// holds the copy while it awaits them. Failures are only logged; the caller gets no result.
QCoro::Task<> NotificationService::scheduleActivityNotification(Activity activity)
{
    co_await m_platformMutex.lock();
    AsyncMutexGuard guard(m_platformMutex);
    co_await ensureInitialized();
    if (!isRemindable(activity)) {
        co_return;
    }
    const bool granted = co_await checkPermissions();
    if (!granted) {
        m_log.warning(QStringLiteral("Cannot schedule notification for ") + quoted(activity.title)
                      + QStringLiteral(": permissions not granted"));
        co_return;
    }
    try {
        if (activity.periodicity != ActivityPeriodicity::none) {
            const auto exceptions = co_await loadExceptions();
            auto scheduling = scheduleRecurring(activity, exceptions, kSingleActivityWindowDays);
            co_await scheduling;
        } else {
            co_await scheduleOneOff(activity);
        }
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Failed to schedule notification for activity ") + activity.id
                        + QStringLiteral(": ") + errorText(e),
                    errorText(e));
    }
}

QCoro::Task<> NotificationService::scheduleOneOff(const Activity& activity)
{
    // One reading of the time serves both the choice of the day and the test for the past, so the
    // two cannot disagree around midnight.
    const QDateTime nowTime = now();
    const auto when = oneOffReminderTime(activity, nowTime);
    if (!when) {
        m_log.warning(QStringLiteral("Cannot schedule notification for ") + quoted(activity.title)
                      + QStringLiteral(": scheduled date is null"));
        co_return;
    }
    if (*when < nowTime) {
        m_log.warning(QStringLiteral("Scheduled date is in the past for ") + quoted(activity.title)
                      + QStringLiteral(", skipping"));
        co_return;
    }
    try {
        auto scheduling = m_platform.schedule(requestFor(activity, ReminderIds::oneOff(activity.id), *when));
        co_await scheduling;
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Failed to schedule notification: ") + errorText(e), errorText(e));
    }
}

QCoro::Task<NotificationOutcome> NotificationService::scheduleRecurring(const Activity& activity,
                                                                        const QList<ActivityException>& exceptions,
                                                                        int windowDays)
{
    NotificationOutcome outcome;
    const auto reminders = occurrenceReminders(activity, exceptions, windowDays, now());
    if (reminders.empty()) {
        m_log.warning(QStringLiteral("No occurrences found for recurring activity: ") + activity.title);
        co_return outcome;
    }
    // One failed request does not stop the rest. The first error is the one returned, and having
    // no occurrences in the window is not a failure.
    for (const auto& request : reminders) {
        try {
            auto scheduling = m_platform.schedule(request);
            co_await scheduling;
        } catch (const std::exception& e) {
            m_log.error(QStringLiteral("Failed to schedule notification: ") + errorText(e));
            if (outcome.ok()) {
                outcome = NotificationOutcome::failed(errorText(e));
            }
        }
    }
    co_return outcome;
}

QCoro::Task<> NotificationService::cancelActivityNotification(QString activityId)
{
    co_await m_platformMutex.lock();
    AsyncMutexGuard guard(m_platformMutex);
    // Initialises first: reminders kept from an earlier run must go too.
    co_await ensureInitialized();
    if (!m_initialized) {
        co_return;
    }
    auto cancelling = cancelUnlocked(activityId);
    co_await cancelling;
}

// Needs m_platformMutex held by the caller. It collects ids from the platform's pending list by
// payload instead of computing them from dates, because the recurrence may have changed since they
// were planned. The one-off id is always added, so an activity that has become recurring loses its
// old single reminder too.
QCoro::Task<NotificationOutcome> NotificationService::cancelUnlocked(const QString& activityId)
{
    try {
        QSet<int> ids{ReminderIds::oneOff(activityId)};
        const auto pending = co_await m_platform.pendingRequests();
        for (const auto& request : pending) {
            if (request.payload == activityId) {
                ids.insert(request.id);
            }
        }
        QList<int> ordered(ids.begin(), ids.end());
        // A set has no defined order; sorting makes the cancellations run in the same order for
        // the same ids. The first one that throws ends the loop, and later ids stay pending.
        std::sort(ordered.begin(), ordered.end());
        for (int id : ordered) {
            co_await m_platform.cancel(id);
        }
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Failed to cancel notification for activity ") + activityId
                    + QStringLiteral(": ") + errorText(e));
        co_return NotificationOutcome::failed(errorText(e));
    }
    co_return NotificationOutcome::done();
}

// Holds the platform lock for the whole run, so no other locked operation comes between cancelling
// an activity's reminders and planning them anew. One-off activities are left alone.
QCoro::Task<NotificationOutcome> NotificationService::rescheduleAllRecurringActivities(QList<Activity> activities)
{
    co_await m_platformMutex.lock();
    AsyncMutexGuard guard(m_platformMutex);
    co_await ensureInitialized();
    if (!m_initialized) {
        co_return readiness();
    }
    QList<Activity> kept;
    for (const auto& a : activities) {
        if (isRemindable(a) && a.periodicity != ActivityPeriodicity::none) {
            kept.append(a);
        }
    }
    if (kept.isEmpty()) {
        co_return NotificationOutcome::done();
    }
    // The window depends on the recurring activities that have reminders, not on the length of the
    // list: 40 activities of which 4 qualify give 10 days.
    const int window = windowDaysFor(static_cast<int>(kept.size()));
    QList<ActivityException> exceptions;
    try {
        // If loading fails, the list stays empty and the reminders are planned from the plain
        // recurrence rules, which is preferred to planning none.
        exceptions = co_await loadExceptions();
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Failed to load activity exceptions: ") + errorText(e));
    }
    // A failure is reported once; every activity is still tried. Each step
    // logged the platform's own (English) reason.
    NotificationOutcome outcome;
    // Any failed step turns the outcome into the one fixed text, whatever message the step
    // carried; later failures change nothing.
    const auto keepFirst = [&outcome](const NotificationOutcome& step) {
        if (outcome.ok() && !step.ok()) {
            outcome = NotificationOutcome::failed(kNotRescheduled);
        }
    };
    for (const auto& activity : kept) {
        try {
            auto cancelling = cancelUnlocked(activity.id);
            const NotificationOutcome cancelled = co_await cancelling;
            keepFirst(cancelled);
            auto scheduling = scheduleRecurring(activity, exceptions, window);
            const NotificationOutcome scheduled = co_await scheduling;
            keepFirst(scheduled);
        } catch (const std::exception& e) {
            m_log.error(QStringLiteral("Failed to reschedule activity ") + activity.id + QStringLiteral(": ")
                        + errorText(e));
            keepFirst(NotificationOutcome::failed(errorText(e)));
        }
    }
    co_return outcome;
}

// Takes no platform lock itself, because scheduleActivityNotification takes it for each activity.
QCoro::Task<> NotificationService::replanLostOneOffReminders(QList<Activity> activities)
{
    co_await ensureInitialized();
    if (!m_initialized || !m_platform.lostPendingRequests()) {
        co_return;
    }
    const QDateTime nowTime = now();
    for (const auto& activity : activities) {
        // Recurring activities are left to the renewal. One without a due date is passed over,
        // since oneOffReminderTime would put it on today or tomorrow, whatever day its lost
        // reminder had.
        if (activity.periodicity != ActivityPeriodicity::none || !isRemindable(activity) || !activity.dueDate) {
            continue;
        }
        const auto when = oneOffReminderTime(activity, nowTime);
        if (!when || *when < nowTime) {
            continue;
        }
        auto scheduling = scheduleActivityNotification(activity);
        co_await scheduling;
    }
}

// Only reads, and answers true at the first planned reminder whose id is not pending. Ids are all
// that is compared, and an occurrence's id comes from the activity and the day. An error, also
// from loading the exceptions, gives false, so no renewal is asked for on an unknown state.
QCoro::Task<bool> NotificationService::shouldRescheduleNotifications(QList<Activity> activities)
{
    co_await ensureInitialized();
    try {
        QList<Activity> kept;
        for (const auto& a : activities) {
            if (isRemindable(a) && a.periodicity != ActivityPeriodicity::none) {
                kept.append(a);
            }
        }
        if (kept.isEmpty()) {
            co_return false;
        }
        const auto pending = co_await m_platform.pendingRequests();
        QSet<int> pendingIds;
        for (const auto& request : pending) {
            pendingIds.insert(request.id);
        }
        const auto exceptions = co_await loadExceptions();
        // Renew when any reminder the full renewal would plan is missing:
        // the window moved on, an activity changed, or the platform lost them.
        const int window = windowDaysFor(static_cast<int>(kept.size()));
        const QDateTime nowTime = now();
        for (const auto& activity : kept) {
            for (const auto& request : occurrenceReminders(activity, exceptions, window, nowTime)) {
                if (!pendingIds.contains(request.id)) {
                    co_return true;
                }
            }
        }
        co_return false;
    } catch (const std::exception& e) {
        m_log.warning(QStringLiteral("Failed to check pending notifications (platform may not support it): ")
                      + errorText(e));
    }
    co_return false;
}

QCoro::Task<PendingNotifications> NotificationService::getPendingNotifications()
{
    co_await ensureInitialized();
    if (!m_initialized) {
        co_return PendingNotifications{{}, readiness().error};
    }
    QStringList lines;
    try {
        const auto pending = co_await m_platform.pendingRequests();
        for (const auto& r : pending) {
            // The three texts go into one arg call, which fills them in a single pass, so a title
            // that itself contains %3 is not taken for a placeholder.
            lines.append(QStringLiteral("ID: %1, %2 — %3, %4")
                             .arg(r.id)
                             .arg(r.title, r.body, r.when.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
        }
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Failed to get pending notifications: ") + errorText(e));
        // Lines already collected are dropped: the result is either the full list or an error.
        co_return PendingNotifications{{}, errorText(e)};
    }
    co_return PendingNotifications{lines, std::nullopt};
}

// Asks the user only when the permission is not already there. Both calls take no platform lock,
// so they can run while the test methods hold it.
QCoro::Task<bool> NotificationService::permissionsForTest()
{
    // Awaited into locals: g++ 12 leaks the frame of a task awaited inside
    // a condition.
    const bool granted = co_await checkPermissions();
    if (granted) {
        co_return true;
    }
    const bool requested = co_await requestPermissions();
    co_return requested;
}

QCoro::Task<NotificationOutcome> NotificationService::scheduleTestNotification()
{
    co_await m_platformMutex.lock();
    AsyncMutexGuard guard(m_platformMutex);
    co_await ensureInitialized();
    if (!m_initialized) {
        co_return readiness();
    }
    const bool granted = co_await permissionsForTest();
    if (!granted) {
        m_log.warning(QStringLiteral("Permissions denied for test notification"));
        co_return NotificationOutcome::failed(kPermissionDenied);
    }
    // Planned here, shown by the desktop: a desktop that shows nothing
    // would drop it unseen in 10 s.
    auto checking = checkDeliveryUnlocked();
    const NotificationOutcome reachable = co_await checking;
    if (!reachable.ok()) {
        co_return reachable;
    }
    try {
        NotificationRequest request;
        // The fixed id means that pressing again within the 10 s replaces the waiting test instead
        // of adding a second one.
        request.id = kTestScheduledId;
        request.title = QStringLiteral("Тестовое напоминание");
        request.body = QStringLiteral("Это напоминание запланировано 10 секунд назад");
        request.payload = QStringLiteral("test");
        request.channel = testChannel();
        request.color = 0xFF2196F3u;
        // Read after the permission and delivery checks, so the 10 s run from the planning and not
        // from the call, which may have waited for the user's answer.
        request.when = now().addSecs(10);
        auto scheduling = m_platform.schedule(request);
        co_await scheduling;
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Failed to schedule test notification: ") + errorText(e), errorText(e));
        co_return NotificationOutcome::failed(kNotScheduled);
    }
    co_return NotificationOutcome::done();
}

QCoro::Task<NotificationOutcome> NotificationService::showImmediateNotification()
{
    co_await m_platformMutex.lock();
    AsyncMutexGuard guard(m_platformMutex);
    co_await ensureInitialized();
    if (!m_initialized) {
        co_return readiness();
    }
    const bool granted = co_await permissionsForTest();
    if (!granted) {
        m_log.error(QStringLiteral("Permissions denied, cannot show notification"));
        co_return NotificationOutcome::failed(kPermissionDenied);
    }
    try {
        NotificationRequest request;
        request.id = kTestImmediateId;
        request.title = QStringLiteral("Тестовое уведомление");
        request.body = QStringLiteral("Уведомления работают");
        request.payload = QStringLiteral("test");
        request.channel = testChannel();
        request.color = 0xFF2196F3u;
        request.when = now();
        auto showing = m_platform.show(request);
        co_await showing;
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Failed to show immediate notification: ") + errorText(e), errorText(e));
        co_return NotificationOutcome::failed(kDesktopUnavailable);
    }
    co_return NotificationOutcome::done();
}

QCoro::Task<NotificationOutcome> NotificationService::checkDelivery()
{
    co_await m_platformMutex.lock();
    AsyncMutexGuard guard(m_platformMutex);
    co_await ensureInitialized();
    if (!m_initialized) {
        co_return readiness();
    }
    auto checking = checkDeliveryUnlocked();
    const NotificationOutcome outcome = co_await checking;
    co_return outcome;
}

// Split from checkDelivery so that scheduleTestNotification, which already holds the platform
// lock, can run the check without locking again. The platform's reason goes to the log, while the
// outcome carries a fixed text.
QCoro::Task<NotificationOutcome> NotificationService::checkDeliveryUnlocked()
{
    try {
        auto checking = m_platform.checkDelivery();
        co_await checking;
    } catch (const std::exception& e) {
        m_log.error(QStringLiteral("Notifications cannot be shown: ") + errorText(e), errorText(e));
        co_return NotificationOutcome::failed(kDesktopUnavailable);
    }
    co_return NotificationOutcome::done();
}

} // namespace orvane
