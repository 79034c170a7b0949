#include "features/activities/presentation/bloc/activities_bloc.h"

namespace orvane {

namespace {

QList<ActivityException> exceptionsOf(const ActivitiesState& state)
{
    if (const auto* loaded = std::get_if<ActivitiesLoaded>(&state)) {
        return loaded->exceptions;
    }
    if (const auto* error = std::get_if<ActivitiesError>(&state)) {
        return error->exceptions;
    }
    return {};
}

} // namespace

ActivitiesBloc::ActivitiesBloc(ActivityUseCases useCases, QObject* parent)
    : Bloc<ActivitiesState>(ActivitiesInitial{}, parent), m_useCases(useCases)
{
    on<WatchActivitiesEvent>([this](WatchActivitiesEvent) -> QCoro::Task<> {
        m_activitiesSubscription.cancel();
        emitState(ActivitiesLoading{});
        if (!isClosed()) {
            m_activitiesSubscription = m_useCases.watchActivities.call(NoParams{}).listen(
                [this](const Result<QList<Activity>>& r) {
                    if (r.isSuccess()) {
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
            emitState(ActivitiesError{*e.error, exceptionsOf(state())});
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
                    if (r.isSuccess()) {
                        add(ActivityExceptionsUpdatedEvent{r.value()});
                    }
                });
        }
        co_return;
    });
    on<ActivityExceptionsUpdatedEvent>([this](ActivityExceptionsUpdatedEvent e) -> QCoro::Task<> {
        if (const auto* loaded = std::get_if<ActivitiesLoaded>(&state())) {
            ActivitiesLoaded next = *loaded;
            next.exceptions = e.exceptions;
            emitState(next);
        } else if (const auto* error = std::get_if<ActivitiesError>(&state())) {
            emitState(ActivitiesError{error->message, e.exceptions});
        }
        co_return;
    });
    on<AddActivityEvent>([this](AddActivityEvent e) -> QCoro::Task<> {
        auto task = m_useCases.addActivity.call({e.activity});
        const auto r = co_await task;
        if (r.isFailure()) {
            emitFailure(r.failure());
        }
    });
    on<UpdateActivityEvent>([this](UpdateActivityEvent e) -> QCoro::Task<> {
        auto task = m_useCases.updateActivity.call({e.activity});
        const auto r = co_await task;
        if (r.isFailure()) {
            emitFailure(r.failure());
        }
    });
    on<DeleteActivityEvent>([this](DeleteActivityEvent e) -> QCoro::Task<> {
        auto task = m_useCases.deleteActivity.call({e.activityId});
        const auto r = co_await task;
        if (r.isFailure()) {
            emitFailure(r.failure());
        }
    });
    on<SaveActivityExceptionEvent>([this](SaveActivityExceptionEvent e) -> QCoro::Task<> {
        auto task = m_useCases.saveException.call({e.exception});
        const auto r = co_await task;
        if (r.isFailure()) {
            emitFailure(r.failure());
        }
    });
    on<DeleteActivityExceptionEvent>([this](DeleteActivityExceptionEvent e) -> QCoro::Task<> {
        auto task = m_useCases.deleteException.call({e.exceptionId});
        const auto r = co_await task;
        if (r.isFailure()) {
            emitFailure(r.failure());
        }
    });
    on<ReorderActivitiesEvent>([this](ReorderActivitiesEvent e) -> QCoro::Task<> {
        if (!isLoaded()) {
            co_return;
        }
        auto task = m_useCases.reorderActivities.call(e.activities);
        const auto r = co_await task;
        if (r.isFailure()) {
            emitFailure(r.failure());
        }
    });
    on<BatchUpdateActivitiesEvent>([this](BatchUpdateActivitiesEvent e) -> QCoro::Task<> {
        if (!isLoaded()) {
            co_return; // tested once, when the handler starts
        }
        for (const auto& activity : e.activities) {
            auto task = m_useCases.updateActivity.call({activity});
            const auto r = co_await task;
            if (r.isFailure()) {
                emitFailure(r.failure());
                co_return;
            }
        }
    });
    on<ActivitiesSyncDataAppliedEvent>([this](ActivitiesSyncDataAppliedEvent) -> QCoro::Task<> {
        auto task = m_useCases.getActivities.call(NoParams{});
        const auto r = co_await task;
        if (r.isSuccess()) {
            emitList(r.value());
        }
    });
}

void ActivitiesBloc::emitFailure(const Failure& failure)
{
    emitState(ActivitiesError{failure.message(), exceptionsOf(state())});
}

void ActivitiesBloc::emitList(const QList<Activity>& activities)
{
    emitState(ActivitiesLoaded{activities, activities, exceptionsOf(state())});
}

} // namespace orvane
