/*
 * Gives a timeline its activities and exceptions from the activities holder's state. One function
 * moves the state-change connection from one holder to another, and the other hands over the lists
 * when the loaded or error state has new ones. In other states the caller's lists stay untouched.
 */
#include "features/activities/presentation/timeline/timeline_held_lists.h"

#include "features/activities/presentation/bloc/activities_bloc.h"

namespace orvane {

bool takeHeldLists(const QObject* activitiesBloc, QList<Activity>& activities, QList<ActivityException>& exceptions)
{
    const auto* holder = qobject_cast<const ActivitiesBloc*>(activitiesBloc);
    if (holder == nullptr) {
        return false;
    }
    // After a failed write the error state holds the lists as stored.
    const auto take = [&](const QList<Activity>& held, const QList<ActivityException>& heldExceptions) {
        // Compares the lists' storage, not their contents, so the test is cheap however long they
        // are. One replaced list is enough for both to be taken.
        if (held.isSharedWith(activities) && heldExceptions.isSharedWith(exceptions)) {
            return false;
        }
        activities = held;
        exceptions = heldExceptions;
        return true;
    };
    if (const auto* loaded = std::get_if<ActivitiesLoaded>(&holder->state())) {
        return take(loaded->activities, loaded->exceptions);
    }
    if (const auto* error = std::get_if<ActivitiesError>(&holder->state())) {
        return take(error->activities, error->exceptions);
    }
    return false;
}

bool watchActivitiesBloc(QPointer<QObject>& held, QObject* activitiesBloc, QObject* receiver, std::function<void()> read)
{
    if (activitiesBloc == held) {
        return false;
    }
    if (held) {
        // Drops all connections from the old holder to this receiver.
        QObject::disconnect(held, nullptr, receiver, nullptr);
    }
    held = activitiesBloc;
    if (auto* holder = qobject_cast<ActivitiesBloc*>(activitiesBloc)) {
        QObject::connect(holder, &ActivitiesBloc::stateChanged, receiver, std::move(read));
    }
    return true;
}

} // namespace orvane
