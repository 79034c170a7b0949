/*
 * Builds the use cases an activities bloc needs and keeps them together, so a test supplies just a
 * repository, a notification service and a clock.
 */
#pragma once

#include "features/activities/presentation/bloc/activities_bloc.h"

namespace orvane::test {

// The activities holder's nine use cases over one repository, wired as the
// registry wires them.
struct ActivityUseCaseSet {
    // Use cases that change activities or exceptions also get the notification service, except
    // reorder; update is the one that takes the clock as well.
    ActivityUseCaseSet(ActivitiesRepository& repository, NotificationService& notifications, const Clock& clock)
        : get{repository}
        , add{repository, notifications}
        , update{repository, notifications, clock}
        , remove{repository, notifications}
        , watch{repository}
        , reorder{repository}
        , saveException{repository, notifications}
        , deleteException{repository, notifications}
        , watchExceptions{repository}
    {
    }

    ActivityUseCases refs()
    {
        // Matched by position, so this order must follow that of ActivityUseCases.
        return {get, add, update, remove, watch, reorder, saveException, deleteException, watchExceptions};
    }

    GetActivities get;
    AddActivity add;
    UpdateActivity update;
    DeleteActivity remove;
    WatchActivities watch;
    ReorderActivities reorder;
    SaveActivityException saveException;
    DeleteActivityException deleteException;
    WatchActivityExceptions watchExceptions;
};

} // namespace orvane::test
