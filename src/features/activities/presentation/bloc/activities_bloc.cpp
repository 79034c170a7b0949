/*
 * Turns activity events into use case calls and their outcomes into one state. A successful write
 * does not touch the state: the changed list comes back through the watch subscription, which
 * feeds it in again as an event. A failure becomes an error state that carries the lists held so
 * far, so views can go on showing them.
 */
#include "features/activities/presentation/bloc/activities_bloc.h"

#include "features/activities/presentation/editing/activities_command.h"

#include <QPointer>

namespace orvane {

// Registers the handler for one event type; overload resolution on E picks the matching perform.
template <typename E>
void ActivitiesBloc::onWrite()
{
    on<E>([this](E e) -> QCoro::Task<> {
        auto task = perform(std::move(e));
        const auto r = co_await task;
        if (r.isFailure()) {
            emitFailure(r.failure());
            emit writeFailed(r.failure().message());
        }
    });
}

ActivitiesBloc::ActivitiesBloc(ActivityUseCases useCases, QObject* parent)
    : Bloc<ActivitiesState>(ActivitiesInitial{}, parent), m_useCases(useCases)
{
    on<WatchActivitiesEvent>([this](WatchActivitiesEvent) -> QCoro::Task<> {
        // Ends the earlier watch first, so that a repeated event does not leave two listeners
        // adding updates.
        m_activitiesSubscription.cancel();
        emitState(ActivitiesLoading{});
        // onClose cancels the subscriptions, so one made after closing would miss that cancel.
        if (!isClosed()) {
            m_activitiesSubscription = m_useCases.watchActivities.call(NoParams{}).listen(
                [this](const Result<QList<Activity>>& r) {
                    if (r.isSuccess()) {
                        // The result goes back in as an event, so the state is changed by a
                        // handler and not inside the stream's callback.
                        add(ActivitiesUpdatedEvent{r.value(), std::nullopt});
                    } else {
                        add(ActivitiesUpdatedEvent{{}, r.failure().message()});
                    }
                });
        }
        co_return;
    });
    on<ActivitiesUpdatedEvent>([this](ActivitiesUpdatedEvent e) -> QCoro::Task<> {
        if (e.error) {
            ActivitiesSnapshot held = snapshotOf(state());
            emitState(ActivitiesError{*e.error, std::move(held.exceptions), std::move(held.activities)});
        } else {
            emitList(e.activities);
        }
        co_return;
    });
    on<WatchActivityExceptionsEvent>([this](WatchActivityExceptionsEvent) -> QCoro::Task<> {
        m_exceptionsSubscription.cancel();
        if (!isClosed()) {
            m_exceptionsSubscription = m_useCases.watchExceptions.call(NoParams{}).listen(
                [this](const Result<QList<ActivityException>>& r) {
                    // A failed read is passed over, and the state keeps the exceptions it had.
                    if (r.isSuccess()) {
                        add(ActivityExceptionsUpdatedEvent{r.value()});
                    }
                });
        }
        co_return;
    });
    on<ActivityExceptionsUpdatedEvent>([this](ActivityExceptionsUpdatedEvent e) -> QCoro::Task<> {
        // The initial and loading states have no place for exceptions, so a list that comes then
        // leaves the state as it is.
        if (const auto* loaded = std::get_if<ActivitiesLoaded>(&state())) {
            ActivitiesLoaded next = *loaded;
            next.exceptions = e.exceptions;
            emitState(next);
        } else if (const auto* error = std::get_if<ActivitiesError>(&state())) {
            emitState(ActivitiesError{error->message, e.exceptions, error->activities});
        }
        co_return;
    });
    onWrite<AddActivityEvent>();
    onWrite<UpdateActivityEvent>();
    onWrite<DeleteActivityEvent>();
    onWrite<SaveActivityExceptionEvent>();
    onWrite<DeleteActivityExceptionEvent>();
    onWrite<BatchUpdateActivitiesEvent>();
    on<ReorderActivitiesEvent>([this](ReorderActivitiesEvent e) -> QCoro::Task<> {
        // Without a list on hand there is no order to change, so the event is dropped silently.
        if (!holdsLists()) {
            co_return;
        }
        auto task = m_useCases.reorderActivities.call(e.activities);
        const auto r = co_await task;
        if (r.isFailure()) {
            emitFailure(r.failure());
            emit writeFailed(r.failure().message());
        }
    });
    // Reads the list once and leaves the running watch alone; a failed read keeps the present
    // state.
    on<ActivitiesSyncDataAppliedEvent>([this](ActivitiesSyncDataAppliedEvent) -> QCoro::Task<> {
        auto task = m_useCases.getActivities.call(NoParams{});
        const auto r = co_await task;
        if (r.isSuccess()) {
            emitList(r.value());
        }
    });
}

QCoro::Task<std::optional<QString>> ActivitiesBloc::write(ActivitiesCommands commands)
{
    // Paired with handlerFinished below, so the whole run of commands counts as one handler.
    handlerStarted();
    QPointer<StateHolder> self(this);
    std::optional<QString> failure;
    for (auto& command : commands) {
        auto task = std::visit([this](auto& e) { return perform(std::move(e)); }, command);
        const auto r = co_await task;
        // The holder may be destroyed during the await. From then on no member may be touched, so
        // the remaining commands are dropped and the result just received is returned.
        if (!self) {
            co_return r.isFailure() ? std::optional<QString>(r.failure().message()) : std::nullopt;
        }
        if (r.isFailure()) {
            emitFailure(r.failure());
            failure = r.failure().message();
            // With three commands, a failure in the second leaves the first stored and the third
            // never started.
            break;
        }
    }
    handlerFinished();
    co_return failure;
}

QCoro::Task<Result<void>> ActivitiesBloc::perform(AddActivityEvent e)
{
    auto task = m_useCases.addActivity.call({e.activity});
    auto r = co_await task;
    co_return r;
}

QCoro::Task<Result<void>> ActivitiesBloc::perform(UpdateActivityEvent e)
{
    auto task = m_useCases.updateActivity.call({e.activity});
    auto r = co_await task;
    co_return r;
}

QCoro::Task<Result<void>> ActivitiesBloc::perform(DeleteActivityEvent e)
{
    auto task = m_useCases.deleteActivity.call({e.activityId});
    auto r = co_await task;
    co_return r;
}

QCoro::Task<Result<void>> ActivitiesBloc::perform(SaveActivityExceptionEvent e)
{
    auto task = m_useCases.saveException.call({e.exception});
    auto r = co_await task;
    co_return r;
}

QCoro::Task<Result<void>> ActivitiesBloc::perform(DeleteActivityExceptionEvent e)
{
    auto task = m_useCases.deleteException.call({e.exceptionId});
    auto r = co_await task;
    co_return r;
}

QCoro::Task<Result<void>> ActivitiesBloc::perform(BatchUpdateActivitiesEvent e)
{
    // An early batch counts as a success that wrote nothing, so no error is shown.
    if (!holdsLists()) {
        co_return Result<void>(); // tested once, when the write starts
    }
    for (const auto& activity : e.activities) {
        auto task = m_useCases.updateActivity.call({activity});
        auto r = co_await task;
        // Nothing is rolled back: if the third of five updates fails, the first two stay stored
        // and the last two are not tried.
        if (r.isFailure()) {
            co_return r;
        }
    }
    co_return Result<void>();
}

void ActivitiesBloc::emitFailure(const Failure& failure)
{
    // The lists are taken out before the state that holds them is replaced.
    ActivitiesSnapshot held = snapshotOf(state());
    emitState(ActivitiesError{failure.message(), std::move(held.exceptions), std::move(held.activities)});
}

void ActivitiesBloc::emitList(const QList<Activity>& activities)
{
    // The exceptions are carried over from the state being replaced, since the new list brings
    // none of its own.
    emitState(ActivitiesLoaded{activities, activities, snapshotOf(state()).exceptions});
}

} // namespace orvane
