/*
 * Converts knowledge items between the entity and the stored model, and makes changed copies of a
 * stored model without touching the source. The soft-delete flag and the version don't pass
 * through the conversions, so a round trip resets both. Fields are listed by hand in each
 * function, so a new one has to be added to each that should handle it.
 */
#include "features/knowledge_base/data/models/knowledge_item_model.h"

#include "core/data/models/model_field_helpers.h"

namespace orvane {

std::shared_ptr<KnowledgeItemModel> KnowledgeItemModel::fromEntity(const KnowledgeItem& item)
{
    // isDeleted and version keep their defaults, false and none.
    auto m = std::make_shared<KnowledgeItemModel>();
    m->id = item.id;
    m->title = item.title;
    m->content = item.content;
    m->tags = item.tags;
    m->categoryId = item.categoryId;
    m->createdAt = item.createdAt;
    m->updatedAt = item.updatedAt;
    m->iconName = item.iconName;
    m->sortOrder = item.sortOrder;
    m->tagIds = item.tagIds;
    m->isFavorite = item.isFavorite;
    m->isFullWidth = item.isFullWidth;
    return m;
}

KnowledgeItem KnowledgeItemModel::toEntity() const
{
    // Designated initialisers must follow the order in which KnowledgeItem declares its members,
    // not the model's order.
    return KnowledgeItem{
        .id = id,
        .title = title,
        .content = content,
        .tags = tags,
        .tagIds = tagIds,
        .categoryId = categoryId,
        .iconName = iconName,
        .createdAt = createdAt,
        .updatedAt = updatedAt,
        .sortOrder = sortOrder,
        .isFavorite = isFavorite,
        .isFullWidth = isFullWidth,
    };
}

std::shared_ptr<KnowledgeItemModel> KnowledgeItemModel::copyWith(const QDateTime& newUpdatedAt,
                                                                 const KnowledgeItemModelChanges& c) const
{
    // Copying the whole object first carries over the fields that the changes can't name, such as
    // version.
    auto m = std::make_shared<KnowledgeItemModel>(*this);
    m->updatedAt = newUpdatedAt;
    // An absent value means "keep", so iconName and sortOrder can be replaced here but not
    // cleared.
    takeIfGiven(m->title, c.title);
    takeIfGiven(m->content, c.content);
    takeIfGiven(m->iconName, c.iconName);
    takeIfGiven(m->tagIds, c.tagIds);
    takeIfGiven(m->sortOrder, c.sortOrder);
    takeIfGiven(m->isFavorite, c.isFavorite);
    takeIfGiven(m->isFullWidth, c.isFullWidth);
    takeIfGiven(m->isDeleted, c.isDeleted);
    return m;
}

bool KnowledgeItemModel::sameFields(const KnowledgeItemModel& o) const
{
    // updatedAt and version count too, so two models with the same content but different versions
    // are unequal.
    return id == o.id && title == o.title && content == o.content && tags == o.tags && categoryId == o.categoryId
        && createdAt == o.createdAt && updatedAt == o.updatedAt && iconName == o.iconName && sortOrder == o.sortOrder
        && tagIds == o.tagIds && isFavorite == o.isFavorite && isFullWidth == o.isFullWidth
        && isDeleted == o.isDeleted && version == o.version;
}

} // namespace orvane
