/*
 * Builds the light, dark and black themes and finds the palette a theme carries. Each accessor
 * fills a function static at its first call through buildTheme(), which turns a palette, a
 * secondary accent and the dark flag into the colour scheme, the text styles and the component
 * looks. The palette itself goes into the theme's extensions, where colors() finds it again. Text
 * sizes, paddings and radii are the same in all three themes; colours differ, and so do some
 * elevations and border widths.
 */
#include "app/theme/app_theme.h"

namespace orvane {
namespace {

// This accent and the error colour are shared by all three themes; only the secondary accent is an
// argument of buildTheme().
const QColor kPrimary = QColor(0x5E, 0x5C, 0xE6);
const QColor kError = QColor(0xFF, 0x3B, 0x30);

// The arguments are easy to swap, since numbers convert silently: style(16, 600, -0.3, 1.4, text)
// means 16 pixels, weight 600, spacing -0.3 and lines of 16 * 1.4 = 22.4 pixels.
TextStyle style(double size, int weight, double spacing, double height, const QColor& color)
{
    TextStyle s;
    s.size = size;
    s.weight = weight;
    s.letterSpacing = spacing;
    s.lineHeight = height;
    s.color = color;
    return s;
}

} // namespace

AppColors AppTheme::colors() const
{
    return AppColorsExtension::colors(*this);
}

AppColors AppColorsExtension::colors(const AppTheme& theme)
{
    for (const auto& extension : theme.extensions) {
        // The first AppColors in the list wins. The cast gives null for extensions of other kinds
        // and for empty pointers, so both are passed over.
        if (const auto* palette = dynamic_cast<const AppColors*>(extension.get())) {
            return *palette;
        }
    }
    // Reached for a default-built theme, whose list is empty, so callers get a palette in every
    // case.
    return AppColors::light();
}

const AppTheme& AppThemeData::lightTheme()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const AppTheme theme = buildTheme(QColor(0x97, 0x47, 0xFF), false, AppColors::light());
    return theme;
}

const AppTheme& AppThemeData::darkTheme()
{
    static const AppTheme theme = buildTheme(QColor(0xBF, 0x5A, 0xF2), true, AppColors::dark());
    return theme;
}

const AppTheme& AppThemeData::amoledBlackTheme()
{
    // The accent and the dark flag are those of the dark theme, so the two differ only in what
    // their palettes supply.
    static const AppTheme theme = buildTheme(QColor(0xBF, 0x5A, 0xF2), true, AppColors::amoledBlack());
    return theme;
}

