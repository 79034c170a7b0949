#include "features/settings/presentation/bloc/settings_bloc.h"

namespace orvane {

SettingsBloc::SettingsBloc(GetSettings& getSettings, UpdateSettings& updateSettings, WatchSettings& watchSettings,
                           const Clock& clock, QObject* parent)
    : Bloc<SettingsState>(SettingsInitial{}, parent),
      m_getSettings(getSettings),
      m_updateSettings(updateSettings),
      m_watchSettings(watchSettings),
      m_clock(clock)
{
    on<WatchSettingsStarted>([this](WatchSettingsStarted) -> QCoro::Task<> {
        auto loading = m_getSettings.call(NoParams{});
        const auto result = co_await loading;
        if (result.isSuccess()) {
            emitState(SettingsLoaded{result.value()});
        } else {
            // An error state would leave the shell on its progress indicator
            // until the record next changes: show the defaults instead.
            m_log.error(QStringLiteral("Failed to load settings, using defaults: ") + messageOf(result.failure()));
            emitState(SettingsLoaded{Settings::defaults(m_clock)});
        }
        keep(m_watchSettings.call(NoParams{}).listen([this](const Settings& s) { emitState(SettingsLoaded{s}); }));
    });
    on<UpdateSettingsEvent>([this](UpdateSettingsEvent e) -> QCoro::Task<> {
        if (!std::holds_alternative<SettingsLoaded>(state())) {
            co_return; // dropped before the first load
        }
        auto updating = m_updateSettings.call(e.settings);
        const auto result = co_await updating;
        if (result.isSuccess()) {
            emitState(SettingsLoaded{result.value()});
        } else {
            // The stored record stays the state: an error state would take
            // the shell off the screen. The views read it again and the
            // window says the change was not kept.
            m_log.error(QStringLiteral("Failed to update settings: ") + messageOf(result.failure()));
            notifyStateChanged();
            emit writeFailed(withDiskFullCause(kNotStoredMessage, result.failure().diskFull()));
        }
    });
}

QString SettingsBloc::messageOf(const Failure& failure)
{
    return failure.isCache() ? failure.message() : QStringLiteral("Unexpected error");
}

} // namespace orvane
