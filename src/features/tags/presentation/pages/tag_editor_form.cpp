/*
 * Decides what the tag editor marks as chosen and what it sends, without keeping any state.
 */
#include "features/tags/presentation/pages/tag_editor_form.h"

#include "core/utils/id_generator.h"

#include <algorithm>

namespace orvane {

int TagEditorForm::selectedSwatch(qint64 color)
{
    // The whole value is compared, alpha included: 0xFF8B5CF6 gives 1, while the same colour with
    // another alpha gives -1.
    const auto found = std::find(kSwatches.begin(), kSwatches.end(), color);
    return found == kSwatches.end() ? -1 : static_cast<int>(found - kSwatches.begin());
}

std::optional<Tag> TagEditorForm::save(const std::optional<Tag>& existing, const QString& name, qint64 color,
                                       const QDateTime& now)
{
    // "  Work " is saved as "Work", and a name of spaces alone counts as empty.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    if (existing) {
        return existing->copyWith({.name = trimmed, .color = color, .updatedAt = now});
    }
    // The update time, icon and sort order stay empty for a new tag.
    Tag tag;
    tag.id = IdGenerator::newUuid();
    tag.name = trimmed;
    tag.color = color;
    tag.createdAt = now;
    return tag;
}

} // namespace orvane
