#pragma once

#include "core/bloc/bloc.h"
#include "features/activities/domain/usecases/activity_usecases.h"

#include <optional>
#include <variant>

namespace orvane {

struct ActivitiesInitial {
    friend bool operator==(const ActivitiesInitial&, const ActivitiesInitial&) = default;
};
struct ActivitiesLoading {
    friend bool operator==(const ActivitiesLoading&, const ActivitiesLoading&) = default;
};
struct ActivitiesLoaded {
    QList<Activity> activities;
    QList<Activity> filteredActivities; // always the same list as activities
    QList<ActivityException> exceptions;
    friend bool operator==(const ActivitiesLoaded&, const ActivitiesLoaded&) = default;
};
struct ActivitiesError {
    QString message;
    // Kept so that the loaded state after an error still has the
    // occurrence overrides (moved and deleted occurrences stay right).
    QList<ActivityException> exceptions;
    // The last list loaded, kept so that a view made after a failed write
    // still shows what is stored.
    QList<Activity> activities{};
    friend bool operator==(const ActivitiesError& a, const ActivitiesError& b) { return a.message == b.message; }
};
using ActivitiesState = std::variant<ActivitiesInitial, ActivitiesLoading, ActivitiesLoaded, ActivitiesError>;

struct WatchActivitiesEvent { };
struct WatchActivityExceptionsEvent { };
struct AddActivityEvent {
    Activity activity;
    friend bool operator==(const AddActivityEvent&, const AddActivityEvent&) = default;
};
struct UpdateActivityEvent {
    Activity activity;
    friend bool operator==(const UpdateActivityEvent&, const UpdateActivityEvent&) = default;
};
struct DeleteActivityEvent {
    QString activityId;
    friend bool operator==(const DeleteActivityEvent&, const DeleteActivityEvent&) = default;
};
struct ReorderActivitiesEvent {
    QList<Activity> activities;
};
struct BatchUpdateActivitiesEvent {
    QList<Activity> activities;
    friend bool operator==(const BatchUpdateActivitiesEvent&, const BatchUpdateActivitiesEvent&) = default;
};
struct SaveActivityExceptionEvent {
    ActivityException exception;
    friend bool operator==(const SaveActivityExceptionEvent&, const SaveActivityExceptionEvent&) = default;
};
struct DeleteActivityExceptionEvent {
    QString exceptionId;
    friend bool operator==(const DeleteActivityExceptionEvent&, const DeleteActivityExceptionEvent&) = default;
};
struct ActivitiesSyncDataAppliedEvent { };
struct ActivitiesUpdatedEvent {
    QList<Activity> activities;
    std::optional<QString> error;
};
struct ActivityExceptionsUpdatedEvent {
    QList<ActivityException> exceptions;
};

// The events an editor sends to the activities holder, as values, so the
// rules that pick them can be tested without a holder.
using ActivitiesCommand = std::variant<AddActivityEvent, UpdateActivityEvent, DeleteActivityEvent,
                                       BatchUpdateActivitiesEvent, SaveActivityExceptionEvent,
                                       DeleteActivityExceptionEvent>;
using ActivitiesCommands = QList<ActivitiesCommand>;

struct ActivityUseCases {
    GetActivities& getActivities;
    AddActivity& addActivity;
    UpdateActivity& updateActivity;
    DeleteActivity& deleteActivity;
    WatchActivities& watchActivities;
    ReorderActivities& reorderActivities;
    SaveActivityException& saveException;
    DeleteActivityException& deleteException;
    WatchActivityExceptions& watchExceptions;
};

// The one holder of activities and their occurrence overrides. After a
// change it waits for the watch streams to bring the new lists.
class ActivitiesBloc final : public Bloc<ActivitiesState> {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY stateChanged)

public:
    explicit ActivitiesBloc(ActivityUseCases useCases, QObject* parent = nullptr);

    bool isLoaded() const { return std::holds_alternative<ActivitiesLoaded>(state()); }
    // Loaded, or kept by the error state after a failure.
    bool holdsLists() const { return isLoaded() || std::holds_alternative<ActivitiesError>(state()); }

    // The commands' writes, one after the other, for a screen that stays
    // open until they are stored: the first failure's message ends them
    // (the state turns to the error as for an event, but writeFailed is not
    // emitted: the caller shows it). Counted among the running handlers.
    QCoro::Task<std::optional<QString>> write(ActivitiesCommands commands);

protected:
    void onClose() override
    {
        m_activitiesSubscription.cancel();
        m_exceptionsSubscription.cancel();
    }

private:
    // The write behind each command's event.
    QCoro::Task<Result<void>> perform(AddActivityEvent e);
    QCoro::Task<Result<void>> perform(UpdateActivityEvent e);
    QCoro::Task<Result<void>> perform(DeleteActivityEvent e);
    QCoro::Task<Result<void>> perform(BatchUpdateActivitiesEvent e);
    QCoro::Task<Result<void>> perform(SaveActivityExceptionEvent e);
    QCoro::Task<Result<void>> perform(DeleteActivityExceptionEvent e);
    // An event's handler: its write, a failure shown as the error state and told.
    template <typename E>
    void onWrite();
    void emitFailure(const Failure& failure);
    void emitList(const QList<Activity>& activities);

    ActivityUseCases m_useCases;
    lodex::Subscription m_activitiesSubscription;
    lodex::Subscription m_exceptionsSubscription;
};

} // namespace orvane
