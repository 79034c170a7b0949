#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

namespace orvane {

// Geometry of the popup menu that desktop pickers open where the user
// clicked: the point is kept kEdgeInset inside the overlay, the menu opens
// at it and shifts to stay inside, its width held to kMinWidth … kMaxWidth.
struct AnchoredMenu {
    static constexpr double kEdgeInset = 8;
    static constexpr double kMinWidth = 220;
    static constexpr double kMaxWidth = 320;
    static constexpr double kItemHeight = 48;
    static constexpr double kDividerHeight = 16;
    static constexpr double kVerticalPadding = 8;

    static QPointF clampAnchor(QPointF position, QSizeF overlay);
    static double menuWidth(double contentWidth);
    // Where a menu of the given natural size goes for an already clamped
    // anchor; a menu taller than the overlay is cut to it (and scrolls).
    static QRectF place(QPointF anchor, QSizeF content, QSizeF overlay);
};

// One entry of an anchored menu, as the view shows it.
struct MenuEntry {
    QVariant value;
    QString text;
    QString iconName;
    bool enabled = true;
    bool selected = false; // drawn with a check: a chosen entry of a picker
    bool divider = false;  // a thin line between entries, never chosen

    // The line that parts a menu's first entry from those below it.
    static MenuEntry dividerEntry();
    QVariantMap toVariant() const;
};

} // namespace orvane
