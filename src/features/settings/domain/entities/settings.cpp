/*
 * Produces settings records as values: a fresh one from the field initialisers and the clock, or a
 * changed copy of an existing one. Neither way writes storage or alters the source record.
 */
#include "features/settings/domain/entities/settings.h"

namespace orvane {

Settings Settings::defaults(const Clock& clock)
{
    Settings s;
    s.createdAt = clock.now();
    return s;
}

Settings Settings::copyWith(const Changes& c) const
{
    Settings s = *this;
    // An empty optional means "keep", so false and 0.0 count as changes, and values are copied
    // without a range or spelling check.
    if (c.uiScale) {
        s.uiScale = *c.uiScale;
    }
    if (c.desktopNavPlacement) {
        s.desktopNavPlacement = *c.desktopNavPlacement;
    }
    if (c.desktopBottomNavFullWidth) {
        s.desktopBottomNavFullWidth = *c.desktopBottomNavFullWidth;
    }
    if (c.desktopLeftNavStyle) {
        s.desktopLeftNavStyle = *c.desktopLeftNavStyle;
    }
    if (c.desktopNavPinned) {
        s.desktopNavPinned = *c.desktopNavPinned;
    }
    if (c.showEditorToolbar) {
        s.showEditorToolbar = *c.showEditorToolbar;
    }
    if (c.showInProgressAnimation) {
        s.showInProgressAnimation = *c.showInProgressAnimation;
    }
    if (c.inProgressAnimationStyle) {
        s.inProgressAnimationStyle = *c.inProgressAnimationStyle;
    }
    // Copied as an optional: a given time replaces the old one, but no change can clear it back to
    // none.
    if (c.updatedAt) {
        s.updatedAt = c.updatedAt;
    }
    return s;
}

} // namespace orvane
