/*
 * Checks the input of adding, updating and deleting before the repository is called. A message
 * from validateTitle, or an empty id, ends the call with a ValidationFailure and nothing is
 * written. Otherwise the repository's result, failure or success, is returned as it came.
 */
#include "features/knowledge_base/domain/usecases/knowledge_usecases.h"

#include "core/utils/validators.h"

namespace orvane {

QCoro::Task<Result<void>> AddKnowledgeItem::call(AddKnowledgeItemParams params)
{
    if (auto message = Validators::validateTitle(params.item.title)) {
        co_return ValidationFailure(*message);
    }
    // The item is moved out of the params only now, after the check has read its title.
    auto adding = m_repository.addItem(std::move(params.item));
    Result<void> result = co_await adding;
    co_return result;
}

QCoro::Task<Result<void>> UpdateKnowledgeItem::call(UpdateKnowledgeItemParams params)
{
    if (auto message = Validators::validateTitle(params.item.title)) {
        co_return ValidationFailure(*message);
    }
    auto updating = m_repository.updateItem(std::move(params.item));
    Result<void> result = co_await updating;
    co_return result;
}

QCoro::Task<Result<void>> DeleteKnowledgeItem::call(DeleteKnowledgeItemParams params)
{
    if (params.id.isEmpty()) {
        co_return ValidationFailure(QStringLiteral("ID записи не может быть пустым"));
    }
    auto deleting = m_repository.deleteItem(std::move(params.id));
    Result<void> result = co_await deleting;
    co_return result;
}

} // namespace orvane
