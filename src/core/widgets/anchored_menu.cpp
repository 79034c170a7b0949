/*
 * Computes where a popup menu goes inside its overlay and packs menu entries into maps for the
 * view. An anchor goes through clampAnchor first; place then fixes the menu's size and shifts it
 * back from the right and bottom edges.
 */
#include "core/widgets/anchored_menu.h"

#include <algorithm>

namespace orvane {

QPointF AnchoredMenu::clampAnchor(QPointF position, QSizeF overlay)
{
    // std::clamp needs lo <= hi; a tiny overlay pins the point to the inset.
    const double maxX = std::max(kEdgeInset, overlay.width() - kEdgeInset);
    const double maxY = std::max(kEdgeInset, overlay.height() - kEdgeInset);
    return { std::clamp(position.x(), kEdgeInset, maxX), std::clamp(position.y(), kEdgeInset, maxY) };
}

double AnchoredMenu::menuWidth(double contentWidth)
{
    return std::clamp(contentWidth, kMinWidth, kMaxWidth);
}

QRectF AnchoredMenu::place(QPointF anchor, QSizeF content, QSizeF overlay)
{
    const double width = menuWidth(content.width());
    const double height = std::min(content.height(), std::max(0.0, overlay.height() - 2 * kEdgeInset));
    double x = anchor.x();
    double y = anchor.y();
    // A 250 by 300 menu at (700, 500) in an 800 by 600 overlay moves to x = 800 - 8 - 250 = 542
    // and y = 600 - 8 - 300 = 292.
    if (x + width > overlay.width() - kEdgeInset) {
        x = overlay.width() - kEdgeInset - width;
    }
    if (y + height > overlay.height() - kEdgeInset) {
        y = overlay.height() - kEdgeInset - height;
    }
    // Comes last, so that the left and top insets win when the menu is too big for the overlay.
    x = std::max(x, kEdgeInset);
    y = std::max(y, kEdgeInset);
    return { x, y, width, height };
}

QVariantMap MenuEntry::toVariant() const
{
    return {
        { QStringLiteral("value"), value },
        { QStringLiteral("text"), text },
        { QStringLiteral("iconName"), iconName },
        { QStringLiteral("enabled"), enabled },
        { QStringLiteral("selected"), selected },
        { QStringLiteral("divider"), divider },
    };
}

MenuEntry MenuEntry::dividerEntry()
{
    MenuEntry entry;
    // Entries start out enabled, so a divider has to turn this off.
    entry.enabled = false;
    entry.divider = true;
    return entry;
}

} // namespace orvane
