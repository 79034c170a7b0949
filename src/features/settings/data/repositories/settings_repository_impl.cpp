/*
 * Serves the settings from their box and starts the migration on construction. getSettings stores
 * the defaults if no record exists, and updateSettings stamps and stores a new one. Box events for
 * that record feed the stream from watchSettings, once someone listens.
 */
#include "features/settings/data/repositories/settings_repository_impl.h"

#include "core/data/repository_support.h"
#include "features/settings/data/migration/settings_migration.h"

namespace orvane {

// Shared with the running migration, which may outlive the repository.
struct SettingsRepositoryImpl::State {
    lodex::Box<SettingsModel> settings;
    lodex::Box<UserPreferencesModel> preferences;
    const Clock* clock;
    // Set when the attempt has ended, even if it failed or had nothing to write.
    bool migrated = false;
    lodex::StreamController<Settings> changes;
    lodex::Subscription events;
};

SettingsRepositoryImpl::SettingsRepositoryImpl(lodex::Box<SettingsModel> settings,
                                               lodex::Box<UserPreferencesModel> preferences, const Clock& clock)
    : m_state(std::make_shared<State>())
{
    m_state->settings = std::move(settings);
    m_state->preferences = std::move(preferences);
    m_state->clock = &clock;
    // A raw pointer, because the callbacks are kept inside the state itself; a shared pointer
    // there would be a cycle that never frees it.
    State* state = m_state.get();
    m_state->changes.setOnFirstListen([state] {
        // Keeps a second call from adding another subscription, which would send each change
        // twice.
        if (!state->events.active()) {
            state->events = state->settings.watch(lodex::Key(Settings::kId)).listen([state](const lodex::BoxEvent&) {
                const auto stored = state->settings.get(Settings::kId);
                // A removed record reads as the defaults, which are not stored.
                state->changes.add(stored ? stored->toEntity() : Settings::defaults(*state->clock));
            });
        }
    });
    // Not awaited: the task runs on by itself and keeps the state alive.
    (void)runMigration(m_state);
}

SettingsRepositoryImpl::~SettingsRepositoryImpl()
{
    // A running migration can keep the state alive, so the events are cancelled here rather than
    // left to its destruction.
    m_state->events.cancel();
}

bool SettingsRepositoryImpl::migrationRan() const
{
    return m_state->migrated;
}

// The pointer is taken by value so that the coroutine holds its own share across the wait.
QCoro::Task<void> SettingsRepositoryImpl::runMigration(std::shared_ptr<State> state)
{
    if (state->migrated) {
        co_return;
    }
    SettingsMigration migration(state->preferences, state->settings, *state->clock);
    auto task = migration.migrateIfNeeded();
    (void)co_await task; // a failure leaves getSettings to store the defaults
    state->migrated = true;
}

QCoro::Task<Result<Settings>> SettingsRepositoryImpl::getSettings()
{
    try {
        // The migration's put reaches the index before its first wait, so an early call finds the
        // migrated record instead of storing defaults over it.
        if (const auto stored = m_state->settings.get(Settings::kId)) {
            co_return stored->toEntity();
        }
        const Settings defaults = Settings::defaults(*m_state->clock);
        auto task = write(m_state->settings, Settings::kId, SettingsModel::fromEntity(defaults));
        co_await task;
        co_return defaults;
    } catch (const std::exception& e) {
        co_return CacheFailure(QStringLiteral("Failed to get settings: ") + errorText(e), isDiskFull(e));
    }
}

lodex::Stream<Settings> SettingsRepositoryImpl::watchSettings()
{
    return m_state->changes.stream();
}

QCoro::Task<Result<Settings>> SettingsRepositoryImpl::updateSettings(Settings settings)
{
    try {
        // The stamped copy is both stored and returned, so the caller gets the same updatedAt as
        // the record.
        const Settings stamped = settings.copyWith({.updatedAt = m_state->clock->now()});
        auto task = write(m_state->settings, Settings::kId, SettingsModel::fromEntity(stamped));
        co_await task;
        co_return stamped;
    } catch (const std::exception& e) {
        co_return CacheFailure(QStringLiteral("Failed to update settings: ") + errorText(e), isDiskFull(e));
    }
}

} // namespace orvane
