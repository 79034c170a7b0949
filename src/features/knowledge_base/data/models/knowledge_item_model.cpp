#include "features/knowledge_base/data/models/knowledge_item_model.h"

namespace orvane {

std::shared_ptr<KnowledgeItemModel> KnowledgeItemModel::fromEntity(const KnowledgeItem& item)
{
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
    auto m = std::make_shared<KnowledgeItemModel>(*this);
    m->updatedAt = newUpdatedAt;
    if (c.title) {
        m->title = *c.title;
    }
    if (c.content) {
        m->content = *c.content;
    }
    if (c.iconName) {
        m->iconName = c.iconName;
    }
    if (c.tagIds) {
        m->tagIds = *c.tagIds;
    }
    if (c.sortOrder) {
        m->sortOrder = c.sortOrder;
    }
    if (c.isFavorite) {
        m->isFavorite = *c.isFavorite;
    }
    if (c.isFullWidth) {
        m->isFullWidth = *c.isFullWidth;
    }
    if (c.isDeleted) {
        m->isDeleted = *c.isDeleted;
    }
    return m;
}

bool KnowledgeItemModel::sameFields(const KnowledgeItemModel& o) const
{
    return id == o.id && title == o.title && content == o.content && tags == o.tags && categoryId == o.categoryId
        && createdAt == o.createdAt && updatedAt == o.updatedAt && iconName == o.iconName && sortOrder == o.sortOrder
        && tagIds == o.tagIds && isFavorite == o.isFavorite && isFullWidth == o.isFullWidth
        && isDeleted == o.isDeleted && version == o.version;
}

} // namespace orvane
