#pragma once

#include <QObject>
#include <QString>

namespace orvane::navigation {
Q_NAMESPACE

// Where the desktop navigation sits; stored in the settings by value name.
enum class DesktopNavPlacement { left, bottom };
Q_ENUM_NS(DesktopNavPlacement)

// The three forms of the desktop left navigation; stored by value name.
enum class DesktopLeftNavStyle { floatingCompact, fullHeightCompact, fullHeightWide };
Q_ENUM_NS(DesktopLeftNavStyle)

// Display mode of the desktop activities section; not stored.
enum class DesktopDisplayMode { timeline, list, days, calendar };
Q_ENUM_NS(DesktopDisplayMode)

// "left" is left; every other text, the empty one included, is bottom.
DesktopNavPlacement desktopNavPlacementFromSettingsString(const QString& text);
// "floatingCompact" and "fullHeightWide" name those styles; every other text
// is fullHeightCompact.
DesktopLeftNavStyle desktopLeftNavStyleFromSettingsString(const QString& text);

// The value's name, as the settings record stores it ("left").
QString settingsString(DesktopNavPlacement value);
QString settingsString(DesktopLeftNavStyle value);

// The enumeration's name, a point and the value's name
// ("DesktopNavPlacement.left").
QString toString(DesktopNavPlacement value);
QString toString(DesktopLeftNavStyle value);
QString toString(DesktopDisplayMode value);

} // namespace orvane::navigation
