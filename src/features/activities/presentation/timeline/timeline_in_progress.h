#pragma once

#include "features/activities/domain/entities/activity.h"

class QObject;

namespace orvane {

// The in-progress border of a timeline's blocks and cards, read from the
// settings holder: shown while an activity is in progress and the setting is
// on; while the settings are not loaded it counts as on, in candy-cane style.
namespace TimelineInProgress {

bool shown(const Activity& activity, const QObject* settingsBloc);
// An AnimatedBorderPainter style.
int style(const QObject* settingsBloc);

} // namespace TimelineInProgress

} // namespace orvane
