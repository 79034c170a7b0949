#pragma once

#include "features/tags/domain/entities/tag.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace orvane {

// The tag editor's rules: the twelve colours offered and what a save makes
// of the name and colour.
struct TagEditorForm {
    static constexpr std::array<qint64, 12> kSwatches{
        0xFF6366F1, 0xFF8B5CF6, 0xFFEC4899, 0xFFEF4444, 0xFFF97316, 0xFFEAB308,
        0xFF22C55E, 0xFF14B8A6, 0xFF06B6D4, 0xFF3B82F6, 0xFF64748B, 0xFF78716C,
    };
    static constexpr qint64 kNewTagColor = kSwatches[0];

    // The swatch drawn as chosen: the one equal to the colour, none (-1)
    // for a colour outside the twelve.
    static int selectedSwatch(qint64 color);

    // The tag to send: none when the trimmed name is empty. A new tag gets a
    // random UUID, the colour and `now` as its creation time; an edited one
    // keeps its id, creation time, icon and sort order and takes the name,
    // the colour and `now` as its update time.
    static std::optional<Tag> save(const std::optional<Tag>& existing, const QString& name, qint64 color,
                                   const QDateTime& now);
};

} // namespace orvane
