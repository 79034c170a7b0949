/*
 * Holds the settings record as a state variant and changes it through two events.
 * WatchSettingsStarted reads the record once and then subscribes to its changes; it has to come
 * first, because updates are dropped until a record is loaded. After that the state stays
 * SettingsLoaded: a failed read falls back to the defaults, and a failed write keeps the record
 * already held.
 */
#pragma once

#include "core/bloc/bloc.h"
#include "core/utils/clock.h"
#include "core/utils/logger.h"
#include "features/settings/domain/usecases/settings_usecases.h"

#include <variant>

namespace orvane {

struct SettingsInitial {
    friend bool operator==(const SettingsInitial&, const SettingsInitial&) = default;
};
struct SettingsLoading {
    friend bool operator==(const SettingsLoading&, const SettingsLoading&) = default;
};
struct SettingsLoaded {
    Settings settings;
    friend bool operator==(const SettingsLoaded&, const SettingsLoaded&) = default;
};
struct SettingsError {
    QString message;
    friend bool operator==(const SettingsError&, const SettingsError&) = default;
};
using SettingsState = std::variant<SettingsInitial, SettingsLoading, SettingsLoaded, SettingsError>;

struct WatchSettingsStarted { };
// Carries the whole record, not one field, so a record built from an outdated copy also writes
// back the old values of its other fields.
struct UpdateSettingsEvent {
    Settings settings;
};

// The settings record the shell and the settings screens read: loaded at
// start, then followed as stored, and written on change.
class SettingsBloc final : public Bloc<SettingsState> {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY stateChanged)

public:
    SettingsBloc(GetSettings& getSettings, UpdateSettings& updateSettings, WatchSettings& watchSettings,
                 const Clock& clock, QObject* parent = nullptr);

    static inline const QString kNotStoredMessage = QStringLiteral("Не удалось сохранить настройки");

    bool isLoaded() const { return std::holds_alternative<SettingsLoaded>(state()); }

private:
    // Text for the log: a cache failure gives its own message, any other kind a general one.
    static QString messageOf(const Failure& failure);

    // Borrowed like the members below; the event handlers use them later, so they must outlive the
    // bloc.
    GetSettings& m_getSettings;
    UpdateSettings& m_updateSettings;
    WatchSettings& m_watchSettings;
    const Clock& m_clock;
    Logger m_log{QStringLiteral("SettingsBloc")};
};

} // namespace orvane
