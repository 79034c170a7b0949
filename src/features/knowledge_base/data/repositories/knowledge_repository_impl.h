#pragma once

#include "core/utils/clock.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "features/knowledge_base/domain/repositories/knowledge_repository.h"
#include "lodex/box/box.h"

#include <QObject>

#include <memory>

namespace orvane {

// Knowledge items over the box "knowledge" (held, not owned). Every delivered
// batch of change events rebuilds the whole list and sends it on the channel.
class KnowledgeRepositoryImpl final : public KnowledgeRepository {
public:
    KnowledgeRepositoryImpl(lodex::Box<KnowledgeItemModel> box, const Clock& clock);
    ~KnowledgeRepositoryImpl() override;

    QCoro::Task<Result<QList<KnowledgeItem>>> getItems() override;
    lodex::Stream<Result<QList<KnowledgeItem>>> watchItems() override;
    QCoro::Task<Result<void>> addItem(KnowledgeItem item) override;
    QCoro::Task<Result<void>> updateItem(KnowledgeItem item) override;
    QCoro::Task<Result<void>> deleteItem(QString id) override;
    QCoro::Task<Result<void>> reorderItems(QList<KnowledgeItem> items) override;

    // Live items by ascending sortOrder, those without one last; an empty
    // list when reading fails.
    QList<KnowledgeItem> liveItems() const;

private:
    struct Channel;

    lodex::Box<KnowledgeItemModel> m_box;
    const Clock* m_clock;
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<Channel> m_channel;
};

} // namespace orvane
