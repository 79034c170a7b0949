#include "app/theme/ui_theme.h"

#include "core/widgets/app_icons.h"
#include "core/widgets/instant_pressed_feedback.h"

#include <algorithm>

namespace orvane {

void UiTheme::setMode(Mode mode)
{
    if (m_mode == mode) {
        return;
    }
    m_mode = mode;
    emit changed();
}

const AppTheme& UiTheme::themeFor(Mode mode)
{
    switch (mode) {
    case Light:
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
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QColor UiTheme::mix(const QColor& from, const QColor& to, double t)
{
    return lerpColor(from, to, t);
}

} // namespace orvane
