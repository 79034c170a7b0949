#pragma once

#include "core/utils/clock.h"
#include "features/tags/data/models/tag_model.h"
#include "features/tags/domain/repositories/tags_repository.h"
#include "lodex/box/box.h"

#include <memory>

namespace orvane {

// Tags over the box "tags" (held, not owned). Its watch stream maps each
// delivered batch of the box's change events to the list; it has no channel
// of its own to prime.
class TagsRepositoryImpl final : public TagsRepository {
public:
    TagsRepositoryImpl(lodex::Box<TagModel> box, const Clock& clock);
    ~TagsRepositoryImpl() override;

    QCoro::Task<Result<QList<Tag>>> getTags() override;
    lodex::Stream<QList<Tag>> watchTags() override;
    QCoro::Task<Result<Tag>> addTag(Tag tag) override;
    QCoro::Task<Result<Tag>> updateTag(Tag tag) override;
    QCoro::Task<Result<void>> deleteTag(QString id) override;

    // Live tags: by ascending sortOrder, those with one first, the rest
    // oldest first.
    QList<Tag> liveTags() const;

private:
    struct Mapping;

    lodex::Box<TagModel> m_box;
    const Clock* m_clock;
    std::unique_ptr<Mapping> m_mapping;
};

} // namespace orvane
