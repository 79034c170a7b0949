/*
 * Wraps each operation on knowledge items in a use case object with a single call method, so that
 * callers depend on these instead of the repository. Adding, updating and deleting check their
 * input first; the others pass straight through. The objects share no state but the repository,
 * which they hold by reference and do not own, so it must outlive them and the calls still
 * running.
 */
#pragma once

#include "core/usecases/usecase.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "features/knowledge_base/domain/repositories/knowledge_repository.h"

namespace orvane {

struct AddKnowledgeItemParams {
    KnowledgeItem item;
};
struct UpdateKnowledgeItemParams {
    KnowledgeItem item;
};
struct DeleteKnowledgeItemParams {
    QString id;
};

// The title is checked; the content is not.
class AddKnowledgeItem final : public UseCase<void, AddKnowledgeItemParams> {
public:
    explicit AddKnowledgeItem(KnowledgeRepository& repository) : m_repository(repository) { }
    QCoro::Task<Result<void>> call(AddKnowledgeItemParams params) override;

private:
    KnowledgeRepository& m_repository;
};

class UpdateKnowledgeItem final : public UseCase<void, UpdateKnowledgeItemParams> {
public:
    explicit UpdateKnowledgeItem(KnowledgeRepository& repository) : m_repository(repository) { }
    QCoro::Task<Result<void>> call(UpdateKnowledgeItemParams params) override;

private:
    KnowledgeRepository& m_repository;
};

// Only an empty id is refused; an id that matches no item is left to the repository to answer.
class DeleteKnowledgeItem final : public UseCase<void, DeleteKnowledgeItemParams> {
public:
    explicit DeleteKnowledgeItem(KnowledgeRepository& repository) : m_repository(repository) { }
    QCoro::Task<Result<void>> call(DeleteKnowledgeItemParams params) override;

private:
    KnowledgeRepository& m_repository;
};

class GetKnowledgeItems final : public UseCase<QList<KnowledgeItem>, NoParams> {
public:
    explicit GetKnowledgeItems(KnowledgeRepository& repository) : m_repository(repository) { }
    // Not a coroutine itself: it returns the repository's own task, so there is no extra frame to
    // keep alive.
    QCoro::Task<Result<QList<KnowledgeItem>>> call(NoParams) override { return m_repository.getItems(); }

private:
    KnowledgeRepository& m_repository;
};

// Failures arrive as elements of the stream, since each one is a Result, so a listener must check
// every element before reading its list.
class WatchKnowledgeItems final : public StreamUseCase<Result<QList<KnowledgeItem>>, NoParams> {
public:
    explicit WatchKnowledgeItems(KnowledgeRepository& repository) : m_repository(repository) { }
    lodex::Stream<Result<QList<KnowledgeItem>>> call(NoParams) override { return m_repository.watchItems(); }

private:
    KnowledgeRepository& m_repository;
};

// The list goes to the repository unchecked, in the order given.
class ReorderKnowledgeItems final : public UseCase<void, QList<KnowledgeItem>> {
public:
    explicit ReorderKnowledgeItems(KnowledgeRepository& repository) : m_repository(repository) { }
    QCoro::Task<Result<void>> call(QList<KnowledgeItem> items) override
    {
        return m_repository.reorderItems(std::move(items));
    }

private:
    KnowledgeRepository& m_repository;
};

} // namespace orvane
