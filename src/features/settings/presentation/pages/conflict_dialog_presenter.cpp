/*
 * Keeps one conflict dialog per overlay host and ties a walker's life to it. Presenting conflicts
 * makes a walker and opens the dialog, or feeds the walker already there. The walker's end closes
 * the dialog entry, and the entry's end releases the walker, so both ways of ending meet in one
 * cleanup.
 */
#include "features/settings/presentation/pages/conflict_dialog_presenter.h"

#include "core/utils/snackbar_utils.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"
#include "features/tags/presentation/bloc/tags_bloc.h"

namespace orvane {

ConflictDialogPresenter::ConflictDialogPresenter(OverlayHost& host) : QObject(&host), m_host(host) { }

ConflictDialogPresenter& ConflictDialogPresenter::of(OverlayHost& host)
{
    if (auto* existing = host.findChild<ConflictDialogPresenter*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    return *new ConflictDialogPresenter(host);
}

ConflictWalker::TagName ConflictDialogPresenter::tagNamesOf(PageContext* context)
{
    // The returned function may be called after the context is gone, so it holds a guarded pointer
    // and then answers that the name is unknown.
    return [ctx = QPointer<PageContext>(context)](const QString& id) -> std::optional<QString> {
        TagsBloc* tags = ctx ? ctx->tagsBloc() : nullptr;
        if (!tags) {
            return std::nullopt;
        }
        for (const Tag& tag : tags->state().tags) {
            if (tag.id == id) {
                return tag.name;
            }
        }
        return std::nullopt;
    };
}

void ConflictDialogPresenter::present(const QList<SyncConflict>& conflicts, ConflictWalker::ResolveAction resolve,
                                      ConflictWalker::TagName tagName)
{
    if (conflicts.isEmpty()) {
        return;
    }
    // The open walker keeps the resolve action and tag lookup it was made with; those passed in
    // this call are dropped.
    if (m_walker) {
        m_walker->replaceRemaining(conflicts);
        return;
    }
    auto* walker = new ConflictWalker(conflicts, std::move(resolve), std::move(tagName), this);
    m_walker = walker;
    OverlayEntry* entry = m_host.open(OverlayHost::premiumDialogOptions(), QUrl(kDialogSource),
                                      {{QStringLiteral("walker"), QVariant::fromValue(walker)}});
    m_entry = entry;
    OverlayHost* host = &m_host;
    connect(walker, &ConflictWalker::failed, this, [host](const QString& message) {
        SnackbarUtils::showError(*host, message);
    });
    connect(walker, &ConflictWalker::finished, this, [this] {
        if (m_entry) {
            m_entry->close();
        }
    });
    // However the dialog closes (its buttons, Escape, the window), the walk ends.
    connect(entry, &HostedEntry::finished, this, [this, walker] {
        if (m_walker == walker) {
            m_walker = nullptr;
            // Deleted later because the walker's own finished signal may have led here and its
            // code is still on the stack; m_walker is cleared first, so isOpen() is already false
            // for listeners.
            walker->deleteLater();
            emit openedChanged();
        }
    });
    emit openedChanged();
}

} // namespace orvane
