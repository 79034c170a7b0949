/*
 * Decides from an activity's status and the settings holder's current state whether the animated
 * border is drawn and in which style. Both questions read the settings afresh, so nothing is
 * cached here.
 */
#include "features/activities/presentation/timeline/timeline_in_progress.h"

#include "core/animations/animated_border_card.h"
#include "features/settings/presentation/bloc/settings_bloc.h"

namespace orvane {

namespace {

// The result points into the holder's state, so use it at once and don't keep it across a state
// change. A null or foreign object gives null, as unloaded settings do.
const Settings* loadedSettings(const QObject* settingsBloc)
{
    const auto* holder = qobject_cast<const SettingsBloc*>(settingsBloc);
    const auto* loaded = holder != nullptr ? std::get_if<SettingsLoaded>(&holder->state()) : nullptr;
    return loaded != nullptr ? &loaded->settings : nullptr;
}

} // namespace

bool TimelineInProgress::shown(const Activity& activity, const QObject* settingsBloc)
{
    if (activity.status != ActivityStatus::inProgress) {
        return false;
    }
    const Settings* settings = loadedSettings(settingsBloc);
    return settings == nullptr || settings->showInProgressAnimation;
}

int TimelineInProgress::style(const QObject* settingsBloc)
{
    const Settings* settings = loadedSettings(settingsBloc);
    if (settings == nullptr || settings->inProgressAnimationStyle == QStringLiteral("candyCane")) {
        return AnimatedBorderPainter::CandyCane;
    }
    return AnimatedBorderPainter::SingleArc;
}

} // namespace orvane
