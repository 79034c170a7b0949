/*
 * Holds the theme on show and blends it into another when the mode changes. setMode() records the
 * target, keeps the shown theme as the start and starts a timer; each step() shows the blend for
 * the time gone by and starts the timer again, until land() puts the built theme in place. With a
 * duration of 0 the new theme lands at once. Once built, the object emits changed() after each
 * update, so listeners read the new values. The colour helpers at the end use none of this state.
 */
#include "app/theme/ui_theme.h"

#include "app/theme/app_fonts.h"
#include "core/utils/colour_contrast.h"

#include "core/widgets/app_icons.h"
#include "core/widgets/instant_pressed_feedback.h"

#include <algorithm>

namespace orvane {
namespace {

// At t = 0.25, 14 moves towards 22 as 14 + 8 * 0.25 = 16.
double lerpNumber(double a, double b, double t)
{
    return a + (b - a) * t;
}

TextStyle lerpText(const TextStyle& a, const TextStyle& b, double t)
{
    // Starting from the target means that the weight, which is not blended, switches at the first
    // step.
    TextStyle r = b;
    r.size = lerpNumber(a.size, b.size, t);
    r.letterSpacing = lerpNumber(a.letterSpacing, b.letterSpacing, t);
    // The built themes use equal line heights, so a 0 for the font's own height is never blended
    // with a real multiple between them.
    r.lineHeight = lerpNumber(a.lineHeight, b.lineHeight, t);
    r.color = lerpColor(a.color, b.color, t);
    return r;
}

ComponentStyle lerpComponent(const ComponentStyle& a, const ComponentStyle& b, double t)
{
    // A field missing from the lists below keeps the target's value, so it would change at the
    // first step instead of blending.
    ComponentStyle r = b;
    for (auto member : {&ComponentStyle::background, &ComponentStyle::foreground, &ComponentStyle::disabledBackground,
             &ComponentStyle::disabledForeground, &ComponentStyle::selectedColor, &ComponentStyle::unselectedColor,
             &ComponentStyle::selectedSecondary, &ComponentStyle::unselectedSecondary, &ComponentStyle::focusColor,
             &ComponentStyle::errorColor, &ComponentStyle::borderColor, &ComponentStyle::shadowColor}) {
        r.*member = lerpColor(a.*member, b.*member, t);
    }
    for (auto member : {&ComponentStyle::borderWidth, &ComponentStyle::focusedBorderWidth, &ComponentStyle::radius,
             &ComponentStyle::elevation, &ComponentStyle::paddingH, &ComponentStyle::paddingV,
             &ComponentStyle::iconSize}) {
        r.*member = lerpNumber(a.*member, b.*member, t);
    }
    r.textStyle = lerpText(a.textStyle, b.textStyle, t);
    r.secondaryTextStyle = lerpText(a.secondaryTextStyle, b.secondaryTextStyle, t);
    return r;
}

ColorScheme lerpScheme(const ColorScheme& a, const ColorScheme& b, double t)
{
    // The dark flag comes from the target at once; only the colours are blended.
    ColorScheme r = b;
    for (auto member : {&ColorScheme::primary, &ColorScheme::onPrimary, &ColorScheme::secondary,
             &ColorScheme::onSecondary, &ColorScheme::error, &ColorScheme::onError, &ColorScheme::surface,
             &ColorScheme::onSurface, &ColorScheme::surfaceContainerHighest, &ColorScheme::outline}) {
        r.*member = lerpColor(a.*member, b.*member, t);
    }
    return r;
}

} // namespace

UiTheme::UiTheme(QObject* parent)
    : UiTheme(UiEnvironment::clock(), UiEnvironment::timers(), parent)
{
}

UiTheme::UiTheme(const Clock& clock, TimerFactory& timers, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_frame(timers.create())
{
    // The first theme is put in place without a blend and without a signal.
    show(themeFor(m_mode));
}

UiTheme::~UiTheme() = default;

void UiTheme::setMode(Mode mode)
{
    // Setting the mode again while its blend runs must not restart that blend.
    if (m_mode == mode) {
        return;
    }
    m_mode = mode;
    if (m_animationMs <= 0) {
        // Lands before the signal, so that listeners already find the new theme.
        land();
        emit changed();
        return;
    }
    // From the colours shown now, which are mid-way when a change runs.
    m_from = m_shown;
    // Steady time is used so that a change of the system clock cannot stretch or skip the blend.
    m_startMs = m_clock.steadyMs();
    m_animating = true;
    m_frame->start(kFrameMs, [this] { step(); });
    // Sent before the first step because the mode is already new, though the colours are still the
    // old ones.
    emit changed();
}

void UiTheme::step()
{
    const qint64 elapsed = m_clock.steadyMs() - m_startMs;
    // Progress follows the clock and not the number of steps, so late timers skip ahead instead of
    // making the blend longer.
    if (elapsed >= m_animationMs) {
        land();
    } else {
        // With a duration of 200 ms and 50 ms gone, t is 0.25. The duration is read at each step,
        // so a new positive one applies to a running blend.
        show(lerpTheme(m_from, themeFor(m_mode), static_cast<double>(elapsed) / m_animationMs));
        // The last step lands on the end exactly.
        m_frame->start(static_cast<int>(std::min<qint64>(kFrameMs, m_animationMs - elapsed)), [this] { step(); });
    }
    emit changed();
}

void UiTheme::finishAnimation()
{
    // Without a running blend there is nothing to finish, and no signal is sent.
    if (!m_animating) {
        return;
    }
    land();
    emit changed();
}

void UiTheme::land()
{
    // The timer is stopped first so that no step from an earlier blend follows. Showing the built
    // theme itself leaves no rounding from the blend behind.
    m_frame->stop();
    m_animating = false;
    show(themeFor(m_mode));
}

void UiTheme::setAnimationMs(int ms)
{
    ms = std::max(0, ms);
    if (ms == m_animationMs) {
        return;
    }
    m_animationMs = ms;
    emit animationMsChanged();
    // Switching animation off must not leave a blend half done, so a running one jumps to its end.
    if (ms == 0) {
        finishAnimation();
    }
}

void UiTheme::show(const AppTheme& theme)
{
    m_shown = theme;
    // Kept beside the theme to spare a search of its extensions for each colour read. The two must
    // change together, so both are set only here.
    m_shownColors = theme.colors();
}

AppTheme UiTheme::lerpTheme(const AppTheme& from, const AppTheme& to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // The dark flag and anything not blended below come from the target.
    AppTheme r = to;
    r.primaryColor = lerpColor(from.primaryColor, to.primaryColor, t);
    r.scaffoldBackground = lerpColor(from.scaffoldBackground, to.scaffoldBackground, t);
    r.colorScheme = lerpScheme(from.colorScheme, to.colorScheme, t);
    // Each extension is moved towards its counterpart in the new theme.
    const AppColors palette = from.colors().lerp(to.colors(), t);
    // Replaces the whole list: the blended theme carries one palette of its own, and the built
    // themes' shared objects stay untouched.
    r.extensions = {std::make_shared<const AppColors>(palette)};
    for (auto member : {&AppTheme::displayLarge, &AppTheme::displayMedium, &AppTheme::displaySmall,
             &AppTheme::headlineLarge, &AppTheme::headlineMedium, &AppTheme::headlineSmall, &AppTheme::titleLarge,
             &AppTheme::titleMedium, &AppTheme::titleSmall, &AppTheme::bodyLarge, &AppTheme::bodyMedium,
             &AppTheme::bodySmall, &AppTheme::labelLarge, &AppTheme::labelMedium, &AppTheme::labelSmall}) {
        r.*member = lerpText(from.*member, to.*member, t);
    }
    for (auto member : {&AppTheme::appBar, &AppTheme::card, &AppTheme::elevatedButton, &AppTheme::textButton,
             &AppTheme::outlinedButton, &AppTheme::inputField, &AppTheme::divider, &AppTheme::switchStyle,
             &AppTheme::checkbox, &AppTheme::radio, &AppTheme::dialog, &AppTheme::bottomSheet, &AppTheme::popupMenu,
             &AppTheme::snackBar}) {
        r.*member = lerpComponent(from.*member, to.*member, t);
    }
    return r;
}

const AppTheme& UiTheme::themeFor(Mode mode)
{
    switch (mode) {
    case Light:
        // Leaves the switch for the light theme below, which also serves a value outside the enum.
        break;
    case Dark:
        return AppThemeData::darkTheme();
    case AmoledBlack:
        return AppThemeData::amoledBlackTheme();
    }
    return AppThemeData::lightTheme();
}

QString UiTheme::iconFont() const
{
    return AppIcons::kGlyphFontFamily;
}

QColor UiTheme::highlightColor() const
{
    return InstantPressedFeedback::defaultHighlightColor(isDark());
}

QColor UiTheme::withAlpha(const QColor& color, double alpha)
{
    QColor c = color;
    // Replaces the colour's own alpha and does not multiply it: 0.2 on a half transparent colour
    // gives 0.2.
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QColor UiTheme::mix(const QColor& from, const QColor& to, double t)
{
    return lerpColor(from, to, t);
}

QColor UiTheme::legibleHint(const QColor& text, double alpha, const QColor& background)
{
    const QColor ground = background.toRgb();
    double a = std::clamp(alpha, 0.0, 1.0);
    // Raises the text's share in steps of 0.05 until the contrast suffices: a start of 0.5 tries
    // 0.55 next, then 0.6. The cap at 1.0 ends the loop, so text that lacks contrast even in full
    // comes back in its own colour.
    for (;;) {
        // The text colour is rebuilt from red, green and blue to drop its alpha, so that the share
        // alone sets its strength.
        const QColor hint = lerpColor(ground, QColor(text.red(), text.green(), text.blue()), a);
        if (a >= 1.0 || contrastRatio(hint, ground) >= kHintContrast) {
            return hint;
        }
        a = std::min(1.0, a + 0.05);
    }
}

QString UiTheme::emojiFont()
{
    return AppFonts::emojiFamily();
}

} // namespace orvane
