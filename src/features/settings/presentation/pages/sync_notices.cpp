/*
 * Listens to the sync engine and the sign-in service and turns their signals into snack bars and
 * dialogs. The constructor makes the connections; each handler looks up the overlay host through
 * m_context when its signal arrives and does nothing without one. m_reported, m_offered and
 * m_asking hold back repeats of a failure kind, a conflict set and the account question.
 * showKeptConflicts and askAboutAccount then carry the user's answer back to the engine.
 */
#include "features/settings/presentation/pages/sync_notices.h"

#include "core/navigation/navigator.h"
#include "core/network/http_client.h"
#include "core/services/auth_service.h"
#include "core/utils/snackbar_utils.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"
#include "features/settings/presentation/pages/conflict_dialog_presenter.h"

namespace orvane {

namespace {

// The line break keeps type and id apart: type "ab" with id "c" gives another key than type "a"
// with id "bc", though both would join to "abc".
QString recordKey(const SyncConflict& conflict)
{
    return conflict.type + QChar(u'\n') + conflict.id;
}

} // namespace

QString SyncNotices::conflictsMessage(int count)
{
    return QStringLiteral("Конфликтов синхронизации: %1").arg(count);
}

SyncNotices::SyncNotices(std::shared_ptr<SyncService> sync, PageContext& context, std::shared_ptr<AuthService> auth,
                         QObject* parent)
    : QObject(parent), m_sync(std::move(sync)), m_auth(std::move(auth)), m_context(&context)
{
    if (m_auth) {
        connect(m_auth.get(), &AuthService::sessionRefused, this, [this] {
            OverlayHost* host = m_context ? m_context->overlayHost() : nullptr;
            if (!host) {
                return;
            }
            // The button may be pressed long after this handler has returned, so it holds a
            // guarded context of its own and finds the router at the press. It does not need this
            // object to be alive.
            QPointer<PageContext> context = m_context;
            SnackbarUtils::showAction(*host, kSessionRefused, kSignIn, [context] {
                if (Navigator* router = context ? context->router() : nullptr) {
                    router->pushLocation(QStringLiteral("/login"));
                }
            });
        });
    }
    SyncService* engine = m_sync.get();
    connect(engine, &SyncService::failedUnheard, this,
            [this](SyncService::FailureKind kind, const QString& message) {
                OverlayHost* host = m_context ? m_context->overlayHost() : nullptr;
                // The host is checked first, so a failure that arrives while there is no host is
                // not marked as reported and can still be shown the next time.
                if (!host || m_reported.contains(kind)) {
                    return;
                }
                m_reported.insert(kind);
                SnackbarUtils::showError(*host, message);
            });
    // A success forgets the reported kinds, so the same kind of failure is told again if it comes
    // back later.
    connect(engine, &SyncService::syncSucceeded, this, [this] { m_reported.clear(); });
    connect(engine, &SyncService::conflictsKept, this, [this, engine](int count) {
        OverlayHost* host = m_context ? m_context->overlayHost() : nullptr;
        if (!host) {
            return;
        }
        ConflictDialogPresenter& presenter = ConflictDialogPresenter::of(*host);
        // With the dialog already open, a snack bar offering to open it would be pointless: the
        // current list goes straight to the presenter.
        if (presenter.isOpen()) {
            showKeptConflicts();
            return;
        }
        // The same conflicts come back with every synchronisation until they
        // are resolved: offered once, again only when the set changes.
        QSet<QString> keys;
        for (const SyncConflict& conflict : engine->keptConflicts()) {
            keys.insert(recordKey(conflict));
        }
        // Sets compare without order: after A and B, a list of B and A stays quiet, while B alone
        // or A, B and C is offered again.
        if (keys == m_offered) {
            return;
        }
        m_offered = keys;
        QPointer<SyncNotices> self(this);
        SnackbarUtils::showAction(*host, conflictsMessage(count), kShowConflicts, [self] {
            if (self) {
                self->showKeptConflicts();
            }
        });
    });
    connect(engine, &SyncService::accountChoiceNeeded, this, [this] {
        if (!m_asking) {
            askAboutAccount();
        }
    });
}

void SyncNotices::showKeptConflicts()
{
    OverlayHost* host = m_context ? m_context->overlayHost() : nullptr;
    const QList<SyncConflict> conflicts = m_sync->keptConflicts();
    if (!host || conflicts.isEmpty()) {
        return;
    }
    // The dialog keeps this function and may outlive the engine, so it holds only a weak
    // reference. If the engine is gone, the throw reaches whoever awaits the task, rather than the
    // choice seeming to be stored.
    std::weak_ptr<SyncService> weak = m_sync;
    auto resolve = [weak](SyncConflict conflict, bool useLocal) -> QCoro::Task<void> {
        const std::shared_ptr<SyncService> sync = weak.lock();
        if (!sync) {
            throw std::runtime_error("The sync service is gone");
        }
        auto resolving = sync->resolveConflict(std::move(conflict), useLocal);
        co_await resolving;
    };
    ConflictDialogPresenter::of(*host).present(conflicts, resolve, ConflictDialogPresenter::tagNamesOf(m_context));
}

QCoro::Task<void> SyncNotices::askAboutAccount()
{
    OverlayHost* host = m_context ? m_context->overlayHost() : nullptr;
    if (!host) {
        co_return;
    }
    QPointer<SyncNotices> self(this);
    // Set before the dialog is awaited, so further accountChoiceNeeded signals do not open a
    // second one. Returning above for want of a host leaves it false, and the next signal tries
    // again.
    m_asking = true;
    auto asking = host->showPremiumDialog(QUrl(QStringLiteral("qrc:/Orvane/QuestionDialog.qml")),
                                          {{QStringLiteral("title"), kAccountTitle},
                                           {QStringLiteral("content"), kAccountText},
                                           {QStringLiteral("buttons"), QStringList{kClearLocal, kKeepAndMerge}},
                                           {QStringLiteral("errorColouredButton"), 0}});
    const QVariant answer = co_await asking;
    // This object may have been destroyed while the dialog was open, so no member is touched
    // before this check.
    if (!self) {
        co_return;
    }
    m_asking = false;
    if (!answer.isValid()) {
        // Closed without a choice: nothing is sent, and the next
        // synchronisation asks again.
        m_sync->deferAccountChoice();
        co_return;
    }
    // The answer is the button's place in the list above: 1, keep and merge, passes true; 0,
    // delete the local data, passes false.
    auto choosing = m_sync->resolveAccountChange(answer.toInt() == 1);
    co_await choosing;
}

} // namespace orvane
