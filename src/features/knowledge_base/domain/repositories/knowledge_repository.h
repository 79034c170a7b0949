#pragma once

#include "core/error/result.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "lodex/util/stream.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace orvane {

// Reads and writes knowledge items; the watch stream carries the whole list
// again after every change.
class KnowledgeRepository {
public:
    virtual ~KnowledgeRepository() = default;

    virtual QCoro::Task<Result<QList<KnowledgeItem>>> getItems() = 0;
    virtual lodex::Stream<Result<QList<KnowledgeItem>>> watchItems() = 0;
    virtual QCoro::Task<Result<void>> addItem(KnowledgeItem item) = 0;
    virtual QCoro::Task<Result<void>> updateItem(KnowledgeItem item) = 0;
    virtual QCoro::Task<Result<void>> deleteItem(QString id) = 0;
    virtual QCoro::Task<Result<void>> reorderItems(QList<KnowledgeItem> items) = 0;
};

} // namespace orvane
