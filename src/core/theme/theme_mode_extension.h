#pragma once

#include <QString>

#include <optional>

namespace orvane {

// The colour theme the user picked; stored by its index in the preferences
// record, so the order is part of the stored format.
enum class AppThemeMode { system = 0, light = 1, dark = 2, amoledBlack = 3 };

// What the window asks of the platform: light, dark, or the system's own.
enum class PlatformThemeMode { system, light, dark };

namespace AppThemeModeExtension {

// "AppThemeMode.system" and so on.
QString toString(AppThemeMode mode);
QString name(AppThemeMode mode);
// Any index outside 0 to 3 reads as system.
AppThemeMode fromIndex(qint64 index);
constexpr int index(AppThemeMode mode) { return static_cast<int>(mode); }
// light gives light; dark and amoledBlack give dark; system follows the system.
PlatformThemeMode platformMode(AppThemeMode mode);

} // namespace AppThemeModeExtension

} // namespace orvane
