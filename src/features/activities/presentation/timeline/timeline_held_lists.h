#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"

#include <QList>
#include <QPointer>

#include <functional>

class QObject;

namespace orvane {

// Takes the activities holder's loaded lists (kept in its error state too)
// into the two given; false when it holds nothing loaded or the very lists
// given. A timeline shows the last lists it had while the holder reloads.
bool takeHeldLists(const QObject* activitiesBloc, QList<Activity>& activities, QList<ActivityException>& exceptions);

// Points `held` at `activitiesBloc` and runs `read` for `receiver` on each of
// its state changes, leaving the one held before; false when it was held
// already.
bool watchActivitiesBloc(QPointer<QObject>& held, QObject* activitiesBloc, QObject* receiver, std::function<void()> read);

} // namespace orvane
