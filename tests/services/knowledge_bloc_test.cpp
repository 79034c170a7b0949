/*
 * Drives a KnowledgeBloc, wired to its use cases over an in-memory repository, and compares the
 * state after each event. Commands reach the repository through the use cases, and the stored list
 * comes back through the `changes` stream that the watch event subscribes to. States are read
 * straight after each add with no event-loop turn between, so the test relies on events and stream
 * values being handled synchronously. The steps build on one another and can't be reordered.
 */
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class FakeKnowledgeRepository final : public KnowledgeRepository {
public:
    QList<KnowledgeItem> items;
    bool failReorder = false;
    lodex::StreamController<Result<QList<KnowledgeItem>>> changes;

    QCoro::Task<Result<QList<KnowledgeItem>>> getItems() override { co_return QList<KnowledgeItem>(items); }
    lodex::Stream<Result<QList<KnowledgeItem>>> watchItems() override { return changes.stream(); }
    QCoro::Task<Result<void>> addItem(KnowledgeItem item) override
    {
        // Stores the item before publishing a copy of the whole list, so a watcher receives the
        // new item before the add itself completes.
        items.append(item);
        changes.add(QList<KnowledgeItem>(items));
        co_return Result<void>();
    }
    QCoro::Task<Result<void>> updateItem(KnowledgeItem) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> deleteItem(QString) override { co_return DatabaseFailure("Запись не найдена"); }
    QCoro::Task<Result<void>> reorderItems(QList<KnowledgeItem>) override
    {
        if (failReorder) {
            co_return DatabaseFailure("Не удалось изменить порядок");
        }
        co_return Result<void>();
    }
};

KnowledgeItem item(const QString& id, const QString& title)
{
    KnowledgeItem k;
    k.id = id;
    k.title = title;
    return k;
}

class ServicesKnowledgeBloc : public ::testing::Test {
protected:
    // The use cases and the bloc work on this one repository, so it is declared first: members are
    // built in this order and destroyed in reverse, and the subscription goes before the bloc it
    // listens to.
    FakeKnowledgeRepository repository;
    AddKnowledgeItem add{repository};
    UpdateKnowledgeItem update{repository};
    DeleteKnowledgeItem remove{repository};
    GetKnowledgeItems get{repository};
    WatchKnowledgeItems watch{repository};
    ReorderKnowledgeItems reorder{repository};
    KnowledgeBloc bloc{add, update, remove, get, watch, reorder};
    int emissions = 0;
    lodex::Subscription sub = bloc.stream().listen([this](const KnowledgeState&) { ++emissions; });
};

TEST_F(ServicesKnowledgeBloc, FollowsTheWatchAndTurnsFailuresIntoErrors)
{
    bloc.add(ReorderKnowledgeItemsEvent{{}}); // not loaded: dropped
    bloc.add(WatchKnowledgeItemsEvent{});
    EXPECT_EQ(bloc.state(), KnowledgeState(KnowledgeLoading{}));
    repository.changes.add(QList<KnowledgeItem>{});
    EXPECT_EQ(bloc.state(), KnowledgeState(KnowledgeLoaded{}));

    bloc.add(AddKnowledgeItemEvent{item("k1", " ")});
    EXPECT_EQ(bloc.state(), KnowledgeState(KnowledgeError{"Название не может быть пустым"}));
    bloc.add(AddKnowledgeItemEvent{item("k1", "Заметка")}); // the stream brings the list back
    const QList<KnowledgeItem> one{item("k1", "Заметка")};
    EXPECT_EQ(bloc.state(), KnowledgeState(KnowledgeLoaded{one, one}));

    repository.failReorder = true;
    // Counted from here because the steps above emitted states; an error state for the failed
    // reorder would raise the number.
    const int before = emissions;
    bloc.add(ReorderKnowledgeItemsEvent{one}); // a failed reorder shows nothing
    bloc.add(KnowledgeSyncDataAppliedEvent{}); // same items: nothing emitted
    EXPECT_EQ(emissions, before);

    bloc.add(DeleteKnowledgeItemEvent{"k1"});
    EXPECT_EQ(bloc.state(), KnowledgeState(KnowledgeError{"Запись не найдена"}));
    EXPECT_EQ(heldItems(bloc.state()), one) << "a screen made now still shows what is stored";
    repository.changes.add(DatabaseFailure("Не удалось загрузить записи"));
    EXPECT_EQ(bloc.state(), KnowledgeState(KnowledgeError{"Не удалось загрузить записи"}));
    EXPECT_EQ(heldItems(bloc.state()), one);

    bloc.close();
    // Closing the bloc must also end its subscription to the repository's stream.
    EXPECT_FALSE(repository.changes.hasListeners());
}

} // namespace
} // namespace orvane
