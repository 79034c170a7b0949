/*
 * Copies an item with a changed favourite flag or update time; updatedAt can be replaced here but
 * not cleared.
 */
#include "features/knowledge_base/domain/entities/knowledge_item.h"

namespace orvane {

KnowledgeItem KnowledgeItem::copyWith(const Changes& changes) const
{
    KnowledgeItem item = *this;
    if (changes.isFavorite) {
        item.isFavorite = *changes.isFavorite;
    }
    if (changes.updatedAt) {
        item.updatedAt = changes.updatedAt;
    }
    return item;
}

} // namespace orvane
