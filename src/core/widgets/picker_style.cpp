/*
 * Stateless rules that turn a picker element's flags and the scheme's colours into the colour or
 * opacity to draw.
 */
#include "core/widgets/picker_style.h"

#include <algorithm>
#include <cmath>

namespace orvane {

QColor PickerStyle::dayText(bool selected, bool today, bool selectable, const AppColors& colors, const QColor& primary)
{
    // Selection wins over the other two flags, so a chosen day stays white even when it is out of
    // range; today loses its accent when it can't be selected.
    if (selected) {
        return Qt::white;
    }
    if (!selectable) {
        return colors.textTertiary();
    }
    return today ? primary : colors.textPrimary();
}

QColor PickerStyle::dayFill(bool selected, const QColor& primary)
{
    return selected ? primary : QColor(Qt::transparent);
}

QColor PickerStyle::panelFill(bool inSheet, const AppColors& colors)
{
    return inSheet ? QColor(Qt::transparent) : colors.surfaceElevated();
}

QColor PickerStyle::handleColor(bool dark, const AppColors& colors)
{
    return dark ? colors.surfaceElevated() : colors.border();
}

double PickerStyle::wheelRowOpacity(double distance)
{
    // Two rows away gives 1 - 0.7 = 0.3; from about 2.43 rows on, the floor of 0.15 holds.
    return std::clamp(1.0 - 0.35 * std::abs(distance), 0.15, 1.0);
}

} // namespace orvane
