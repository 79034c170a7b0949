#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"

#include <QList>
#include <QString>

namespace orvane {

// What a timeline shows of one tag: the activities that carry it and the
// exceptions of their series.
namespace TimelineTagFilter {

// The activities whose stored tagIds hold the tag, in list order. A tag set
// only in one occurrence's exception does not bring its activity in.
QList<Activity> activitiesWithTag(const QList<Activity>& activities, const QString& tagId);

// The exceptions of those activities' series, in list order, matched by the
// series id every screen stores them under (rootSeriesId, else the id).
QList<ActivityException> exceptionsOf(const QList<ActivityException>& exceptions, const QList<Activity>& activities);

} // namespace TimelineTagFilter

} // namespace orvane
