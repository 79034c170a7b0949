/*
 * Turns a change of one field into a whole new record and sends it to the bloc. Each setter passes
 * a copyWith updater to updateSetting, which applies it to current(). The sent record is kept in
 * m_sent, so that quick changes build on one another while the bloc is still writing.
 */
#include "features/settings/presentation/helpers/settings_helper.h"

namespace orvane {

void SettingsHelper::setBloc(SettingsBloc* bloc)
{
    // Setting the same bloc again keeps m_sent, so a change still being written is not lost; a
    // record sent to another bloc must not become the base here.
    if (bloc != m_bloc) {
        m_bloc = bloc;
        m_sent.reset();
    }
}

std::optional<Settings> SettingsHelper::current() const
{
    if (!m_bloc) {
        return std::nullopt;
    }
    const auto* loaded = std::get_if<SettingsLoaded>(&m_bloc->state());
    if (loaded == nullptr) {
        return std::nullopt;
    }
    // Once no write is running, the holder shows the outcome of every one.
    if (m_sent && m_bloc->runningHandlers() > 0) {
        // With uiScale 1.0 stored, setUiScale(1.25) and then setDesktopNavPinned(true) during the
        // write send 1.25 unpinned, then 1.25 pinned. Based on the loaded record, the second would
        // send 1.0 again.
        return m_sent;
    }
    return loaded->settings;
}

void SettingsHelper::updateSetting(const Updater& updater)
{
    const std::optional<Settings> base = current();
    if (!base) {
        m_sent.reset();
        return;
    }
    // Kept before the event is added, so current() already has the new record when the handler
    // starts.
    m_sent = updater(*base);
    m_bloc->add(UpdateSettingsEvent{*m_sent});
}

void SettingsHelper::setUiScale(double value)
{
    updateSetting([value](const Settings& s) { return s.copyWith({.uiScale = value}); });
}

void SettingsHelper::setShowEditorToolbar(bool value)
{
    updateSetting([value](const Settings& s) { return s.copyWith({.showEditorToolbar = value}); });
}

void SettingsHelper::setShowInProgressAnimation(bool value)
{
    updateSetting([value](const Settings& s) { return s.copyWith({.showInProgressAnimation = value}); });
}

void SettingsHelper::setInProgressAnimationStyle(const QString& value)
{
    updateSetting([value](const Settings& s) { return s.copyWith({.inProgressAnimationStyle = value}); });
}

void SettingsHelper::setDesktopNavPlacement(const QString& value)
{
    updateSetting([value](const Settings& s) { return s.copyWith({.desktopNavPlacement = value}); });
}

void SettingsHelper::setDesktopBottomNavFullWidth(bool value)
{
    updateSetting([value](const Settings& s) { return s.copyWith({.desktopBottomNavFullWidth = value}); });
}

void SettingsHelper::setDesktopLeftNavStyle(const QString& value)
{
    updateSetting([value](const Settings& s) { return s.copyWith({.desktopLeftNavStyle = value}); });
}

void SettingsHelper::setDesktopNavPinned(bool value)
{
    updateSetting([value](const Settings& s) { return s.copyWith({.desktopNavPinned = value}); });
}

} // namespace orvane
