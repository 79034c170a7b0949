/*
 * Serves tags from a box of records and turns exceptions thrown inside its tasks into failures
 * with a message for the user. Reads go through liveTags(), which getTags() returns once and the
 * watch mapping sends after each batch. The write methods do not feed the stream themselves; the
 * box's events do. Updates and deletes look up the stored record first and write a changed copy
 * under the same id, and a delete only sets a flag.
 */
#include "features/tags/data/repositories/tags_repository_impl.h"

#include "core/data/repository_support.h"

#include <algorithm>
#include <vector>

namespace orvane {

// Each delivered batch of the box's events mapped to the live list. The box
// is watched only while someone listens.
struct TagsRepositoryImpl::Mapping {
    lodex::StreamController<QList<Tag>> tags;
    lodex::Subscription events;
};

TagsRepositoryImpl::TagsRepositoryImpl(lodex::Box<TagModel> box, const Clock& clock)
    : m_box(std::move(box)), m_clock(&clock), m_mapping(std::make_unique<Mapping>())
{
    m_mapping->tags.setOnFirstListen([this] {
        // Should the hook run again while the box is still being watched, a second subscription
        // would deliver the list twice for each batch.
        if (!m_mapping->events.active()) {
            // The batch's content is ignored: the whole list is rebuilt from the box, so one batch
            // of many changes gives one list.
            m_mapping->events = m_box.watchBatches().listen(
                [this](const lodex::BoxEventBatch&) { m_mapping->tags.add(liveTags()); });
        }
    });
}

// Defined here because Mapping is complete only in this file, and unique_ptr needs the complete
// type to destroy it.
TagsRepositoryImpl::~TagsRepositoryImpl() = default;

QList<Tag> TagsRepositoryImpl::liveTags() const
{
    QList<Tag> tags;
    for (const auto& record : m_box.values()) {
        // Deleted tags remain in the box as flagged records, so they have to be filtered out on
        // each read.
        if (record && !record->isDeleted) {
            tags.push_back(record->toEntity());
        }
    }
    // Sort orders 2, none, 1 come out as 1, 2, none. Creation time counts only between two tags
    // that both lack a sort order.
    std::sort(tags.begin(), tags.end(), [](const Tag& a, const Tag& b) {
        if (a.sortOrder && b.sortOrder) {
            return *a.sortOrder < *b.sortOrder;
        }
        if (a.sortOrder.has_value() != b.sortOrder.has_value()) {
            return a.sortOrder.has_value();
        }
        return a.createdAt < b.createdAt;
    });
    return tags;
}

QCoro::Task<Result<QList<Tag>>> TagsRepositoryImpl::getTags()
{
    try {
        co_return liveTags();
    } catch (const std::exception& e) {
        co_return databaseFailure("getting tags", e, QStringLiteral("Не удалось загрузить теги"));
    }
}

lodex::Stream<QList<Tag>> TagsRepositoryImpl::watchTags()
{
    return m_mapping->tags.stream();
}

QCoro::Task<Result<Tag>> TagsRepositoryImpl::addTag(Tag tag)
{
    try {
        // The repository's clock replaces any updatedAt the caller has set, and the same stamped
        // tag is both stored and returned.
        const Tag stamped = tag.copyWith({.updatedAt = m_clock->now()});
        auto task = write(m_box, stamped.id, TagModel::fromEntity(stamped));
        co_await task;
        co_return stamped;
    } catch (const std::exception& e) {
        co_return databaseFailure("adding tag", e, QStringLiteral("Не удалось добавить тег"));
    }
}

QCoro::Task<Result<Tag>> TagsRepositoryImpl::updateTag(Tag tag)
{
    try {
        const auto stored = m_box.get(tag.id);
        if (!stored) {
            co_return CacheFailure(QStringLiteral("Tag not found"));
        }
        // Only these four fields are taken from the caller's tag. Its createdAt and updatedAt are
        // not passed on to the record.
        const TagModelChanges changes{
                                                                       .name = tag.name,
                                                                       .color = tag.color,
                                                                       .iconName = tag.iconName,
                                                                       .sortOrder = tag.sortOrder,
                                                                   };
        auto task = write(m_box, tag.id, stored->copyWith(m_clock->now(), changes));
        co_await task;
        // A second reading of the clock, taken after the write.
        co_return tag.copyWith({.updatedAt = m_clock->now()});
    } catch (const std::exception& e) {
        co_return databaseFailure("updating tag", e, QStringLiteral("Не удалось обновить тег"));
    }
}

QCoro::Task<Result<void>> TagsRepositoryImpl::deleteTag(QString id)
{
    try {
        const auto stored = m_box.get(id);
        if (stored) {
            auto record = stored->copyWith(m_clock->now(), {.isDeleted = true});
            auto task = write(m_box, id, std::move(record));
            co_await task;
        }
        // An unknown id also ends here, so deleting a tag that is not in the box counts as
        // success.
        co_return Result<void>();
    } catch (const std::exception& e) {
        co_return databaseFailure("deleting tag", e, QStringLiteral("Не удалось удалить тег"));
    }
}

} // namespace orvane
