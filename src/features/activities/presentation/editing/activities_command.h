#pragma once

#include "features/activities/presentation/bloc/activities_bloc.h"

#include <QCoroTask>

#include <functional>
#include <optional>
#include <variant>

namespace orvane {

// What the series rules read of the holder: its lists when loaded, the kept
// lists after an error, else nothing.
struct ActivitiesSnapshot {
    QList<Activity> activities{};
    QList<ActivityException> exceptions{};
};

// The holder as an editor sees it: where events go and what it holds now.
struct ActivitiesHolderPort {
    std::function<void(const ActivitiesCommand&)> send;
    std::function<ActivitiesSnapshot()> snapshot;
    // The commands stored one after the other, with the first failure's
    // message; without it, writeAll sends them and reports none.
    std::function<QCoro::Task<std::optional<QString>>(ActivitiesCommands)> write{};

    void sendAll(const ActivitiesCommands& commands) const
    {
        for (const auto& command : commands) {
            send(command);
        }
    }

    // For a screen that must know whether its edit was stored.
    QCoro::Task<std::optional<QString>> writeAll(ActivitiesCommands commands) const;

    // The port of a real holder; the holder must outlive the port.
    static ActivitiesHolderPort of(ActivitiesBloc& bloc);
};

ActivitiesSnapshot snapshotOf(const ActivitiesState& state);

} // namespace orvane
