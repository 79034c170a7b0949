#pragma once

#include "core/services/notification_platform.h"
#include "core/services/notifications/async_mutex.h"
#include "core/utils/clock.h"
#include "core/utils/logger.h"
#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <vector>

namespace orvane {

// Whether the platform carried a request out; when it did not, the reason,
// as the developer tools show it.
struct NotificationOutcome {
    std::optional<QString> error;

    bool ok() const { return !error.has_value(); }
    static NotificationOutcome done() { return {}; }
    static NotificationOutcome failed(QString reason) { return {std::move(reason)}; }
    friend bool operator==(const NotificationOutcome&, const NotificationOutcome&) = default;
};

// The pending reminders as text, or why the platform could not list them
// (an empty list is then no answer).
struct PendingNotifications {
    QStringList lines;
    std::optional<QString> error;
};

// Turns activities with a start time and a reminder lead into local
// notifications: one for a one-off activity, one per occurrence inside a
// look-ahead window for a recurring one. Every operation catches and logs its
// own errors: a platform that cannot notify costs the reminders, nothing else.
class NotificationService {
public:
    // All stored activity exceptions; a recurring activity's reminders skip
    // its deleted occurrences and follow its moved ones.
    using ExceptionsLoader = std::function<QCoro::Task<QList<ActivityException>>()>;
    using TapObserver = std::function<void(const QString& activityId)>;

    static constexpr int kMaxWalkSteps = 101;
    // Look-ahead of a single recurring activity scheduled on its own.
    static constexpr int kSingleActivityWindowDays = 7;
    static constexpr int kTestScheduledId = 2147483000;
    static constexpr int kTestImmediateId = 2147483001;

    NotificationService(NotificationPlatform& platform, const Clock& clock,
                        ExceptionsLoader loadExceptions = {});

    // The registration starts initialisation at creation, without waiting.
    void startInitialization();

    bool isInitialized() const { return m_initialized; }
    const QTimeZone& timeZone() const { return m_zone; }

    // A tap on a reminder hands its activity id here (nothing by default).
    void setTapObserver(TapObserver observer) { m_tapObserver = std::move(observer); }

    QCoro::Task<> ensureInitialized();
    QCoro::Task<bool> requestPermissions();
    QCoro::Task<bool> checkPermissions();
    QCoro::Task<> scheduleActivityNotification(Activity activity);
    QCoro::Task<> cancelActivityNotification(QString activityId);
    // Failed when any reminder could not be cancelled or planned (the rest
    // are still tried).
    QCoro::Task<NotificationOutcome> rescheduleAllRecurringActivities(QList<Activity> activities);
    QCoro::Task<bool> shouldRescheduleNotifications(QList<Activity> activities);
    // When the platform lost the reminders pending from an earlier run,
    // plans again the one-off reminders still ahead. Those of activities
    // without a due date are left alone: whether theirs was already shown
    // is not known.
    QCoro::Task<> replanLostOneOffReminders(QList<Activity> activities);
    QCoro::Task<PendingNotifications> getPendingNotifications();
    QCoro::Task<NotificationOutcome> scheduleTestNotification();
    QCoro::Task<NotificationOutcome> showImmediateNotification();
    // Whether a notification shown now would reach the screen.
    QCoro::Task<NotificationOutcome> checkDelivery();

    // The reasons the developer tools show.
    static inline const QString kPermissionDenied = QStringLiteral("нет разрешения на уведомления");
    static inline const QString kNotReady = QStringLiteral("служба уведомлений не запущена");
    // The platform's own reason (often English) goes to the log; the tools
    // show these.
    static inline const QString kDesktopUnavailable =
        QStringLiteral("служба уведомлений рабочего стола недоступна (подробности в журнале)");
    static inline const QString kNotScheduled =
        QStringLiteral("не удалось запланировать уведомление (подробности в журнале)");
    static inline const QString kNotRescheduled =
        QStringLiteral("не удалось перепланировать уведомления (подробности в журнале)");

    // The rules, public for the tests and the developer tools.
    static const NotificationChannel& reminderChannel();
    static const NotificationChannel& testChannel();
    static bool isRemindable(const Activity& activity);
    static QString titleFor(ActivityType type, const QString& title);
    static QString bodyFor(const QString& description, std::optional<int> ownMinutesBefore);
    static quint32 colorFor(ActivityType type, std::optional<qint64> colorValue);
    static int windowDaysFor(int recurringCount);

    // The one-off reminder's instant, in the service's zone.
    std::optional<QDateTime> oneOffReminderTime(const Activity& activity, const QDateTime& now) const;
    // The occurrence reminders of the next windowDays days that are not past.
    std::vector<NotificationRequest> occurrenceReminders(const Activity& activity,
                                                         const QList<ActivityException>& exceptions,
                                                         int windowDays, const QDateTime& now) const;

private:
    QCoro::Task<NotificationOutcome> checkDeliveryUnlocked();
    QCoro::Task<> initializeNotifications();
    QCoro::Task<QList<ActivityException>> loadExceptions();
    QCoro::Task<> scheduleOneOff(const Activity& activity);
    QCoro::Task<NotificationOutcome> scheduleRecurring(const Activity& activity,
                                                       const QList<ActivityException>& exceptions, int windowDays);
    QCoro::Task<NotificationOutcome> cancelUnlocked(const QString& activityId);
    // Initialised, or why not.
    NotificationOutcome readiness() const;
    QCoro::Task<bool> permissionsForTest();
    QDateTime now() const;
    NotificationRequest requestFor(const Activity& activity, int id, const QDateTime& when) const;

    NotificationPlatform& m_platform;
    const Clock& m_clock;
    ExceptionsLoader m_loadExceptions;
    TapObserver m_tapObserver;
    Logger m_log{QStringLiteral("NotificationService")};
    QTimeZone m_zone = QTimeZone::utc();
    bool m_initialized = false;
    QString m_initError;
    AsyncMutex m_initMutex;
    // Keeps the platform requests of one operation together, in the order
    // the operations were started: an update's cancel lands before its
    // schedule even though neither is awaited by the caller.
    AsyncMutex m_platformMutex;
};

} // namespace orvane
