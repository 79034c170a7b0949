/*
 * Describes a complete theme as plain values that QML can read, and gives access to the three
 * built ones. AppThemeData fills each AppTheme once; colours, text styles and component looks are
 * direct fields, while the palette travels in a list of extensions. AppColorsExtension searches
 * that list and AppTheme::colors() uses it too, so C++ and QML see the same palette. A gadget has
 * no signals, so a change reaches the views as a new value and not through an altered field.
 */
#pragma once

#include "core/theme/app_colors.h"
#include "app/theme/component_style.h"
#include "app/theme/text_style.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace orvane {

// The colours by role; a role starting with "on" is for content drawn over the colour it names. A
// default-built scheme holds invalid colours until buildTheme() fills it.
class ColorScheme {
    Q_GADGET
    QML_VALUE_TYPE(colorScheme)
    Q_PROPERTY(bool isDark READ isDark CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHighest MEMBER surfaceContainerHighest CONSTANT)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT)

public:
    // Repeats AppTheme::dark. buildTheme() sets both from one argument, and code that changes one
    // has to change the other.
    bool dark = false;
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    // Taken from the palette's surface variant, as outline below is from its border colour.
    QColor surfaceContainerHighest;
    QColor outline;

    bool isDark() const { return dark; }
    // Compares every field, so a field added later is included without a change here.
    bool operator==(const ColorScheme&) const = default;
};

// A complete theme: colour scheme, text styles, component looks and the
// extensions (the palette) that screens read through AppColorsExtension.
class AppTheme {
    // A new text style or component needs a property here, a field below, its values in
    // buildTheme() and a place in the member lists of UiTheme::lerpTheme(). Left out of those
    // lists, it would jump to its new look instead of blending.
    Q_GADGET
    QML_VALUE_TYPE(appTheme)
    Q_PROPERTY(bool isDark READ isDark CONSTANT)
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor CONSTANT)
    Q_PROPERTY(QColor scaffoldBackground MEMBER scaffoldBackground CONSTANT)
    Q_PROPERTY(orvane::ColorScheme colorScheme MEMBER colorScheme CONSTANT)
    Q_PROPERTY(orvane::AppColors colors READ colors CONSTANT)
    Q_PROPERTY(orvane::TextStyle displayLarge MEMBER displayLarge CONSTANT)
    Q_PROPERTY(orvane::TextStyle displayMedium MEMBER displayMedium CONSTANT)
    Q_PROPERTY(orvane::TextStyle displaySmall MEMBER displaySmall CONSTANT)
    Q_PROPERTY(orvane::TextStyle headlineLarge MEMBER headlineLarge CONSTANT)
    Q_PROPERTY(orvane::TextStyle headlineMedium MEMBER headlineMedium CONSTANT)
    Q_PROPERTY(orvane::TextStyle headlineSmall MEMBER headlineSmall CONSTANT)
    Q_PROPERTY(orvane::TextStyle titleLarge MEMBER titleLarge CONSTANT)
    Q_PROPERTY(orvane::TextStyle titleMedium MEMBER titleMedium CONSTANT)
    Q_PROPERTY(orvane::TextStyle titleSmall MEMBER titleSmall CONSTANT)
    Q_PROPERTY(orvane::TextStyle bodyLarge MEMBER bodyLarge CONSTANT)
    Q_PROPERTY(orvane::TextStyle bodyMedium MEMBER bodyMedium CONSTANT)
    Q_PROPERTY(orvane::TextStyle bodySmall MEMBER bodySmall CONSTANT)
    Q_PROPERTY(orvane::TextStyle labelLarge MEMBER labelLarge CONSTANT)
    Q_PROPERTY(orvane::TextStyle labelMedium MEMBER labelMedium CONSTANT)
    Q_PROPERTY(orvane::TextStyle labelSmall MEMBER labelSmall CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle appBar MEMBER appBar CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle card MEMBER card CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle elevatedButton MEMBER elevatedButton CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle textButton MEMBER textButton CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle outlinedButton MEMBER outlinedButton CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle inputField MEMBER inputField CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle divider MEMBER divider CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle switchStyle MEMBER switchStyle CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle checkbox MEMBER checkbox CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle radio MEMBER radio CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle dialog MEMBER dialog CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle bottomSheet MEMBER bottomSheet CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle popupMenu MEMBER popupMenu CONSTANT)
    Q_PROPERTY(orvane::ComponentStyle snackBar MEMBER snackBar CONSTANT)

public:
    // True for the dark and the black theme alike, so it cannot tell those two apart.
    bool dark = false;
    // Holds the palette's primary text colour, not the accent; the accent is colorScheme.primary.
    QColor primaryColor;
    QColor scaffoldBackground;
    ColorScheme colorScheme;
    // Copying a theme copies only these pointers, so copies share the extension objects, which are
    // therefore const. The order counts when two hold an AppColors: the first is used.
    std::vector<std::shared_ptr<const ThemeExtension>> extensions;

    // The styles run from 32 pixels for displayLarge down to 11 for labelSmall.
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    // Labels have line height 0, while the groups above use 1.2 to 1.5.
    TextStyle labelLarge, labelMedium, labelSmall;

    ComponentStyle appBar;         // title in textStyle
    // Set off by a border in the dark themes and by a shadow in the light one.
    ComponentStyle card;
    ComponentStyle elevatedButton; // label in textStyle
    // Has neither background nor border, only a label in the accent colour.
    ComponentStyle textButton;
    ComponentStyle outlinedButton;
    ComponentStyle inputField;     // label in textStyle, hint in secondaryTextStyle
    ComponentStyle divider;        // thickness and space in borderWidth and paddingV
    ComponentStyle switchStyle;
    ComponentStyle checkbox;       // check mark in foreground
    ComponentStyle radio;
    ComponentStyle dialog;         // title in textStyle, content in secondaryTextStyle
    ComponentStyle bottomSheet;    // radius of the top corners only
    ComponentStyle popupMenu;
    ComponentStyle snackBar;

    bool isDark() const { return dark; }
    // Returns a copy. A theme without a palette gives the light one, even when dark is true.
    AppColors colors() const;
};

// Reading the palette of a theme: the theme's AppColors, else the light one.
struct AppColorsExtension {
    // Searches the list on each call, so code that reads many colours does better to keep the
    // result, as UiTheme does.
    static AppColors colors(const AppTheme& theme);
};

// Keeps the three built themes. They are const and shared by all callers, so a changed theme has
// to start from a copy.
class AppThemeData {
public:
    static const AppTheme& lightTheme();
    static const AppTheme& darkTheme();
    static const AppTheme& amoledBlackTheme();

private:
    // The flag does not alter the palette; it picks borders, shadows and a few fixed colours. The
    // caller therefore has to pass a palette and a flag that belong together.
    static AppTheme buildTheme(const QColor& secondary, bool dark, const AppColors& palette);
};

} // namespace orvane
