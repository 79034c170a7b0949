#pragma once

#include "core/bloc/bloc.h"
#include "features/knowledge_base/domain/usecases/knowledge_usecases.h"

#include <optional>
#include <variant>

namespace orvane {

struct KnowledgeInitial {
    friend bool operator==(const KnowledgeInitial&, const KnowledgeInitial&) = default;
};
struct KnowledgeLoading {
    friend bool operator==(const KnowledgeLoading&, const KnowledgeLoading&) = default;
};
struct KnowledgeLoaded {
    QList<KnowledgeItem> items;
    QList<KnowledgeItem> filteredItems; // always the same list as items
    friend bool operator==(const KnowledgeLoaded&, const KnowledgeLoaded&) = default;
};
struct KnowledgeError {
    QString message;
    // The last list loaded, kept so that a screen made after a failed write
    // still shows what is stored.
    QList<KnowledgeItem> items{};
    friend bool operator==(const KnowledgeError& a, const KnowledgeError& b) { return a.message == b.message; }
};
using KnowledgeState = std::variant<KnowledgeInitial, KnowledgeLoading, KnowledgeLoaded, KnowledgeError>;

// The items a screen shows: the loaded list, or the one its error state
// kept; empty before the first load.
QList<KnowledgeItem> heldItems(const KnowledgeState& state);

struct WatchKnowledgeItemsEvent { };
struct AddKnowledgeItemEvent {
    KnowledgeItem item;
};
struct UpdateKnowledgeItemEvent {
    KnowledgeItem item;
};
struct DeleteKnowledgeItemEvent {
    QString itemId;
};
struct ReorderKnowledgeItemsEvent {
    QList<KnowledgeItem> items;
};
struct KnowledgeSyncDataAppliedEvent { };
struct KnowledgeItemsUpdatedEvent {
    QList<KnowledgeItem> items;
    std::optional<QString> error;
};

// The live knowledge items. After a change it waits for the repository's
// watch stream to bring the new list; it never edits the list itself. A
// failed write is told through writeFailed; a failed reorder then reads the
// stored list back, since some of its moves may have been stored.
class KnowledgeBloc final : public Bloc<KnowledgeState> {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY stateChanged)

public:
    KnowledgeBloc(AddKnowledgeItem& add, UpdateKnowledgeItem& update, DeleteKnowledgeItem& remove,
                  GetKnowledgeItems& get, WatchKnowledgeItems& watch, ReorderKnowledgeItems& reorder,
                  QObject* parent = nullptr);

    bool isLoaded() const { return std::holds_alternative<KnowledgeLoaded>(state()); }

    // The item added or stored in place of its old one, for a screen that
    // stays open until it is stored: the failure's message or none (the
    // state turns to the error as for an event; writeFailed is left to the
    // caller). Counted among the running handlers.
    QCoro::Task<std::optional<QString>> store(KnowledgeItem item, bool add);

protected:
    void onClose() override { m_subscription.cancel(); }

private:
    void emitResult(const Result<void>& result);

    AddKnowledgeItem& m_add;
    UpdateKnowledgeItem& m_update;
    DeleteKnowledgeItem& m_delete;
    GetKnowledgeItems& m_get;
    WatchKnowledgeItems& m_watch;
    ReorderKnowledgeItems& m_reorder;
    lodex::Subscription m_subscription;
};

} // namespace orvane
