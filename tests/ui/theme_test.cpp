/*
 * Checks the app's three colour palettes, the widget themes that carry them, and the timed change
 * from one theme to another. The palette tests walk the roles by index against a table of expected
 * hex strings, so table order and role order must agree. The theme tests compare style fields with
 * palette roles or with literal sizes and colours. The fixture near the end runs a theme object on
 * a fake clock: a test sets a mode, advances the timers and reads the colours in between.
 */
#include "core/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "app/theme/ui_theme.h"
#include "core/utils/colour_contrast.h"
#include "support/fake_timers.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

#include <set>

namespace orvane {
namespace {

// Gives the colour as eight upper-case hex digits, alpha first, the form used in the table and in
// the literals of these tests.
QString argb(const QColor& c)
{
    // Hex conversion drops leading zeros, so a fully transparent black comes out as "0". The
    // padding turns it into "00000000", which is what the cardBorder row holds.
    return QString::number(c.rgba(), 16).toUpper().rightJustified(8, u'0');
}

// Expected values of one role in the three palettes. A row is matched to its role by position, and
// the name confirms that the position is right.
struct RoleRow {
    const char* name;
    const char* light;
    const char* dark;
    const char* black;
};

// The table as written in the design, including alpha where it is not FF.
const RoleRow kRoles[] = {
    { "surface", "FFFFFFFF", "FF424242", "FF424242" },
    { "surfaceVariant", "FFF9F9FB", "FF4A4A4A", "FF4A4A4A" },
    { "border", "FFE5E5EA", "FF525252", "FF525252" },
    { "textPrimary", "FF1D1D1F", "FFFAFAFA", "FFFAFAFA" },
    { "textSecondary", "FF6E6E73", "FFB8B8B8", "FFB8B8B8" },
    { "textTertiary", "FF98989D", "FF8A8A8A", "FF8A8A8A" },
    { "success", "FF34C759", "FF1AD648", "FF1AD648" },
    { "warning", "FFFF9500", "FFFFFF00", "FFFFFF00" },
    { "error", "FFFF3B30", "FFFF0000", "FFFF0000" },
    { "statusNotStarted", "FF8E8E93", "FFC7C7CC", "FFC7C7CC" },
    { "statusInProgress", "FF007AFF", "FF0A84FF", "FF0A84FF" },
    { "statusCompleted", "FF34C759", "FF1AD648", "FF1AD648" },
    { "statusCancelled", "FFFF3B30", "FFFF0000", "FFFF0000" },
    { "priorityLow", "FF34C759", "FF1AD648", "FF1AD648" },
    { "priorityMedium", "FFFF9500", "FFFFFF00", "FFFFFF00" },
    { "priorityHigh", "FFFF9500", "FFF08C00", "FFF08C00" },
    { "priorityCritical", "FFFF3B30", "FFFF0000", "FFFF0000" },
    { "glassBackground", "FFFFFFFF", "FF1E1E1E", "FF1E1E1E" },
    { "glassBorder", "FFE5E5EA", "FF525252", "FF525252" },
    { "accent", "FF5E5CE6", "FF5E5CE6", "FF5E5CE6" },
    { "iconInactive", "FF8E8E93", "FFB8B8B8", "FFB8B8B8" },
    { "backgroundGrouped", "FFF2F2F7", "FF282833", "FF282833" },
    { "surfaceElevated", "FFFFFFFF", "FF2D2D2D", "FF2D2D2D" },
    { "cardBorder", "00000000", "00000000", "00000000" },
    { "backgroundAlt", "FFFFFFFF", "FF191919", "FF191919" },
    { "shadow", "1A000000", "00000000", "00000000" },
    { "accentRed", "FFFF3B30", "FFFF0000", "FFFF0000" },
    { "accentOrange", "FFFF9500", "FFF08C00", "FFF08C00" },
    { "accentYellow", "FFFFCC00", "FFFFFF00", "FFFFFF00" },
    { "accentGreen", "FF34C759", "FF1AD648", "FF1AD648" },
    { "background", "FFFFFFFF", "FF1A1A1A", "FF000000" },
    { "accentPurple", "FFAF52DE", "FF9747FF", "FF9747FF" },
    { "activitiesAccent", "FFFF9500", "FFF08C00", "FFF08C00" },
    { "tagsAccent", "FF34C759", "FF1AD648", "FF1AD648" },
    { "knowledgeAccent", "FF007AFF", "FF0A84FF", "FF0A84FF" },
    { "accentPeach", "FFFFB366", "FFFFB366", "FFFFB366" },
};

TEST(UiPalette, EveryRoleOfTheThreePalettesHasItsValue)
{
    // An assertion rather than an expectation, because the loop indexes kRoles up to kRoleCount
    // and would read past its end if a role had no row.
    ASSERT_EQ(std::size(kRoles), static_cast<std::size_t>(AppColors::kRoleCount));
    for (int i = 0; i < AppColors::kRoleCount; ++i) {
        const RoleRow& row = kRoles[i];
        // The comparisons below print only hex strings, so the trace says which role failed.
        SCOPED_TRACE(row.name);
        // Values alone would not notice every swap: success and statusCompleted have the same
        // colour in all three palettes.
        EXPECT_STREQ(AppColors::roleName(i), row.name);
        EXPECT_EQ(argb(AppColors::light().role(i)), row.light);
        EXPECT_EQ(argb(AppColors::dark().role(i)), row.dark);
        EXPECT_EQ(argb(AppColors::amoledBlack().role(i)), row.black);
    }
    // The gadget's properties (what QML reads) are the same roles.
    const QMetaObject& meta = AppColors::staticMetaObject;
    // This guards the indexing of kRoles in the loop below, as the first assertion does for the
    // roles.
    ASSERT_EQ(meta.propertyCount(), AppColors::kRoleCount);
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        EXPECT_STREQ(p.name(), kRoles[i].name);
        // A gadget is no QObject, so the property is read through a plain pointer to the palette.
        // A property wired to a role of another colour shows up here.
        EXPECT_EQ(argb(p.readOnGadget(&AppColors::dark()).value<QColor>()), kRoles[i].dark);
    }
}

TEST(UiPalette, DefaultIsTheLightPaletteAndDarkDiffersFromBlackOnlyInBackground)
{
    EXPECT_EQ(AppColors(), AppColors::light());
    for (int i = 0; i < AppColors::kRoleCount; ++i) {
        const bool same = AppColors::dark().role(i) == AppColors::amoledBlack().role(i);
        // Two booleans are compared, so this fails in both directions: when some other role
        // differs between the palettes, and when the background is the same in both.
        EXPECT_EQ(same, QString::fromLatin1(AppColors::roleName(i)) != QLatin1String("background")) << AppColors::roleName(i);
    }
}

TEST(UiPalette, LerpMovesEveryChannelIncludingAlpha)
{
    // The shadow is 1A000000 in light and 00000000 in dark, so alpha is the only channel with a
    // distance to cover: 26 halves to 13, which is 0D.
    const AppColors half = AppColors::light().lerp(AppColors::dark(), 0.5);
    // FF → 42 halfway is A0 (truncated like the toolkit's interpolation).
    EXPECT_EQ(argb(half.surface()), "FFA0A0A0");
    // The shadow's alpha moves from 1A to 0.
    EXPECT_EQ(half.shadow().alpha(), 0x0D);
    // The ends have to be exact, not merely close, because the animation tests compare a finished
    // change with the target palette for equality.
    EXPECT_EQ(AppColors::light().lerp(AppColors::dark(), 0.0), AppColors::light());
    EXPECT_EQ(AppColors::light().lerp(AppColors::dark(), 1.0), AppColors::dark());

    // Background goes from 1A (26) to 00, so halfway is 13, or 0D. The other roles are equal at
    // both ends and must come through without a rounding shift.
    const AppColors toBlack = AppColors::dark().lerp(AppColors::amoledBlack(), 0.5);
    for (int i = 0; i < AppColors::kRoleCount; ++i) {
        if (QString::fromLatin1(AppColors::roleName(i)) == QLatin1String("background")) {
            EXPECT_EQ(argb(toBlack.role(i)), "FF0D0D0D");
        } else {
            EXPECT_EQ(toBlack.role(i), AppColors::dark().role(i)) << AppColors::roleName(i);
        }
    }
}

TEST(UiPalette, LerpWithAnotherExtensionKeepsThePalette)
{
    // An extension of a different type has no colour roles to blend with, so the palette is
    // expected back unchanged even at 0.5.
    struct OtherExtension final : ThemeExtension { };
    EXPECT_EQ(AppColors::dark().lerp(OtherExtension(), 0.5), AppColors::dark());
}

TEST(UiTheme, ThemeWithoutThePaletteReadsTheLightOne)
{
    // A copy is needed: clearing the extensions must not touch the shared dark theme, which is
    // read again at the end of this test.
    AppTheme plain = AppThemeData::darkTheme();
    plain.extensions.clear();
    // The fallback does not look at brightness. A dark theme stripped of its palette still reads
    // the light one.
    EXPECT_EQ(AppColorsExtension::colors(plain), AppColors::light());
    EXPECT_EQ(AppColorsExtension::colors(AppThemeData::amoledBlackTheme()), AppColors::amoledBlack());
    EXPECT_EQ(AppColorsExtension::colors(AppThemeData::darkTheme()), AppColors::dark());
}

TEST(UiTheme, SchemesAndTextStyles)
{
    const AppTheme& light = AppThemeData::lightTheme();
    const AppTheme& dark = AppThemeData::darkTheme();
    EXPECT_FALSE(light.isDark());
    EXPECT_TRUE(AppThemeData::amoledBlackTheme().isDark());
    EXPECT_EQ(argb(light.colorScheme.secondary), "FF9747FF");
    EXPECT_EQ(argb(dark.colorScheme.secondary), "FFBF5AF2");
    EXPECT_EQ(argb(light.colorScheme.primary), "FF5E5CE6");
    EXPECT_EQ(light.colorScheme.onPrimary, QColor(Qt::white));
    EXPECT_EQ(dark.colorScheme.onPrimary, QColor(Qt::black));
    // Compared with the palette role instead of a literal, so the scheme and the palette cannot
    // drift apart.
    EXPECT_EQ(dark.colorScheme.surfaceContainerHighest, AppColors::dark().surfaceVariant());
    EXPECT_EQ(AppThemeData::amoledBlackTheme().scaffoldBackground, QColor(Qt::black));
    EXPECT_EQ(light.primaryColor, AppColors::light().textPrimary());

    // One expected text style. Member pointers name the theme field and the palette getter, which
    // lets a single loop cover all the rows.
    struct Row {
        TextStyle AppTheme::*style;
        double size;
        int weight;
        double spacing;
        // The two label styles expect 0 here, while the other rows give a positive height.
        double height;
        QColor (AppColors::*color)() const;
    };
    const Row rows[] = {
        { &AppTheme::displayLarge, 32, 700, -0.8, 1.2, &AppColors::textPrimary },
        { &AppTheme::displaySmall, 24, 600, -0.6, 1.3, &AppColors::textPrimary },
        { &AppTheme::headlineSmall, 18, 600, -0.3, 1.4, &AppColors::textPrimary },
        { &AppTheme::titleMedium, 15, 600, -0.2, 1.4, &AppColors::textPrimary },
        { &AppTheme::bodyMedium, 14, 500, -0.2, 1.5, &AppColors::textSecondary },
        { &AppTheme::bodySmall, 13, 500, -0.1, 1.5, &AppColors::textTertiary },
        { &AppTheme::labelMedium, 12, 600, -0.1, 0, &AppColors::textSecondary },
        { &AppTheme::labelSmall, 11, 600, 0.0, 0, &AppColors::textTertiary },
    };
    for (const Row& row : rows) {
        // Applies the row's member pointer to the dark theme, which is the one these rows are
        // checked on.
        const TextStyle& s = dark.*row.style;
        EXPECT_EQ(s.size, row.size);
        EXPECT_EQ(s.weight, row.weight);
        EXPECT_DOUBLE_EQ(s.letterSpacing, row.spacing);
        EXPECT_DOUBLE_EQ(s.lineHeight, row.height);
        // The inner parentheses are required, since a call binds more tightly than the .*
        // operator.
        EXPECT_EQ(s.color, (AppColors::dark().*row.color)());
        // The sizes in the rows are whole numbers, so the cast to int loses nothing.
        EXPECT_EQ(s.font().pixelSize(), static_cast<int>(row.size));
    }
}

TEST(UiTheme, LightSurfacesCastShadowsDarkOnesHaveASide)
{
    const AppTheme& light = AppThemeData::lightTheme();
    // Both dark themes must meet the same expectations. Pointers are listed because an initializer
    // list cannot hold references, and they avoid copying the themes.
    for (const AppTheme* dark : { &AppThemeData::darkTheme(), &AppThemeData::amoledBlackTheme() }) {
        EXPECT_EQ(dark->card.borderWidth, 1);
        EXPECT_EQ(dark->card.elevation, 0);
        // Only alpha matters for an invisible shadow, so the other channels are left open.
        EXPECT_EQ(dark->card.shadowColor.alpha(), 0);
        EXPECT_EQ(dark->dialog.borderWidth, 1);
        EXPECT_EQ(dark->dialog.elevation, 0);
        EXPECT_EQ(dark->dialog.shadowColor.alpha(), 0);
        EXPECT_EQ(argb(dark->elevatedButton.background), "FF5E5CE6");
    }
    EXPECT_EQ(light.card.borderWidth, 0);
    EXPECT_EQ(light.card.elevation, 2);
    // Same value as the light palette's shadow role: black at alpha 26 of 255, about 10 %.
    EXPECT_EQ(argb(light.card.shadowColor), "1A000000");
    EXPECT_EQ(light.card.radius, 22);
    EXPECT_EQ(light.dialog.borderWidth, 0);
    EXPECT_EQ(light.dialog.elevation, 8);
    EXPECT_EQ(light.dialog.radius, 24);
    // The light button is filled with the text colour, whereas the dark themes above use the
    // accent, FF5E5CE6.
    EXPECT_EQ(light.elevatedButton.background, AppColors::light().textPrimary());
    EXPECT_EQ(light.elevatedButton.radius, 16);
    EXPECT_EQ(light.textButton.radius, 14);
    EXPECT_EQ(light.inputField.focusedBorderWidth, 2);
    EXPECT_EQ(argb(light.inputField.errorColor), "FFFF3B30");
    EXPECT_EQ(light.bottomSheet.radius, 20);
    EXPECT_EQ(light.popupMenu.radius, 18);
    EXPECT_EQ(light.popupMenu.elevation, 10);
    EXPECT_EQ(light.snackBar.radius, 16);
    EXPECT_EQ(light.switchStyle.unselectedSecondary, AppColors::light().border());
    EXPECT_EQ(light.checkbox.borderWidth, 2);
}

TEST(UiTheme, ModeSelectsTheThemeAndTheHighlight)
{
    // A new theme object starts in light mode, without any call to setMode.
    UiTheme theme;
    EXPECT_FALSE(theme.isDark());
    // Black at alpha 18 of 255 on the light theme. The black theme below expects white at alpha
    // 20, so the highlight darkens one and lightens the other.
    EXPECT_EQ(argb(theme.highlightColor()), "12000000");
    theme.setMode(UiTheme::AmoledBlack);
    // The colours move over 200 ms (ThemeAnimation below); the end is the mode's.
    theme.finishAnimation();
    EXPECT_EQ(theme.colors(), AppColors::amoledBlack());
    EXPECT_EQ(argb(theme.highlightColor()), "14FFFFFF");
    // Halfway between 0 and 255 is 127.5, cut to 127 (7F), the same truncation as in the palette's
    // lerp.
    EXPECT_EQ(argb(UiTheme::mix(QColor(Qt::black), QColor(Qt::white), 0.5)), "FF7F7F7F");
}

// A hint drawn at a low opacity is made more opaque until it reads on what
// it lies on: the callouts' placeholders, the text colour at 40 %, had been
// too faint on the dark themes' tinted fill.
TEST(UiTheme, AHintIsMadeOpaqueEnoughToReadOnItsGround)
{
    // A palette and the ground its hint lies on. The palette is held by reference, which works
    // because the accessors return long-lived objects.
    struct Case {
        const char* what;
        const AppColors& colors;
        QColor ground;
    };
    const Case cases[] = {
        {"light", AppColors::light(), QColor(0xF6, 0xF3, 0xEA)},
        {"dark", AppColors::dark(), QColor(0x1B, 0x1E, 0x22)},
        {"amoled", AppColors::amoledBlack(), QColor(0x0A, 0x0C, 0x10)},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        const QColor text = tc.colors.textSecondary();
        // The 0.4 is the opacity to start from, not a fixed result. It is raised as far as the
        // contrast on this ground requires.
        const QColor hint = UiTheme::legibleHint(text, 0.4, tc.ground);
        // The hint comes back already blended with its ground, so its contrast can be measured
        // directly.
        EXPECT_EQ(hint.alpha(), 255);
        // Together with the next check this bounds the hint on both sides: strong enough to read,
        // yet weaker than the full text colour.
        EXPECT_GE(contrastRatio(hint, tc.ground), UiTheme::kHintContrast);
        EXPECT_LT(contrastRatio(hint, tc.ground), contrastRatio(text, tc.ground)) << "still fainter than the text";
    }
    // A hint that reads already keeps its opacity; one that cannot reach the
    // contrast ends as the text colour.
    EXPECT_EQ(UiTheme::legibleHint(Qt::black, 0.9, Qt::white), UiTheme::mix(Qt::white, Qt::black, 0.9));
    // Light grey on white stays below the wanted contrast even at full opacity, so the result
    // stops at the text colour and goes no darker.
    EXPECT_EQ(UiTheme::legibleHint(QColor(0xEE, 0xEE, 0xEE), 0.4, Qt::white), QColor(0xEE, 0xEE, 0xEE));
}

// A mode change on a fake clock: the theme shown moves from the old colours
// to the new ones over 200 ms.
class ThemeAnimation : public ::testing::Test {
protected:
    // Declaration order matters: the timers take the clock and the theme takes both, so each must
    // exist before the next. Destruction runs in reverse, and the theme goes first.
    test::FakeClock m_clock;
    test::FakeTimerFactory m_timers{m_clock};
    UiTheme m_theme{m_clock, m_timers};
    int m_changes = 0;
    // Connected last, so only signals sent after construction are counted. The counter has to be
    // declared before it.
    QMetaObject::Connection m_counter = QObject::connect(&m_theme, &UiTheme::changed, [this] { ++m_changes; });
};

TEST_F(ThemeAnimation, ColoursMoveFromTheOldThemeToTheNewOne)
{
    m_theme.setMode(UiTheme::Dark);
    // The mode and brightness switch at once; the colours start where they were.
    EXPECT_EQ(m_theme.mode(), UiTheme::Dark);
    EXPECT_TRUE(m_theme.isDark());
    EXPECT_TRUE(m_theme.isAnimating());
    // No time has passed on the fake clock, so not a single step has been taken.
    EXPECT_EQ(m_theme.colors(), AppColors::light());
    EXPECT_EQ(m_theme.theme().scaffoldBackground, AppThemeData::lightTheme().scaffoldBackground);

    m_timers.advance(100);
    // Halfway: each channel midway, FF and 42 give A0 (160.5 cut).
    EXPECT_EQ(argb(m_theme.colors().surface()), "FFA0A0A0");
    // The running theme and a direct lerp must agree on every role, including how they round.
    EXPECT_EQ(m_theme.colors(), AppColors::light().lerp(AppColors::dark(), 0.5));
    EXPECT_EQ(m_theme.theme().colors(), m_theme.colors());
    EXPECT_EQ(argb(m_theme.theme().scaffoldBackground), "FF8C8C8C");
    EXPECT_EQ(m_theme.theme().titleLarge.color, lerpColor(AppColors::light().textPrimary(), AppColors::dark().textPrimary(), 0.5));
    // Light cards have no side, dark ones a side 1 wide.
    EXPECT_DOUBLE_EQ(m_theme.theme().card.borderWidth, 0.5);
    // Brightness is not blended: it is already dark while colours and widths are still halfway.
    EXPECT_TRUE(m_theme.theme().isDark());

    m_timers.advance(100);
    EXPECT_FALSE(m_theme.isAnimating());
    EXPECT_EQ(m_theme.colors(), AppColors::dark());
    EXPECT_EQ(m_theme.theme().scaffoldBackground, AppThemeData::darkTheme().scaffoldBackground);
    EXPECT_EQ(m_theme.theme().card.borderWidth, AppThemeData::darkTheme().card.borderWidth);
    // The timer must stop at the end of the change instead of firing on.
    EXPECT_EQ(m_timers.activeCount(), 0);
    // One signal for the mode, one per step.
    EXPECT_EQ(m_changes, 1 + 200 / UiTheme::kFrameMs);
}

TEST_F(ThemeAnimation, ASecondChangeMidwayStartsFromTheColoursShown)
{
    m_theme.setMode(UiTheme::Dark);
    m_timers.advance(100);
    // Kept as a copy, because the theme's own colours move on in the steps below.
    const AppColors midway = m_theme.colors();
    m_theme.setMode(UiTheme::Light);
    EXPECT_FALSE(m_theme.isDark());
    EXPECT_EQ(m_theme.colors(), midway);
    m_timers.advance(100);
    // A0 halfway back to FF gives CF (207.5 cut).
    EXPECT_EQ(argb(m_theme.colors().surface()), "FFCFCFCF");
    // The second change starts from the colours shown and again takes the full 200 ms. Starting
    // from the dark palette would give A0 for the surface here, and starting from light would give
    // FF.
    EXPECT_EQ(m_theme.colors(), midway.lerp(AppColors::light(), 0.5));
    m_timers.advance(100);
    EXPECT_EQ(m_theme.colors(), AppColors::light());
    EXPECT_FALSE(m_theme.isAnimating());
}

TEST_F(ThemeAnimation, DarkToBlackMovesOnlyTheBackground)
{
    // With length 0 the change to dark lands at once. The normal length must be restored before
    // the next setMode, or there would be no halfway state to look at.
    m_theme.setAnimationMs(0);
    m_theme.setMode(UiTheme::Dark);
    m_theme.setAnimationMs(UiTheme::kAnimationMs);
    m_theme.setMode(UiTheme::AmoledBlack);
    m_timers.advance(100);
    const AppColors shown = m_theme.colors();
    for (int i = 0; i < AppColors::kRoleCount; ++i) {
        // The view compares text. A plain != on the char pointer would compare addresses.
        if (std::string_view(AppColors::roleName(i)) != "background") {
            EXPECT_EQ(shown.role(i), AppColors::dark().role(i)) << AppColors::roleName(i);
        }
    }
    EXPECT_EQ(argb(shown.background()), "FF0D0D0D");
}

TEST_F(ThemeAnimation, TestsCanSkipOrEndTheChange)
{
    m_theme.setAnimationMs(0);
    m_theme.setMode(UiTheme::Dark);
    EXPECT_FALSE(m_theme.isAnimating());
    EXPECT_EQ(m_theme.colors(), AppColors::dark());
    // An immediate change sends the signal for the mode and none for steps.
    EXPECT_EQ(m_changes, 1);

    m_theme.setAnimationMs(UiTheme::kAnimationMs);
    m_theme.setMode(UiTheme::Light);
    // 40 of 200 ms leaves the change unfinished, so finishAnimation has something to end.
    m_timers.advance(40);
    m_theme.finishAnimation();
    EXPECT_EQ(m_theme.colors(), AppColors::light());
    EXPECT_EQ(m_timers.activeCount(), 0);
    // Setting the length to 0 mid-way also lands on the new theme.
    m_theme.setMode(UiTheme::Dark);
    m_timers.advance(40);
    m_theme.setAnimationMs(0);
    EXPECT_EQ(m_theme.colors(), AppColors::dark());
    // The same mode again changes nothing.
    const auto before = m_changes;
    m_theme.setMode(UiTheme::Dark);
    EXPECT_EQ(m_changes, before);
}

} // namespace
} // namespace orvane
