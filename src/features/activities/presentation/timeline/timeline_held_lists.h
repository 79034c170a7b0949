#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"

#include <QList>

class QObject;

namespace orvane {

// Takes the activities holder's loaded lists (kept in its error state too)
// into the two given; false when it holds nothing loaded or the very lists
// given. A timeline shows the last lists it had while the holder reloads.
bool takeHeldLists(const QObject* activitiesBloc, QList<Activity>& activities, QList<ActivityException>& exceptions);

} // namespace orvane
