/*
 * Turns knowledge events into use case calls and their results into states. The watch handler
 * subscribes to the item stream, and each element comes back as a KnowledgeItemsUpdatedEvent that
 * sets the loaded or the error state. Successful writes emit no state, so the new list shows only
 * once the stream delivers it. Error states carry the held list forward, which lets the items
 * survive several failures in a row.
 */
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"

#include <QPointer>

namespace orvane {

QList<KnowledgeItem> heldItems(const KnowledgeState& state)
{
    if (const auto* loaded = std::get_if<KnowledgeLoaded>(&state)) {
        return loaded->items;
    }
    if (const auto* error = std::get_if<KnowledgeError>(&state)) {
        return error->items;
    }
    return {};
}

KnowledgeBloc::KnowledgeBloc(AddKnowledgeItem& add, UpdateKnowledgeItem& update, DeleteKnowledgeItem& remove,
                             GetKnowledgeItems& get, WatchKnowledgeItems& watch, ReorderKnowledgeItems& reorder,
                             QObject* parent)
    : Bloc<KnowledgeState>(KnowledgeInitial{}, parent),
      m_add(add),
      m_update(update),
      m_delete(remove),
      m_get(get),
      m_watch(watch),
      m_reorder(reorder)
{
    on<WatchKnowledgeItemsEvent>([this](WatchKnowledgeItemsEvent) -> QCoro::Task<> {
        // Drops the earlier subscription first, so that watching again does not leave two
        // listeners adding the same updates.
        m_subscription.cancel();
        emitState(KnowledgeLoading{});
        // A subscription made after closing would miss the cancel in onClose.
        if (isClosed()) {
            co_return;
        }
        m_subscription = m_watch.call(NoParams{}).listen([this](const Result<QList<KnowledgeItem>>& r) {
            if (r.isSuccess()) {
                // The result is queued as an event instead of being emitted here, so state changes
                // from the stream go through a handler like the others.
                this->add(KnowledgeItemsUpdatedEvent{r.value(), std::nullopt});
            } else {
                this->add(KnowledgeItemsUpdatedEvent{{}, r.failure().message()});
            }
        });
        co_return;
    });
    on<KnowledgeItemsUpdatedEvent>([this](KnowledgeItemsUpdatedEvent e) -> QCoro::Task<> {
        if (e.error) {
            // The list is taken from the state being replaced. An error straight after
            // KnowledgeLoading therefore holds no items, as heldItems finds none there.
            emitState(KnowledgeError{*e.error, heldItems(state())});
        } else {
            emitState(KnowledgeLoaded{e.items, e.items});
        }
        co_return;
    });
    on<AddKnowledgeItemEvent>([this](AddKnowledgeItemEvent e) -> QCoro::Task<> {
        auto adding = m_add.call({e.item});
        emitResult(co_await adding);
    });
    on<UpdateKnowledgeItemEvent>([this](UpdateKnowledgeItemEvent e) -> QCoro::Task<> {
        auto updating = m_update.call({e.item});
        emitResult(co_await updating);
    });
    on<DeleteKnowledgeItemEvent>([this](DeleteKnowledgeItemEvent e) -> QCoro::Task<> {
        auto deleting = m_delete.call({e.itemId});
        emitResult(co_await deleting);
    });
    // A list held after a failed write is reordered as a loaded one.
    on<ReorderKnowledgeItemsEvent>([this](ReorderKnowledgeItemsEvent e) -> QCoro::Task<> {
        // Before the first list arrives there is no order to change, so the event is dropped.
        if (!isLoaded() && !std::holds_alternative<KnowledgeError>(state())) {
            co_return;
        }
        auto reordering = m_reorder.call(e.items);
        const auto result = co_await reordering;
        if (result.isSuccess()) {
            co_return;
        }
        emit writeFailed(result.failure().message());
        // Some of the moves may have been stored: the screens show the order
        // the boxes hold.
        auto loading = m_get.call(NoParams{});
        const auto stored = co_await loading;
        if (stored.isSuccess()) {
            emitState(KnowledgeLoaded{stored.value(), stored.value()});
        } else {
            // If the read fails too, the message shown is that of the failed reorder, and the
            // items are those held before it.
            emitState(KnowledgeError{result.failure().message(), heldItems(state())});
        }
    });
    on<KnowledgeSyncDataAppliedEvent>([this](KnowledgeSyncDataAppliedEvent) -> QCoro::Task<> {
        auto loading = m_get.call(NoParams{});
        const auto result = co_await loading;
        // A failed read is passed over here: the current state stays and no message is sent.
        if (result.isSuccess()) {
            emitState(KnowledgeLoaded{result.value(), result.value()});
        }
    });
}

void KnowledgeBloc::emitResult(const Result<void>& result)
{
    // Success needs nothing here, because the watch stream brings the changed list.
    if (result.isFailure()) {
        emitState(KnowledgeError{result.failure().message(), heldItems(state())});
        emit writeFailed(result.failure().message());
    }
}

QCoro::Task<std::optional<QString>> KnowledgeBloc::store(KnowledgeItem item, bool add)
{
    // Runs outside the event handlers, so it marks its own start and must be paired with
    // handlerFinished below.
    handlerStarted();
    // The bloc may be destroyed while the write is awaited. The guarded pointer then turns null,
    // and no member may be touched after the await without checking it.
    QPointer<StateHolder> self(this);
    Result<void> result;
    if (add) {
        auto adding = m_add.call({std::move(item)});
        result = co_await adding;
    } else {
        auto updating = m_update.call({std::move(item)});
        result = co_await updating;
    }
    // Kept in the coroutine's own frame, so the caller still gets the outcome when the bloc is
    // gone.
    std::optional<QString> failure;
    if (result.isFailure()) {
        failure = result.failure().message();
    }
    if (self) {
        if (failure) {
            emitState(KnowledgeError{*failure, heldItems(state())});
        }
        // Comes after the error state, so that the bloc still counts this call as running while it
        // emits.
        handlerFinished();
    }
    co_return failure;
}

} // namespace orvane
