#pragma once

#include "features/activities/presentation/bloc/activities_bloc.h"

#include <functional>
#include <variant>

namespace orvane {

// The events an editor sends to the activities holder, as values, so the
// rules that pick them can be tested without a holder.
using ActivitiesCommand = std::variant<AddActivityEvent, UpdateActivityEvent, DeleteActivityEvent,
                                       BatchUpdateActivitiesEvent, SaveActivityExceptionEvent,
                                       DeleteActivityExceptionEvent>;
using ActivitiesCommands = QList<ActivitiesCommand>;

// What the series rules read of the holder: its lists when loaded, the kept
// exceptions after an error, else nothing.
struct ActivitiesSnapshot {
    QList<Activity> activities{};
    QList<ActivityException> exceptions{};
};

// The holder as an editor sees it: where events go and what it holds now.
struct ActivitiesHolderPort {
    std::function<void(const ActivitiesCommand&)> send;
    std::function<ActivitiesSnapshot()> snapshot;

    void sendAll(const ActivitiesCommands& commands) const
    {
        for (const auto& command : commands) {
            send(command);
        }
    }

    // The port of a real holder; the holder must outlive the port.
    static ActivitiesHolderPort of(ActivitiesBloc& bloc);
};

ActivitiesSnapshot snapshotOf(const ActivitiesState& state);

} // namespace orvane
