/*
 * Decides a card's fill, border and press highlight, with an invalid colour standing for "use the
 * default". The QVariant versions only convert their argument and then call the QColor ones, so
 * both follow the same rules.
 */
#include "core/widgets/premium_card_style.h"

#include "core/widgets/instant_pressed_feedback.h"

namespace orvane {

QColor PremiumCardStyle::fill(const QColor& color, const AppColors& colors)
{
    return color.isValid() ? color : colors.surfaceElevated();
}

double PremiumCardStyle::borderWidth(const QColor& color, const AppColors& colors)
{
    return !color.isValid() || color == colors.surfaceElevated() ? kBorderWidth : 0;
}

namespace {

QColor colorOf(const QVariant& value)
{
    // QML's undefined and null both become an invalid colour here, as does a value that can't be
    // converted to a colour.
    return value.isValid() && !value.isNull() ? value.value<QColor>() : QColor();
}

} // namespace

QColor PremiumCardStyle::fillFor(const QVariant& color, const AppColors& colors)
{
    return fill(colorOf(color), colors);
}

double PremiumCardStyle::borderWidthFor(const QVariant& color, const AppColors& colors)
{
    return borderWidth(colorOf(color), colors);
}

QColor PremiumCardStyle::highlight(bool desktop, bool dark)
{
    QColor c = InstantPressedFeedback::defaultHighlightColor(dark);
    // Replaces the shared highlight's own alpha and keeps its hue.
    c.setAlphaF(desktop ? 0.06f : 0.08f);
    return c;
}

} // namespace orvane
