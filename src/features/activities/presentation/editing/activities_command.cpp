#include "features/activities/presentation/editing/activities_command.h"

namespace orvane {

ActivitiesSnapshot snapshotOf(const ActivitiesState& state)
{
    if (const auto* loaded = std::get_if<ActivitiesLoaded>(&state)) {
        return {loaded->activities, loaded->exceptions};
    }
    // The error state keeps the lists so a series edit still finds the
    // day's exception instead of adding a second one.
    if (const auto* error = std::get_if<ActivitiesError>(&state)) {
        return {error->activities, error->exceptions};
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
        [&bloc](ActivitiesCommands commands) { return bloc.write(std::move(commands)); },
    };
}

QCoro::Task<std::optional<QString>> ActivitiesHolderPort::writeAll(ActivitiesCommands commands) const
{
    if (write) {
        auto writing = write(std::move(commands));
        co_return co_await writing;
    }
    sendAll(commands);
    co_return std::nullopt;
}

} // namespace orvane
