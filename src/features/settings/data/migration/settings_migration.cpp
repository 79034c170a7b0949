/*
 * Fills the settings record from the older preferences record, or from the defaults when there is
 * none, as long as no settings record can be read. The preferences box is only read, so the old
 * record stays in place. Exceptions come back as a CacheFailure.
 */
#include "features/settings/data/migration/settings_migration.h"

#include "core/data/repository_support.h"

namespace orvane {

namespace {

// An unknown index falls back like 0 does: 7 gives "system".
QString themeName(qint64 index)
{
    switch (index) {
    case 1: return QStringLiteral("light");
    case 2: return QStringLiteral("dark");
    case 3: return QStringLiteral("amoledBlack");
    default: return QStringLiteral("system");
    }
}

// Index 1 has no case of its own; it shares the default with unknown values.
QString leftNavStyleName(qint64 index)
{
    switch (index) {
    case 0: return QStringLiteral("floatingCompact");
    case 2: return QStringLiteral("fullHeightWide");
    default: return QStringLiteral("fullHeightCompact");
    }
}

} // namespace

SettingsMigration::SettingsMigration(lodex::Box<UserPreferencesModel> preferences, lodex::Box<SettingsModel> settings,
                                     const Clock& clock)
    : m_preferences(std::move(preferences)), m_settings(std::move(settings)), m_clock(&clock)
{
}

Settings SettingsMigration::fromLegacy(const UserPreferencesModel& legacy, const Clock& clock)
{
    // Starting from the defaults fills what the legacy record has no counterpart for, such as id
    // and createdAt.
    Settings s = Settings::defaults(clock);
    s.locale = legacy.locale.value_or(QStringLiteral("ru"));
    s.themeMode = themeName(legacy.themeMode);
    s.uiScale = legacy.uiScale;
    s.desktopNavPlacement = legacy.desktopNavPosition == 0 ? QStringLiteral("left") : QStringLiteral("bottom");
    s.desktopBottomNavFullWidth = legacy.desktopBottomNavFullWidth;
    s.desktopLeftNavStyle = leftNavStyleName(legacy.desktopLeftNavStyle);
    s.desktopNavPinned = legacy.desktopNavPinned;
    s.showTagsButton = legacy.showTagsButton;
    s.showEditorToolbar = legacy.showEditorToolbar;
    s.showInProgressAnimation = legacy.showInProgressAnimation;
    // Only 0 means "candyCane"; 1 and 5 both become "singleArc".
    s.inProgressAnimationStyle =
        legacy.inProgressAnimationStyle == 0 ? QStringLiteral("candyCane") : QStringLiteral("singleArc");
    return s;
}

QCoro::Task<Result<bool>> SettingsMigration::migrateIfNeeded()
{
    try {
        // A key that is present but yields no record counts as not migrated, so it is written
        // again.
        if (m_settings.containsKey(Settings::kId) && m_settings.get(Settings::kId)) {
            co_return false;
        }
        const auto legacy = m_preferences.get(UserPreferencesModel::kKey);
        const Settings settings = legacy ? fromLegacy(*legacy, *m_clock) : Settings::defaults(*m_clock);
        auto task = write(m_settings, Settings::kId, SettingsModel::fromEntity(settings));
        co_await task;
        co_return true;
    } catch (const std::exception& e) {
        co_return CacheFailure(QStringLiteral("Failed to migrate settings: ") + errorText(e));
    }
}

} // namespace orvane
