/*
 * Checks the conversion between the navigation enums and their texts, in both directions. Parsing
 * cannot fail: a text that is not an exact name gives a default, bottom for the placement and
 * fullHeightCompact for the style. Two text forms exist, the bare name used in settings and a form
 * prefixed with the type name.
 */
#include "core/navigation/navigation_enums.h"

#include <gtest/gtest.h>

namespace orvane::navigation {
namespace {

TEST(AppNavigationEnumsTest, SettingsTextsParseWithFallbacks)
{
    struct Case {
        QString text;
        DesktopNavPlacement placement;
        DesktopLeftNavStyle style;
    };
    // Both parsers read each text on its own terms: "left" is a placement but no style, so the
    // style falls back. Case counts, which is why "LEFT" and "floatingcompact" give defaults.
    const Case cases[] = {
        {"left", DesktopNavPlacement::left, DesktopLeftNavStyle::fullHeightCompact},
        {"bottom", DesktopNavPlacement::bottom, DesktopLeftNavStyle::fullHeightCompact},
        {"floatingCompact", DesktopNavPlacement::bottom, DesktopLeftNavStyle::floatingCompact},
        {"fullHeightWide", DesktopNavPlacement::bottom, DesktopLeftNavStyle::fullHeightWide},
        {"fullHeightCompact", DesktopNavPlacement::bottom, DesktopLeftNavStyle::fullHeightCompact},
        {"", DesktopNavPlacement::bottom, DesktopLeftNavStyle::fullHeightCompact},
        {"LEFT", DesktopNavPlacement::bottom, DesktopLeftNavStyle::fullHeightCompact},
        {"floatingcompact", DesktopNavPlacement::bottom, DesktopLeftNavStyle::fullHeightCompact},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.text.toStdString());
        EXPECT_EQ(desktopNavPlacementFromSettingsString(tc.text), tc.placement);
        EXPECT_EQ(desktopLeftNavStyleFromSettingsString(tc.text), tc.style);
    }
}

TEST(AppNavigationEnumsTest, TextForms)
{
    EXPECT_EQ(settingsString(DesktopNavPlacement::left), "left");
    EXPECT_EQ(settingsString(DesktopLeftNavStyle::fullHeightWide), "fullHeightWide");
    EXPECT_EQ(toString(DesktopNavPlacement::left), "DesktopNavPlacement.left");
    EXPECT_EQ(toString(DesktopLeftNavStyle::floatingCompact), "DesktopLeftNavStyle.floatingCompact");
    EXPECT_EQ(toString(DesktopDisplayMode::calendar), "DesktopDisplayMode.calendar");
    // Every stored name reads back as itself.
    for (auto style : {DesktopLeftNavStyle::floatingCompact, DesktopLeftNavStyle::fullHeightCompact,
                       DesktopLeftNavStyle::fullHeightWide}) {
        // A new enumerator needs both conversions; if its name were missing from the parser, it
        // would read back as the default.
        EXPECT_EQ(desktopLeftNavStyleFromSettingsString(settingsString(style)), style);
    }
    for (auto placement : {DesktopNavPlacement::left, DesktopNavPlacement::bottom}) {
        EXPECT_EQ(desktopNavPlacementFromSettingsString(settingsString(placement)), placement);
    }
}

} // namespace
} // namespace orvane::navigation
