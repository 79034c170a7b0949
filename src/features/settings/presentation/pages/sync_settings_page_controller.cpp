/*
 * Holds the state behind the sync settings page and runs its actions: the switch, push, pull and
 * signing out. A page made by QML gets its services from setContext, one made with services has
 * them at once; either way open() connects the signals, starts loadSettings and takes the engine's
 * callbacks, and close() gives them back. The actions are coroutines that hold the services in a
 * local pointer, so they run to their end even if the page goes away, and touch the page again
 * only after checking that it still exists. Changes to the shown state are announced by
 * stateChanged, and the end of an action by actionFinished.
 */
#include "features/settings/presentation/pages/sync_settings_page_controller.h"

#include "core/utils/clock.h"
#include "core/utils/snackbar_utils.h"
#include "core/widgets/overlay_host.h"
#include "features/settings/presentation/pages/conflict_dialog_presenter.h"

#include <stdexcept>

namespace orvane {

namespace {

// In milliseconds: 60,000 for a minute, 3,600,000 for an hour, 86,400,000 for a day.
constexpr qint64 kMinuteMs = 60 * 1000;
constexpr qint64 kHourMs = 60 * kMinuteMs;
constexpr qint64 kDayMs = 24 * kHourMs;

// The page's messages go to the window of the context, looked up when shown.
SyncSettingsPageController::Feedback feedbackOf(PageContext* context, std::shared_ptr<SyncPageServices> services)
{
    QPointer<PageContext> ctx(context);
    // Wraps one way of showing a message in the host lookup the three kinds share. The context is
    // guarded, so a message that comes after it is gone, or while it has no host, is dropped.
    auto withHost = [ctx](auto show) {
        return [ctx, show](const QString& message) {
            if (OverlayHost* host = ctx ? ctx->overlayHost() : nullptr) {
                show(*host, message);
            }
        };
    };
    SyncSettingsPageController::Feedback feedback;
    feedback.info = withHost([](OverlayHost& host, const QString& m) { SnackbarUtils::showInfo(host, m); });
    feedback.success = withHost([](OverlayHost& host, const QString& m) { SnackbarUtils::showSuccess(host, m); });
    feedback.error = withHost([](OverlayHost& host, const QString& m) { SnackbarUtils::showError(host, m); });
    // The conflict dialog can keep the resolver after the page has closed. A weak reference does
    // not prolong the services' life for it, and the throw below tells the dialog's side that the
    // choice was not carried out.
    std::weak_ptr<SyncPageServices> weak = services;
    feedback.conflicts = [ctx, weak](const QList<SyncConflict>& conflicts) {
        OverlayHost* host = ctx ? ctx->overlayHost() : nullptr;
        if (!host) {
            return;
        }
        auto resolve = [weak](SyncConflict conflict, bool useLocal) -> QCoro::Task<void> {
            const std::shared_ptr<SyncPageServices> held = weak.lock();
            if (!held) {
                throw std::runtime_error("The sync service is gone");
            }
            auto resolving = held->resolveConflict(std::move(conflict), useLocal);
            co_await resolving;
        };
        ConflictDialogPresenter::of(*host).present(conflicts, resolve, ConflictDialogPresenter::tagNamesOf(ctx));
    };
    return feedback;
}

} // namespace

// Nothing is opened here: until setContext brings the services, the page reads as not syncing and
// not connected.
SyncSettingsPageController::SyncSettingsPageController(QObject* parent)
    : QObject(parent), m_avatar(new AvatarLoader(nullptr, this))
{
}

// The clock is kept by address and must outlive the controller. The feedback functions may be left
// empty, as each is checked before it is called.
SyncSettingsPageController::SyncSettingsPageController(std::shared_ptr<SyncPageServices> services, const Clock& clock,
                                                       Feedback feedback, QNetworkAccessManager* network,
                                                       QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_clock(&clock),
      m_feedback(std::move(feedback)),
      m_avatar(new AvatarLoader(network, this))
{
    open();
}

SyncSettingsPageController::~SyncSettingsPageController()
{
    close();
}

void SyncSettingsPageController::setContext(PageContext* context)
{
    if (m_context == context) {
        return;
    }
    m_context = context;
    emit contextChanged();
    // Only the first context that has services opens the page. While it is open, a later context
    // is stored and announced, but the services, clock and feedback stay those of the first.
    if (!m_opened && context && context->services()) {
        m_services = SyncPageServices::from(*context->services());
        m_clock = &context->clock();
        // The feedback needs the services, and open() can lead to messages at once, so both are
        // set before it.
        m_feedback = feedbackOf(context, m_services);
        open();
    }
}

void SyncSettingsPageController::open()
{
    // A second call would connect every signal twice, and without services there is nothing to
    // connect to.
    if (m_opened || !m_services) {
        return;
    }
    m_opened = true;
    connect(m_services.get(), &SyncPageServices::syncingChanged, this, &SyncSettingsPageController::statusChanged);
    connect(m_services.get(), &SyncPageServices::connectedChanged, this, &SyncSettingsPageController::statusChanged);
    connect(m_services.get(), &SyncPageServices::lastSyncAtChanged, this, [this] {
        // A forced synchronisation clears the time while it runs; the row
        // keeps the last one known until the next is stored.
        if (const auto at = m_services->lastSyncAt()) {
            m_lastSync = at;
            emit stateChanged();
        }
    });
    // Signed out by the server: the page shows what signing out shows; the
    // window tells why (SyncNotices).
    connect(m_services.get(), &SyncPageServices::sessionRefused, this, [this] {
        m_signedIn = false;
        m_syncEnabled = false;
        m_profile.reset();
        m_avatar->clear();
        emit stateChanged();
    });
    // The page may have read the link and the running synchronisation before
    // its services were known (QML sets the context after the first binding
    // pass): read them again now, or a link connected before the page opened
    // shows as lost until it next changes.
    emit statusChanged();
    // The task is not awaited: the loading goes on by itself and reports its end through
    // stateChanged and loaded.
    loadSettings();
    setupSyncCallbacks();
}

// Also run by the destructor; after an earlier call the flag makes it do nothing. m_services is
// kept, since it is still needed here to disconnect and to clear the callbacks.
void SyncSettingsPageController::close()
{
    if (!m_opened) {
        return;
    }
    m_opened = false;
    disconnect(m_services.get(), nullptr, this, nullptr);
    // The engine lives longer than the page, so the page's functions must not stay in its slots.
    m_services->setCallbacks({});
}

void SyncSettingsPageController::setupSyncCallbacks()
{
    // The engine holds these functions, so they reach the page through a guarded pointer and do
    // nothing once it is destroyed.
    QPointer<SyncSettingsPageController> self(this);
    SyncPageCallbacks callbacks;
    callbacks.onSyncStart = [self] {
        if (self && self->m_feedback.info) {
            self->m_feedback.info(SnackbarUtils::kSyncStartedMessage);
        }
    };
    callbacks.onSyncComplete = [self] {
        if (!self) {
            return;
        }
        self->m_lastSync = self->m_services->lastSyncAt();
        emit self->stateChanged();
        if (self->m_feedback.success) {
            self->m_feedback.success(kCompleteMessage);
        }
    };
    callbacks.onSyncError = [self](const QString& message) {
        if (self && self->m_feedback.error) {
            self->m_feedback.error(message);
        }
    };
    callbacks.onConflicts = [self](const QList<SyncConflict>& conflicts) {
        if (self && self->m_feedback.conflicts) {
            self->m_feedback.conflicts(conflicts);
        }
    };
    m_services->setCallbacks(std::move(callbacks));
}

QCoro::Task<void> SyncSettingsPageController::loadSettings()
{
    // Everything is read into locals first and copied to the members together after the last wait.
    // The page thus does not show, say, a signed-in state without its profile, and nothing is
    // written if it was destroyed meanwhile.
    QPointer<SyncSettingsPageController> self(this);
    const std::shared_ptr<SyncPageServices> services = m_services;
    auto asking = services->isSignedIn();
    const bool signedIn = co_await asking;
    auto reading = services->isSyncEnabled();
    const bool enabled = co_await reading;
    const std::optional<QDateTime> last = services->lastSyncAt();
    std::optional<nlohmann::ordered_json> profile;
    if (signedIn) {
        auto fetching = services->getProfile();
        profile = co_await fetching;
    }
    if (!self) {
        co_return;
    }
    m_signedIn = signedIn;
    m_syncEnabled = enabled;
    m_lastSync = last;
    // Anything but a JSON object counts as no profile.
    m_profile = profile && profile->is_object() ? profile : std::nullopt;
    m_loaded = true;
    showAvatar();
    emit stateChanged();
    emit loaded();
}

void SyncSettingsPageController::showAvatar()
{
    // An empty address clears the picture, so that of an earlier profile does not stay on show.
    const QString address = hasProfile() ? profileText("avatar_url") : QString();
    if (address.isEmpty()) {
        m_avatar->clear();
    } else {
        m_avatar->load(address);
    }
}

// A missing key, a null or a value of another type gives an empty string. The type is tested first
// because get<std::string>() throws on anything else: {"name": 5} reads as no name.
QString SyncSettingsPageController::profileText(const char* key) const
{
    if (!m_profile) {
        return QString();
    }
    const auto it = m_profile->find(key);
    return it != m_profile->end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QString SyncSettingsPageController::profileName() const
{
    return profileText("name");
}

QString SyncSettingsPageController::profileEmail() const
{
    return profileText("email");
}

QString SyncSettingsPageController::profileInitial() const
{
    // Without a name, the e-mail's first letter; without either, a question mark.
    QString source = profileName().trimmed();
    if (source.isEmpty()) {
        source = profileEmail().trimmed();
    }
    // " sync " has been trimmed by now and gives "S".
    return source.isEmpty() ? QStringLiteral("?") : source.left(1).toUpper();
}

// The age is worked out against the clock at each read, so the text moves on only when the
// property is read again.
QString SyncSettingsPageController::lastSyncText() const
{
    if (!m_lastSync || !m_clock) {
        return QString();
    }
    return formatDateTime(*m_lastSync, m_clock->now());
}

bool SyncSettingsPageController::isSyncing() const
{
    return m_services && m_services->isSyncing();
}

bool SyncSettingsPageController::isConnected() const
{
    return m_services && m_services->isConnected();
}

void SyncSettingsPageController::toggleSync(bool enabled)
{
    // The switch moves only at the end of its sequence; taps meanwhile are
    // not a second sequence.
    if (!m_opened || !m_signedIn || m_toggling) {
        return;
    }
    runToggle(enabled);
}

// Stores the setting first, then brings the link in line with it: on, it links, connects and runs
// a forced synchronisation; off, it disconnects. The shown switch follows at the end.
QCoro::Task<void> SyncSettingsPageController::runToggle(bool enabled)
{
    QPointer<SyncSettingsPageController> self(this);
    const std::shared_ptr<SyncPageServices> services = m_services;
    // Set before the first wait, so toggleSync already refuses a second tap while the setting is
    // being stored.
    m_toggling = true;
    auto storing = services->setSyncEnabled(enabled);
    co_await storing;
    if (enabled) {
        services->linkSocket();
        auto connecting = services->connectSocket();
        co_await connecting;
        auto syncing = services->syncAll(true);
        co_await syncing;
    } else {
        services->disconnectSocket();
    }
    // Checked only here because the steps above use locals alone: a page closed halfway does not
    // leave the setting stored but the socket untouched.
    if (!self) {
        co_return;
    }
    m_toggling = false;
    m_syncEnabled = enabled;
    emit stateChanged();
    emit actionFinished();
}

void SyncSettingsPageController::pushToServer()
{
    // The engine itself is asked, so a synchronisation started elsewhere blocks the push too.
    if (m_opened && !isSyncing()) {
        runPush();
    }
}

// Shows no message of its own: start, success and errors are left to the callbacks from
// setupSyncCallbacks.
QCoro::Task<void> SyncSettingsPageController::runPush()
{
    QPointer<SyncSettingsPageController> self(this);
    const std::shared_ptr<SyncPageServices> services = m_services;
    auto syncing = services->syncAll(true);
    co_await syncing;
    if (self) {
        emit actionFinished();
    }
}

void SyncSettingsPageController::pullFromServer()
{
    if (m_opened && !isSyncing()) {
        runPull();
    }
}

QCoro::Task<void> SyncSettingsPageController::runPull()
{
    QPointer<SyncSettingsPageController> self(this);
    const std::shared_ptr<SyncPageServices> services = m_services;
    auto pulling = services->pullFromServer();
    co_await pulling;
    if (self) {
        emit actionFinished();
    }
}

void SyncSettingsPageController::logout()
{
    if (m_opened && !m_signingOut) {
        runLogout();
    }
}

// Signs out first, then stores sync as off and drops the link. As these steps use the local
// services, they are finished even if the page is closed in the meantime.
QCoro::Task<void> SyncSettingsPageController::runLogout()
{
    QPointer<SyncSettingsPageController> self(this);
    const std::shared_ptr<SyncPageServices> services = m_services;
    m_signingOut = true;
    auto leaving = services->logout();
    co_await leaving;
    auto storing = services->setSyncEnabled(false);
    co_await storing;
    services->disconnectSocket();
    if (!self) {
        co_return;
    }
    m_signingOut = false;
    // The same fields the sessionRefused handler resets, so both ways of being signed out leave
    // the page looking alike. With m_signedIn false, toggleSync ignores the switch.
    m_signedIn = false;
    m_syncEnabled = false;
    m_profile.reset();
    m_avatar->clear();
    emit stateChanged();
    if (m_feedback.success) {
        m_feedback.success(kSignedOutMessage);
    }
    emit actionFinished();
}

// Picks the largest whole unit and rounds down: 90 seconds give "1 мин назад", 119 minutes "1 ч
// назад", 47 hours "1 дн назад". The limits are exclusive, so exactly 60 minutes already count as
// an hour.
QString SyncSettingsPageController::formatDateTime(const QDateTime& at, const QDateTime& now)
{
    const qint64 elapsed = at.msecsTo(now);
    // A time later than now gives a negative difference and lands here too, so a clock set back
    // does not show a negative age.
    if (elapsed < kMinuteMs) {
        return QStringLiteral("Только что");
    }
    if (elapsed < kHourMs) {
        return QString::number(elapsed / kMinuteMs) + QStringLiteral(" мин назад");
    }
    if (elapsed < kDayMs) {
        return QString::number(elapsed / kHourMs) + QStringLiteral(" ч назад");
    }
    // Up to "6 дн назад"; from seven full days on, the date itself is shown, without leading
    // zeros, as in 5.3.2024.
    if (elapsed < 7 * kDayMs) {
        return QString::number(elapsed / kDayMs) + QStringLiteral(" дн назад");
    }
    return at.toString(QStringLiteral("d.M.yyyy"));
}

} // namespace orvane
