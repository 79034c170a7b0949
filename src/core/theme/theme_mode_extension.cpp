/*
 * Turns a theme mode into text or into the platform's mode, and a number into a theme mode, with
 * system as the fallback throughout.
 */
#include "core/theme/theme_mode_extension.h"

namespace orvane::AppThemeModeExtension {

QString name(AppThemeMode mode)
{
    switch (mode) {
    case AppThemeMode::system:
        return QStringLiteral("system");
    case AppThemeMode::light:
        return QStringLiteral("light");
    case AppThemeMode::dark:
        return QStringLiteral("dark");
    case AppThemeMode::amoledBlack:
        return QStringLiteral("amoledBlack");
    }
    // Reached only by a value cast from outside the enumerators.
    return QStringLiteral("system");
}

QString toString(AppThemeMode mode)
{
    return QStringLiteral("AppThemeMode.") + name(mode);
}

AppThemeMode fromIndex(qint64 index)
{
    // Checked before the cast, so -1 or 4 gives system; a further mode needs a higher bound.
    return index >= 0 && index <= 3 ? static_cast<AppThemeMode>(index) : AppThemeMode::system;
}

PlatformThemeMode platformMode(AppThemeMode mode)
{
    switch (mode) {
    case AppThemeMode::light:
        return PlatformThemeMode::light;
    case AppThemeMode::dark:
    // The platform is told plain dark for both dark looks.
    case AppThemeMode::amoledBlack:
        return PlatformThemeMode::dark;
    case AppThemeMode::system:
        break;
    }
    return PlatformThemeMode::system;
}

} // namespace orvane::AppThemeModeExtension
