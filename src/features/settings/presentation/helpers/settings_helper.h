#pragma once

#include "features/settings/presentation/bloc/settings_bloc.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace orvane {

// Changes one field of the settings record at a time by sending the holder
// the changed record; it never writes storage itself. The holder emits the
// stored record only after its write, so a second change made meanwhile is
// applied to the record this helper last sent, not to the holder's older
// one (which would undo the first change): the sent record counts until
// the holder has no write left running. A screen keeps one helper.
class SettingsHelper {
public:
    using Updater = std::function<Settings(const Settings&)>;

    explicit SettingsHelper(SettingsBloc* bloc = nullptr) : m_bloc(bloc) { }

    SettingsBloc* bloc() const { return m_bloc; }
    void setBloc(SettingsBloc* bloc);

    // Nothing while the holder has no loaded record.
    void updateSetting(const Updater& updater);

    void setUiScale(double value);
    void setShowEditorToolbar(bool value);
    void setShowInProgressAnimation(bool value);
    void setInProgressAnimationStyle(const QString& value);
    void setDesktopNavPlacement(const QString& value);
    void setDesktopBottomNavFullWidth(bool value);
    void setDesktopLeftNavStyle(const QString& value);
    void setDesktopNavPinned(bool value);

    // The record the next change applies to; none while nothing is loaded.
    std::optional<Settings> current() const;

private:
    QPointer<SettingsBloc> m_bloc;
    std::optional<Settings> m_sent;
};

} // namespace orvane
