#pragma once

#include "core/theme/theme_mode_extension.h"
#include "app/theme/ui_theme.h"

#include <QObject>

#include <functional>

namespace orvane {

class ThemeCubit;

// Keeps a window's theme in step with the theme holder and the platform:
// every mode the holder shows, and every change of the platform's light or
// dark appearance, sets the theme the views draw with.
class ThemeBinding : public QObject {
    Q_OBJECT

public:
    using PlatformIsDark = std::function<bool()>;
    using ApplyMode = std::function<void(UiTheme::Mode)>;

    // Applies the holder's current mode at once.
    ThemeBinding(ThemeCubit& cubit, PlatformIsDark platformIsDark, ApplyMode applyMode,
                 QObject* parent = nullptr);

    // light stays light; dark is the dark theme and amoledBlack the black
    // one; system follows the platform with the ordinary dark theme.
    static UiTheme::Mode shownMode(AppThemeMode mode, bool platformDark);

    // The platform's appearance from the application palette: a dark window
    // colour means a dark appearance (the toolkit has no direct query).
    static bool applicationPaletteIsDark();

protected:
    // Reads the platform again on the application's palette change.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    ThemeCubit& m_cubit;
    PlatformIsDark m_platformIsDark;
    ApplyMode m_apply;
};

} // namespace orvane
