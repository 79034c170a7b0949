/*
 * Turns navigation items into the maps QML reads: glyphMap writes the shared keys, and the
 * overloads for labelled items add the label.
 */
#include "app/navigation/nav_item.h"

namespace orvane::navigation {

QString NavGlyph::fontFamily() const
{
    // Whatever is not materialIcons gets the symbols family, so a third font would need its own
    // branch.
    return font == Font::materialIcons ? QStringLiteral("Material Icons")
                                       : QStringLiteral("Material Symbols Outlined");
}

namespace {

QVariantMap glyphMap(const NavGlyph& glyph, bool filled, std::optional<int> weight)
{
    // The weight is a plain number in the map: 300 stays 300, and an unset one becomes 0.
    return {
        {QStringLiteral("glyph"), glyph.text},
        {QStringLiteral("fontFamily"), glyph.fontFamily()},
        {QStringLiteral("filled"), filled},
        {QStringLiteral("weight"), weight.value_or(0)},
    };
}

} // namespace

QVariantMap toVariantMap(const FloatingNavItem& item)
{
    QVariantMap map = glyphMap(item.icon, item.filled, item.weight);
    map.insert(QStringLiteral("label"), item.label);
    return map;
}

QVariantMap toVariantMap(const SideNavItem& item)
{
    QVariantMap map = glyphMap(item.icon, item.filled, item.weight);
    map.insert(QStringLiteral("label"), item.label);
    return map;
}

QVariantMap toVariantMap(const DesktopBottomNavItem& item)
{
    return glyphMap(item.icon, item.filled, item.weight);
}

} // namespace orvane::navigation
