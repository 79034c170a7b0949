/*
 * Wraps the arguments of five activity and exception writes, so that a use case takes one value;
 * the defaulted comparisons go member by member.
 */
#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"

namespace orvane {

struct AddActivityParams {
    Activity activity;
    friend bool operator==(const AddActivityParams&, const AddActivityParams&) = default;
};
struct UpdateActivityParams {
    Activity activity;
    friend bool operator==(const UpdateActivityParams&, const UpdateActivityParams&) = default;
};
struct DeleteActivityParams {
    QString id;
    friend bool operator==(const DeleteActivityParams&, const DeleteActivityParams&) = default;
};
// The exception's activityId picks the series whose reminders are renewed after the save.
struct SaveActivityExceptionParams {
    ActivityException exception;
    friend bool operator==(const SaveActivityExceptionParams&, const SaveActivityExceptionParams&) = default;
};
// The id is the exception's own; DeleteActivityException looks up the series from it.
struct DeleteActivityExceptionParams {
    QString id;
    friend bool operator==(const DeleteActivityExceptionParams&, const DeleteActivityExceptionParams&) = default;
};

} // namespace orvane
