#pragma once

#include "core/utils/clock.h"
#include "features/activities/data/models/activity_exception_model.h"
#include "features/activities/data/models/activity_model.h"
#include "features/activities/domain/repositories/activities_repository.h"
#include "lodex/box/box.h"

#include <QObject>

#include <cstdint>
#include <future>
#include <memory>
#include <optional>

namespace orvane {

// Activities and their exceptions over the boxes "activities" and
// "activity_exceptions" (held, not owned). Every delivered batch of change
// events of a box rebuilds its whole list from the box's in-memory index and
// sends it on the matching channel. Only a list made ahead by prepareList
// is kept, and only while the box is unchanged.
class ActivitiesRepositoryImpl final : public ActivitiesRepository {
public:
    ActivitiesRepositoryImpl(lodex::Box<ActivityModel> activities, lodex::Box<ActivityExceptionModel> exceptions,
                             const Clock& clock);
    ~ActivitiesRepositoryImpl() override;

    QCoro::Task<Result<QList<Activity>>> getActivities() override;
    lodex::Stream<Result<QList<Activity>>> watchActivities() override;
    QCoro::Task<Result<void>> addActivity(Activity activity) override;
    QCoro::Task<Result<void>> updateActivity(Activity activity) override;
    QCoro::Task<Result<void>> deleteActivity(QString id) override;
    QCoro::Task<Result<void>> reorderActivities(QList<Activity> activities) override;

    QCoro::Task<Result<QList<ActivityException>>> getExceptions() override;
    lodex::Stream<Result<QList<ActivityException>>> watchExceptions() override;
    QCoro::Task<Result<void>> saveException(ActivityException exception) override;
    QCoro::Task<Result<void>> deleteException(QString id) override;

    // Starts making the live activities' list on a thread of its own, from
    // the records as they stand; every reader takes that list for as long as
    // the box stays unchanged. At start-up the list is made while the window
    // is still being built, instead of on the UI thread after it.
    void prepareList();

    // The live activities in list order; an empty list when reading fails.
    QList<Activity> liveActivities() const;
    // Every exception, deleted ones included, in key order.
    QList<ActivityException> exceptionList() const;

    // List order: undated-position activities (no sortOrder) first, newest
    // first; then by ascending sortOrder.
    static void sortForList(QList<Activity>& activities);

    class CreationInstants;

private:
    struct Channels;
    // Sends the live activities to the watchers.
    void sendActivities();
    struct PreparedList {
        std::uint64_t changeCount; // the box's, when its records were taken
        std::shared_future<QList<Activity>> list;
    };

    lodex::Box<ActivityModel> m_activities;
    lodex::Box<ActivityExceptionModel> m_exceptions;
    const Clock* m_clock;
    // Owns the deferred first emissions, so none outlives the repository.
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<Channels> m_channels;
    // Dropped by the first read after the box has changed.
    mutable std::optional<PreparedList> m_prepared;
    // Read and renewed by every list made here on this thread.
    std::unique_ptr<CreationInstants> m_instants;
};

} // namespace orvane
