#pragma once

#include "core/error/result.h"
#include "core/utils/clock.h"
#include "features/settings/data/models/settings_model.h"
#include "features/settings/data/models/user_preferences_model.h"
#include "lodex/box/box.h"

#include <QCoro/QCoroTask>

namespace orvane {

// Copies the older preferences record into the settings record once. A
// legacy field of an unexpected kind already fails the preferences box's
// reader when the box opens, so the mapping here sees typed values only.
class SettingsMigration {
public:
    SettingsMigration(lodex::Box<UserPreferencesModel> preferences, lodex::Box<SettingsModel> settings,
                      const Clock& clock);

    // True when it wrote the settings record. Its put lands in the box's
    // index before its first wait, so the record is readable at once.
    QCoro::Task<Result<bool>> migrateIfNeeded();

    // The settings built from a legacy record, by the fixed mapping table.
    static Settings fromLegacy(const UserPreferencesModel& legacy, const Clock& clock);

private:
    lodex::Box<UserPreferencesModel> m_preferences;
    lodex::Box<SettingsModel> m_settings;
    const Clock* m_clock;
};

} // namespace orvane
