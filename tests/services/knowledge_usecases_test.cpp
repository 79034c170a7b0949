/*
 * Runs the add, update and delete use cases over a repository that records those calls as text, to
 * show which inputs are refused before storage is reached. Each call returns a task that waitFor
 * runs to its end. One item is changed between the steps, so their order matters.
 */
#include "features/knowledge_base/domain/usecases/knowledge_usecases.h"
#include "features/settings/domain/usecases/settings_usecases.h"
#include "features/tags/domain/usecases/tag_usecases.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

namespace orvane {
namespace {

class FakeKnowledgeRepository final : public KnowledgeRepository {
public:
    QStringList calls;
    QCoro::Task<Result<QList<KnowledgeItem>>> getItems() override { co_return QList<KnowledgeItem>{}; }
    lodex::Stream<Result<QList<KnowledgeItem>>> watchItems() override { return m_items.stream(); }
    QCoro::Task<Result<void>> addItem(KnowledgeItem item) override
    {
        calls.append("add " + item.id);
        co_return Result<void>();
    }
    QCoro::Task<Result<void>> updateItem(KnowledgeItem item) override
    {
        calls.append("update " + item.id);
        co_return Result<void>();
    }
    QCoro::Task<Result<void>> deleteItem(QString id) override
    {
        calls.append("delete " + id);
        co_return DatabaseFailure(QStringLiteral("Запись не найдена"));
    }
    QCoro::Task<Result<void>> reorderItems(QList<KnowledgeItem>) override { co_return Result<void>(); }

private:
    lodex::StreamController<Result<QList<KnowledgeItem>>> m_items;
};

TEST(ServicesKnowledgeUseCases, TitleIsCheckedContentIsNotAndEmptyIdIsRefused)
{
    FakeKnowledgeRepository repository;
    AddKnowledgeItem add(repository);
    UpdateKnowledgeItem update(repository);
    DeleteKnowledgeItem remove(repository);

    KnowledgeItem item;
    item.id = "k1";
    // Two spaces count as an empty title, so the check looks past whitespace and not just at the
    // length.
    item.title = "  ";
    EXPECT_EQ(QCoro::waitFor(add.call({item})).failure(), ValidationFailure("Название не может быть пустым"));
    EXPECT_EQ(QCoro::waitFor(update.call({item})).failure(), ValidationFailure("Название не может быть пустым"));
    EXPECT_TRUE(repository.calls.isEmpty());

    item.title = "Заметка";
    // Add and update both accept 6000 characters of content, so neither refuses it for that
    // length.
    item.content = QString(6000, QLatin1Char('x'));
    EXPECT_TRUE(QCoro::waitFor(add.call({item})).isSuccess());
    EXPECT_TRUE(QCoro::waitFor(update.call({item})).isSuccess());

    EXPECT_EQ(QCoro::waitFor(remove.call({""})).failure(), ValidationFailure("ID записи не может быть пустым"));
    // The repository's failure comes back unchanged.
    EXPECT_EQ(QCoro::waitFor(remove.call({"k1"})).failure(), DatabaseFailure("Запись не найдена"));
    // The delete with an empty ID left no entry, while the failed one did, because the fake
    // records the call before it answers.
    EXPECT_EQ(repository.calls, (QStringList{"add k1", "update k1", "delete k1"}));
}

} // namespace
} // namespace orvane
