#include "app/theme/theme_cubit.h"

#include <QDebug>

namespace orvane {

ThemeCubit::ThemeCubit(lodex::Box<UserPreferencesModel> preferences, QObject* parent)
    : ThemeModeHolder(AppThemeMode::system, parent), m_preferences(std::move(preferences))
{
    if (const auto stored = m_preferences.get(UserPreferencesModel::kKey)) {
        emitState(AppThemeModeExtension::fromIndex(stored->themeMode));
    }
}

QCoro::Task<> ThemeCubit::setTheme(AppThemeMode mode)
{
    emitState(mode);
    const qint64 index = AppThemeModeExtension::index(mode);
    auto stored = m_preferences.get(UserPreferencesModel::kKey);
    auto record = stored ? stored->copyWith(index) : std::make_shared<UserPreferencesModel>(index);
    // Built before the await: g++ 12 destroys temporaries of a co_await
    // operand twice.
    auto writing = m_preferences.put(UserPreferencesModel::kKey, record);
    co_await writing;
}

void ThemeCubit::setThemeIndex(int index)
{
    // The view cannot await; a failed write is logged here.
    [](ThemeCubit* self, AppThemeMode mode) -> QCoro::Task<> {
        try {
            co_await self->setTheme(mode);
        } catch (const std::exception& e) {
            qWarning("ThemeCubit: storing the theme failed: %s", e.what());
        }
    }(this, AppThemeModeExtension::fromIndex(index));
}

} // namespace orvane
