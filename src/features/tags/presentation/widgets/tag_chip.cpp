/*
 * Derives a chip's colours from one base colour: fill and border are the base at low opacity, the
 * text is the base blended towards white or black, and the dot is the base itself.
 */
#include "features/tags/presentation/widgets/tag_chip.h"

#include "core/theme/app_colors.h"

namespace orvane {
namespace {

QColor withOpacity(QColor c, double opacity)
{
    // Replaces the colour's own alpha instead of scaling it.
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

} // namespace

TagChip::Colors TagChip::colorsFor(const QColor& c, bool dark)
{
    Colors colors;
    colors.dot = c;
    colors.border = withOpacity(c, 0.25);
    if (dark) {
        colors.fill = withOpacity(c, 0.22);
        colors.text = lerpColor(c, Qt::white, 0.5);
    } else {
        colors.fill = withOpacity(c, 0.12);
        colors.text = lerpColor(c, Qt::black, 0.3);
    }
    return colors;
}

QColor TagChip::tagColor(const Tag& tag)
{
    return QColor::fromRgba(static_cast<QRgb>(tag.color & 0xFFFFFFFF));
}

TagChip::Colors TagChip::colorsFor(const Tag& tag, bool dark)
{
    return colorsFor(tagColor(tag), dark);
}

} // namespace orvane
