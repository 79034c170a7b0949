/*
 * Supplies the texts, icons and order for the theme and desktop panel sheets and opens both
 * through one helper, so they share size and corners. The page passed in goes to the sheet as its
 * "controller" property, and the caller receives the overlay entry. The label and icon lookups are
 * pure functions of their argument.
 */
#include "features/settings/presentation/widgets/settings_sheets.h"

#include "core/widgets/overlay_host.h"

namespace orvane {

namespace {

// Both sheets: the surface colour, top corners rounded at 20.
OverlayEntry* openSheet(OverlayHost& host, const QString& source, const QVariantMap& properties)
{
    return host.openSheet(QUrl(source), properties, 0.9, 20);
}

} // namespace

QList<AppThemeMode> ThemePickerDialog::order()
{
    return {AppThemeMode::system, AppThemeMode::light, AppThemeMode::dark, AppThemeMode::amoledBlack};
}

QString ThemePickerDialog::label(AppThemeMode mode)
{
    switch (mode) {
    case AppThemeMode::system:
        return QStringLiteral("Системная");
    case AppThemeMode::light:
        return QStringLiteral("Светлая");
    case AppThemeMode::dark:
        return QStringLiteral("Темная");
    case AppThemeMode::amoledBlack:
        return QStringLiteral("AMOLED (черная)");
    }
    // Reached only by a value outside the four enumerators, which is then named like system. With
    // no default case, a compiler can warn when a new mode lacks a label.
    return QStringLiteral("Системная");
}

QString ThemePickerDialog::icon(AppThemeMode mode)
{
    switch (mode) {
    case AppThemeMode::system:
        return QStringLiteral("brightness_auto");
    case AppThemeMode::light:
        return QStringLiteral("light_mode");
    case AppThemeMode::dark:
        return QStringLiteral("dark_mode");
    case AppThemeMode::amoledBlack:
        return QStringLiteral("nightlight");
    }
    return QStringLiteral("brightness_auto");
}

OverlayEntry* ThemePickerDialog::show(OverlayHost& host, QObject* page, AppThemeMode current)
{
    // The selected index is computed from the mode by AppThemeModeExtension::index, not by
    // searching order(), so changing one does not change the other.
    return openSheet(host, kSource,
                     {{QStringLiteral("controller"), QVariant::fromValue(page)},
                      {QStringLiteral("selectedIndex"), AppThemeModeExtension::index(current)}});
}

QList<navigation::DesktopLeftNavStyle> DesktopPanelSettingsDialog::leftStyles()
{
    using navigation::DesktopLeftNavStyle;
    return {DesktopLeftNavStyle::floatingCompact, DesktopLeftNavStyle::fullHeightCompact,
            DesktopLeftNavStyle::fullHeightWide};
}

QString DesktopPanelSettingsDialog::leftStyleLabel(navigation::DesktopLeftNavStyle style)
{
    using navigation::DesktopLeftNavStyle;
    switch (style) {
    case DesktopLeftNavStyle::floatingCompact:
        return QStringLiteral("Компактная (плавающая)");
    case DesktopLeftNavStyle::fullHeightCompact:
        return QStringLiteral("Компактная (на всю высоту)");
    case DesktopLeftNavStyle::fullHeightWide:
        return QStringLiteral("Широкая (с подписями)");
    }
    // The fallback is the label of fullHeightCompact, the second entry of leftStyles(), not the
    // first.
    return QStringLiteral("Компактная (на всю высоту)");
}

QString DesktopPanelSettingsDialog::getSubtitle(const Settings& settings)
{
    // Only the exact string "left" selects this branch; any other placement, an empty one
    // included, is described as the bottom panel. With "left" and a style read as fullHeightWide
    // the result is "Слева • Широкая (с подписями)".
    if (settings.desktopNavPlacement == QLatin1String("left")) {
        return QStringLiteral("Слева • ")
            + leftStyleLabel(navigation::desktopLeftNavStyleFromSettingsString(settings.desktopLeftNavStyle));
    }
    return QStringLiteral("Снизу • ")
        + (settings.desktopBottomNavFullWidth ? QStringLiteral("Полная ширина") : QStringLiteral("Компактная"));
}

OverlayEntry* DesktopPanelSettingsDialog::show(OverlayHost& host, QObject* page)
{
    // Unlike the theme sheet, no current selection is passed.
    return openSheet(host, kSource, {{QStringLiteral("controller"), QVariant::fromValue(page)}});
}

} // namespace orvane
