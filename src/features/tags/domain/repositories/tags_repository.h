#pragma once

#include "core/error/result.h"
#include "features/tags/domain/entities/tag.h"
#include "lodex/util/stream.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace orvane {

class TagsRepository {
public:
    virtual ~TagsRepository() = default;

    virtual QCoro::Task<Result<QList<Tag>>> getTags() = 0;
    // Plain lists, one per change of the box; nothing on subscription.
    virtual lodex::Stream<QList<Tag>> watchTags() = 0;
    // The tag as stored (stamped).
    virtual QCoro::Task<Result<Tag>> addTag(Tag tag) = 0;
    virtual QCoro::Task<Result<Tag>> updateTag(Tag tag) = 0;
    virtual QCoro::Task<Result<void>> deleteTag(QString id) = 0;
};

} // namespace orvane
