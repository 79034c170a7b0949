/*
 * Converts tags between the domain entity and the stored model, and makes changed copies of a
 * model without altering the original. The deletion flag and version exist only in the model, so a
 * trip through the entity loses them.
 */
#include "features/tags/data/models/tag_model.h"

#include "core/data/models/model_field_helpers.h"

namespace orvane {

std::shared_ptr<TagModel> TagModel::fromEntity(const Tag& tag)
{
    // Tag has no isDeleted or version, so the new model keeps the defaults: false and no version.
    auto m = std::make_shared<TagModel>();
    m->id = tag.id;
    m->name = tag.name;
    m->color = tag.color;
    m->iconName = tag.iconName;
    m->sortOrder = tag.sortOrder;
    m->createdAt = tag.createdAt;
    m->updatedAt = tag.updatedAt;
    return m;
}

Tag TagModel::toEntity() const
{
    return Tag{
        .id = id,
        .name = name,
        .color = color,
        .iconName = iconName,
        .sortOrder = sortOrder,
        .createdAt = createdAt,
        .updatedAt = updatedAt,
    };
}

std::shared_ptr<TagModel> TagModel::copyWith(const QDateTime& newUpdatedAt, const TagModelChanges& c) const
{
    auto m = std::make_shared<TagModel>(*this);
    m->updatedAt = newUpdatedAt;
    takeIfGiven(m->name, c.name);
    takeIfGiven(m->color, c.color);
    takeIfGiven(m->iconName, c.iconName);
    takeIfGiven(m->sortOrder, c.sortOrder);
    takeIfGiven(m->isDeleted, c.isDeleted);
    return m;
}

bool TagModel::sameFields(const TagModel& o) const
{
    // Update time and version count too, so copies that differ only in updatedAt are unequal.
    return id == o.id && name == o.name && color == o.color && iconName == o.iconName && sortOrder == o.sortOrder
        && createdAt == o.createdAt && updatedAt == o.updatedAt && isDeleted == o.isDeleted && version == o.version;
}

} // namespace orvane
