/*
 * Works out which theme to show from the chosen mode and the platform's appearance, and hands it
 * to a callback. The constructor, a state change of the cubit and a palette change of the
 * application all lead to apply(), which reads both inputs afresh.
 */
#include "app/theme/theme_binding.h"

#include "app/theme/theme_cubit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace orvane {

ThemeBinding::ThemeBinding(ThemeCubit& cubit, PlatformIsDark platformIsDark, ApplyMode applyMode, QObject* parent)
    : QObject(parent), m_cubit(cubit), m_platformIsDark(std::move(platformIsDark)), m_apply(std::move(applyMode))
{
    connect(&m_cubit, &StateHolder::stateChanged, this, &ThemeBinding::apply);
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    apply();
}

UiTheme::Mode ThemeBinding::shownMode(AppThemeMode mode, bool platformDark)
{
    switch (AppThemeModeExtension::platformMode(mode)) {
    case PlatformThemeMode::light:
        return UiTheme::Light;
    case PlatformThemeMode::dark:
        // Black counts as dark at the platform level, so the chosen mode is looked at again to
        // tell the two apart.
        return mode == AppThemeMode::amoledBlack ? UiTheme::AmoledBlack : UiTheme::Dark;
    case PlatformThemeMode::system:
        break;
    }
    return platformDark ? UiTheme::Dark : UiTheme::Light;
}

bool ThemeBinding::applicationPaletteIsDark()
{
    // Lightness runs from 0 to 1: a window colour at 0.2 is dark, one at exactly 0.5 is light.
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

bool ThemeBinding::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application object sees the events of other objects too, so the receiver is
    // checked. The event is not consumed.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        apply();
    }
    return QObject::eventFilter(watched, event);
}

void ThemeBinding::apply()
{
    m_apply(shownMode(m_cubit.state(), m_platformIsDark()));
}

} // namespace orvane
