#pragma once

#include "core/error/result.h"
#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"
#include "lodex/util/stream.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace orvane {

// Reads and writes activities and activity exceptions. One-shot operations
// complete with their value or a Failure and never throw; the watch streams
// carry the whole list again after every change.
class ActivitiesRepository {
public:
    virtual ~ActivitiesRepository() = default;

    virtual QCoro::Task<Result<QList<Activity>>> getActivities() = 0;
    virtual lodex::Stream<Result<QList<Activity>>> watchActivities() = 0;
    virtual QCoro::Task<Result<void>> addActivity(Activity activity) = 0;
    virtual QCoro::Task<Result<void>> updateActivity(Activity activity) = 0;
    virtual QCoro::Task<Result<void>> deleteActivity(QString id) = 0;
    // Only undated activities (no due date, no due time) take a position.
    virtual QCoro::Task<Result<void>> reorderActivities(QList<Activity> activities) = 0;

    // Every stored exception, deleted occurrences included.
    virtual QCoro::Task<Result<QList<ActivityException>>> getExceptions() = 0;
    virtual lodex::Stream<Result<QList<ActivityException>>> watchExceptions() = 0;
    virtual QCoro::Task<Result<void>> saveException(ActivityException exception) = 0;
    virtual QCoro::Task<Result<void>> deleteException(QString id) = 0;
};

} // namespace orvane
