#pragma once

#include "core/error/result.h"
#include "core/utils/logger.h"
#include "features/activities/domain/entities/activity.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <functional>

namespace orvane {

using ActivitiesReader = std::function<QCoro::Task<Result<QList<Activity>>>()>;
using ReminderRenewal = std::function<QCoro::Task<>(QList<Activity>)>;

// The logger of start-up and of the root object.
const Logger& mainLogger();

// The text of a caught error, for the log's "Error:" line.
QString describeError(std::exception_ptr error);

// Reads the activities and, with the list, starts the renewal without
// waiting for it. A failure value is logged as "Failed to get activities for
// rescheduling: " and the failure's text form; an error thrown while reading
// reaches the caller, which logs it under its own words.
QCoro::Task<> checkReminderRenewal(ActivitiesReader read, ReminderRenewal renew);

} // namespace orvane
