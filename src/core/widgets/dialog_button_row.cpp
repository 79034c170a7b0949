/*
 * Shares the room a row has left beside its labels and gaps equally among the buttons as side
 * padding, within fixed limits. The QML entry point converts its list and forwards to the static
 * method, whose answer the one-line check reuses.
 */
#include "core/widgets/dialog_button_row.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orvane {

namespace {

double labelsWidth(const QList<double>& labelWidths)
{
    return std::accumulate(labelWidths.begin(), labelWidths.end(), 0.0, [](double sum, double width) {
        return sum + (std::isfinite(width) ? std::max(0.0, std::ceil(width)) : 0.0);
    });
}

double gapsWidth(const QList<double>& labelWidths)
{
    return labelWidths.size() > 1 ? DialogButtonRow::kSpacing * static_cast<double>(labelWidths.size() - 1) : 0.0;
}

} // namespace

double DialogButtonRow::padding(const QList<double>& labelWidths, double rowWidth)
{
    if (labelWidths.isEmpty() || !std::isfinite(rowWidth)) {
        return kPadding;
    }
    const double room = rowWidth - labelsWidth(labelWidths) - gapsWidth(labelWidths);
    // Rounded down so that the shares never exceed the room: three labels of 60 in a row of 260
    // leave 64, so 21 each. In a row of 228 they leave 32, and the share of 10 is raised to 16,
    // too wide for one line.
    const double each = std::floor(room / static_cast<double>(labelWidths.size()));
    return std::clamp(each, kMinPadding, kPadding);
}

double DialogButtonRow::paddingFor(const QVariantList& labelWidths, double rowWidth) const
{
    QList<double> widths;
    widths.reserve(labelWidths.size());
    for (const QVariant& width : labelWidths) {
        bool isNumber = false;
        const double value = width.toDouble(&isNumber);
        // NaN counts as zero width, but the button keeps its gap and its share.
        widths.append(isNumber ? value : std::nan(""));
    }
    return padding(widths, rowWidth);
}

bool DialogButtonRow::fitsOnOneLine(const QList<double>& labelWidths, double rowWidth)
{
    const double padded = labelsWidth(labelWidths) + gapsWidth(labelWidths)
        + padding(labelWidths, rowWidth) * static_cast<double>(labelWidths.size());
    return padded <= rowWidth;
}

} // namespace orvane