AppTheme AppThemeData::buildTheme(const QColor& secondary, bool dark, const AppColors& c)
{
    AppTheme t;
    t.dark = dark;
    t.primaryColor = c.textPrimary();
    t.scaffoldBackground = c.background();
    // The theme gets its own copy of the palette, because the argument need not outlive this call.
    t.extensions.push_back(std::make_shared<AppColors>(c));

    ColorScheme& s = t.colorScheme;
    s.dark = dark;
    s.primary = kPrimary;
    s.onPrimary = dark ? QColor(Qt::black) : QColor(Qt::white);
    s.secondary = secondary;
    s.onSecondary = Qt::white;
    s.error = kError;
    s.onError = Qt::white;
    s.surface = c.surface();
    s.onSurface = c.textPrimary();
    s.surfaceContainerHighest = c.surfaceVariant();
    s.outline = c.border();

    const QColor text = c.textPrimary();
    t.displayLarge = style(32, 700, -0.8, 1.2, text);
    t.displayMedium = style(28, 700, -0.7, 1.2, text);
    t.displaySmall = style(24, 600, -0.6, 1.3, text);
    t.headlineLarge = style(22, 600, -0.5, 1.3, text);
    t.headlineMedium = style(20, 600, -0.4, 1.3, text);
    t.headlineSmall = style(18, 600, -0.3, 1.4, text);
    t.titleLarge = style(16, 600, -0.3, 1.4, text);
    t.titleMedium = style(15, 600, -0.2, 1.4, text);
    t.titleSmall = style(14, 600, -0.2, 1.4, text);
    t.bodyLarge = style(15, 500, -0.2, 1.5, text);
    // Body and label styles fade with size: large takes the primary text colour, medium the
    // secondary and small the tertiary one.
    t.bodyMedium = style(14, 500, -0.2, 1.5, c.textSecondary());
    t.bodySmall = style(13, 500, -0.1, 1.5, c.textTertiary());
    t.labelLarge = style(14, 600, -0.2, 0, text);
    t.labelMedium = style(12, 600, -0.1, 0, c.textSecondary());
    t.labelSmall = style(11, 600, 0.0, 0, c.textTertiary());

    // The colour is left invalid on purpose of reuse: each button below puts in its own through
    // withColor().
    const TextStyle buttonLabel = style(14, 600, -0.2, 0, QColor());
    // Borders and shadows stand in for each other on cards and dialogs: dark themes give them a
    // border of 1 and elevation 0, the light theme no border and an elevation of 2 or 8.
    const double sideWidth = dark ? 1 : 0;

    ComponentStyle& appBar = t.appBar;
    appBar.background = c.background();
    appBar.foreground = text;
    appBar.elevation = 0;
    appBar.iconSize = 20;
    appBar.textStyle = style(16, 600, -0.3, 0, text);

    ComponentStyle& card = t.card;
    card.background = c.surface();
    card.shadowColor = dark ? QColor(Qt::transparent) : c.shadow();
    card.elevation = dark ? 0 : 2;
    card.radius = 22;
    card.borderColor = c.border();
    card.borderWidth = sideWidth;

    ComponentStyle& raised = t.elevatedButton;
    // The label is white in every theme, so the ground has to contrast with white: the light theme
    // uses its text colour, the dark ones the accent.
    raised.background = dark ? kPrimary : text;
    raised.disabledBackground = c.border();
    raised.foreground = Qt::white;
    raised.disabledForeground = c.textTertiary();
    raised.paddingH = 24;
    raised.paddingV = 14;
    raised.radius = 16;
    raised.textStyle = buttonLabel.withColor(Qt::white);

    ComponentStyle& flat = t.textButton;
    // No background is set here or for the outlined button, so both keep the transparent default
    // of ComponentStyle.
    flat.foreground = kPrimary;
    flat.paddingH = 16;
    flat.paddingV = 12;
    flat.radius = 14;
    flat.textStyle = buttonLabel.withColor(kPrimary);

    ComponentStyle& outlined = t.outlinedButton;
    outlined.foreground = text;
    outlined.borderColor = c.border();
    outlined.borderWidth = 1;
    outlined.paddingH = 20;
    outlined.paddingV = 14;
    outlined.radius = 16;
    outlined.textStyle = buttonLabel.withColor(text);

    ComponentStyle& input = t.inputField;
    input.background = c.surface();
    input.foreground = text;
    input.paddingH = 16;
    input.paddingV = 14;
    input.radius = 16;
    input.borderColor = c.border();
    input.borderWidth = 1;
    input.focusColor = kPrimary;
    input.focusedBorderWidth = 2;
    input.errorColor = kError;
    // The text styles must be filled before this point: the field copies bodyLarge (15 pixels,
    // weight 500) and changes only its colour. Copied earlier, it would get the defaults of 14
    // pixels and weight 400.
    input.textStyle = t.bodyLarge.withColor(c.textSecondary());
    input.secondaryTextStyle = t.bodyLarge.withColor(c.textTertiary());

    ComponentStyle& divider = t.divider;
    // The line's colour is in foreground; borderColor stays transparent.
    divider.foreground = c.border();
    divider.borderWidth = 1;
    divider.paddingV = 1;

    ComponentStyle& toggle = t.switchStyle;
    toggle.selectedColor = Qt::white;
    toggle.unselectedColor = c.textTertiary();
    toggle.selectedSecondary = kPrimary;
    toggle.unselectedSecondary = c.border();

    ComponentStyle& check = t.checkbox;
    check.selectedColor = kPrimary;
    // An unticked box shows only its 2 pixel border.
    check.unselectedColor = Qt::transparent;
    check.foreground = Qt::white;
    check.radius = 4;
    check.borderColor = c.border();
    check.borderWidth = 2;

    ComponentStyle& radio = t.radio;
    radio.selectedColor = kPrimary;
    radio.unselectedColor = c.textTertiary();

    ComponentStyle& dialog = t.dialog;
    dialog.background = c.surface();
    dialog.elevation = dark ? 0 : 8;
    dialog.shadowColor = c.shadow();
    dialog.radius = 24;
    dialog.borderColor = c.border();
    dialog.borderWidth = sideWidth;
    dialog.textStyle = style(18, 700, -0.3, 0, text);
    dialog.secondaryTextStyle = style(14, 400, 0, 1.5, c.textSecondary());

    ComponentStyle& sheet = t.bottomSheet;
    sheet.background = c.surface();
    // No border is set, so in the dark themes, with elevation 0, the sheet has only its surface
    // colour to stand out by.
    sheet.elevation = dark ? 0 : 8;
    sheet.shadowColor = c.shadow();
    sheet.radius = 20;

    ComponentStyle& menu = t.popupMenu;
    menu.background = c.surface();
    menu.radius = 18;
    menu.borderColor = c.border();
    menu.borderWidth = 1;
    // Unlike the card and the dialog, the menu has both a border and an elevation in every theme.
    menu.elevation = 10;
    menu.shadowColor = c.shadow();
    menu.textStyle = style(14, 500, -0.2, 0, text);

    ComponentStyle& snack = t.snackBar;
    snack.background = c.surface();
    snack.foreground = text;
    snack.radius = 16;
    snack.borderColor = c.border();
    snack.borderWidth = 1;

    return t;
}

} // namespace orvane
