#include "features/activities/presentation/editing/activities_command.h"

namespace orvane {

ActivitiesSnapshot snapshotOf(const ActivitiesState& state)
{
    if (const auto* loaded = std::get_if<ActivitiesLoaded>(&state)) {
        return {loaded->activities, loaded->exceptions};
    }
    return {};
}

ActivitiesHolderPort ActivitiesHolderPort::of(ActivitiesBloc& bloc)
{
    return {
        [&bloc](const ActivitiesCommand& command) {
            std::visit([&bloc](const auto& event) { bloc.add(event); }, command);
        },
        [&bloc] { return snapshotOf(bloc.state()); },
    };
}

} // namespace orvane
