#pragma once

#include "core/theme/theme_mode_holder.h"
#include "features/settings/data/models/user_preferences_model.h"
#include "lodex/box/box.h"

#include <QCoro/QCoroTask>

namespace orvane {

// The chosen colour theme. It lives in the older preferences record
// ("user_preferences" in the box "preferences"), not in the settings record.
class ThemeCubit final : public ThemeModeHolder {
    Q_OBJECT
    Q_PROPERTY(int themeIndex READ themeIndex NOTIFY stateChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY stateChanged)
    Q_PROPERTY(bool amoledBlack READ isAmoledBlack NOTIFY stateChanged)
    Q_PROPERTY(bool followsSystem READ followsSystem NOTIFY stateChanged)

public:
    // Reads the stored theme at once: no record, or an index outside 0 to 3,
    // gives system.
    explicit ThemeCubit(lodex::Box<UserPreferencesModel> preferences, QObject* parent = nullptr);

    QCoro::Task<> setTheme(AppThemeMode mode) override;

    PlatformThemeMode getThemeMode() const { return AppThemeModeExtension::platformMode(state()); }

    int themeIndex() const { return AppThemeModeExtension::index(state()); }
    bool isDark() const { return getThemeMode() == PlatformThemeMode::dark; }
    bool isAmoledBlack() const { return state() == AppThemeMode::amoledBlack; }
    bool followsSystem() const { return state() == AppThemeMode::system; }

    // For the theme picker: an index outside 0 to 3 picks system.
    Q_INVOKABLE void setThemeIndex(int index);

private:
    lodex::Box<UserPreferencesModel> m_preferences;
};

} // namespace orvane
