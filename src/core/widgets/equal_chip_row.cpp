#include "core/widgets/equal_chip_row.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

double shareOf(int columns, double rowWidth, double spacing)
{
    const double gaps = std::max(0.0, finiteOr(spacing, 0)) * static_cast<double>(columns - 1);
    return std::max(0.0, (finiteOr(rowWidth, 0) - gaps) / static_cast<double>(columns));
}

// The whole pixel size a caption `widestCaption` wide at `captionSize` is
// drawn at in a chip `width` wide: its full size, or smaller to fit.
double fittedSize(double width, double widestCaption, double captionSize)
{
    const double size = std::max(0.0, finiteOr(captionSize, 0));
    const double widest = std::ceil(std::max(0.0, finiteOr(widestCaption, 0)));
    const double room = width - EqualChipRow::kCaptionInset;
    if (widest <= 0 || room >= widest) {
        return std::floor(size);
    }
    return std::floor(size * std::max(0.0, room) / widest);
}

// Whether the widest caption still fits a chip `width` wide at the
// readable size.
bool readableIn(double width, double widestCaption, double captionSize)
{
    const double size = finiteOr(captionSize, 0);
    const double widest = std::ceil(std::max(0.0, finiteOr(widestCaption, 0)));
    if (widest <= 0 || size <= 0) {
        return true;
    }
    return widest * EqualChipRow::kMinCaptionSize / size <= width - EqualChipRow::kCaptionInset;
}

} // namespace

int EqualChipRow::columns(int count, double rowWidth, double spacing, double widestCaption, double captionSize)
{
    for (int n = count; n > 1; --n) {
        if (readableIn(shareOf(n, rowWidth, spacing), widestCaption, captionSize)) {
            return n;
        }
    }
    return 1;
}

double EqualChipRow::chipWidth(int count, double rowWidth, double spacing, double widestCaption, double captionSize)
{
    return shareOf(columns(count, rowWidth, spacing, widestCaption, captionSize), rowWidth, spacing);
}

double EqualChipRow::captionPixelSize(int count, double rowWidth, double spacing, double widestCaption,
    double captionSize)
{
    // Never below the readable size, even where the text is scaled down or
    // one chip to a line is still too narrow (the caption is cut then).
    return std::max(kMinCaptionSize,
        fittedSize(chipWidth(count, rowWidth, spacing, widestCaption, captionSize), widestCaption, captionSize));
}

} // namespace orvane
