/*
 * Makes an altered copy of a tag, leaving the original untouched; an empty optional in the changes
 * means that the field keeps its value.
 */
#include "features/tags/domain/entities/tag.h"

namespace orvane {

Tag Tag::copyWith(const Changes& changes) const
{
    Tag tag = *this;
    if (changes.id) {
        tag.id = *changes.id;
    }
    if (changes.name) {
        tag.name = *changes.name;
    }
    if (changes.color) {
        tag.color = *changes.color;
    }
    if (changes.createdAt) {
        tag.createdAt = *changes.createdAt;
    }
    // Since empty means "keep", a copy can replace the update time but cannot clear it.
    if (changes.updatedAt) {
        tag.updatedAt = changes.updatedAt;
    }
    return tag;
}

} // namespace orvane
