#include "features/activities/presentation/timeline/timeline_held_lists.h"

#include "features/activities/presentation/bloc/activities_bloc.h"

namespace orvane {

bool takeHeldLists(const QObject* activitiesBloc, QList<Activity>& activities, QList<ActivityException>& exceptions)
{
    const auto* holder = qobject_cast<const ActivitiesBloc*>(activitiesBloc);
    const auto* loaded = holder != nullptr ? std::get_if<ActivitiesLoaded>(&holder->state()) : nullptr;
    if (loaded == nullptr
        || (loaded->activities.isSharedWith(activities) && loaded->exceptions.isSharedWith(exceptions))) {
        return false;
    }
    activities = loaded->activities;
    exceptions = loaded->exceptions;
    return true;
}

} // namespace orvane
