#pragma once

#include "core/utils/clock.h"
#include "features/settings/data/models/settings_model.h"
#include "features/settings/data/models/user_preferences_model.h"
#include "features/settings/domain/repositories/settings_repository.h"
#include "lodex/box/box.h"

#include <memory>

namespace orvane {

// The single settings record under "app_settings". Construction starts the
// one-time migration from the older preferences record without waiting for
// it; its record is in the box's index as soon as the constructor returns.
class SettingsRepositoryImpl final : public SettingsRepository {
public:
    SettingsRepositoryImpl(lodex::Box<SettingsModel> settings, lodex::Box<UserPreferencesModel> preferences,
                           const Clock& clock);
    ~SettingsRepositoryImpl() override;

    QCoro::Task<Result<Settings>> getSettings() override;
    lodex::Stream<Settings> watchSettings() override;
    QCoro::Task<Result<Settings>> updateSettings(Settings settings) override;

    // Whether the migration has finished (whatever its outcome).
    bool migrationRan() const;

private:
    struct State;
    static QCoro::Task<void> runMigration(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

} // namespace orvane
