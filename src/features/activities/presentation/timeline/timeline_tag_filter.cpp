/*
 * Narrows a timeline to one tag in two steps: activitiesWithTag picks the activities, and its
 * result is passed to exceptionsOf to pick the exceptions that belong to them.
 */
#include "features/activities/presentation/timeline/timeline_tag_filter.h"

#include "features/activities/domain/entities/activity_occurrence.h"

#include <QSet>

namespace orvane {

QList<Activity> TimelineTagFilter::activitiesWithTag(const QList<Activity>& activities, const QString& tagId)
{
    QList<Activity> tagged;
    for (const Activity& activity : activities) {
        if (activity.tagIds.contains(tagId)) {
            tagged.append(activity);
        }
    }
    return tagged;
}

QList<ActivityException> TimelineTagFilter::exceptionsOf(const QList<ActivityException>& exceptions,
                                                         const QList<Activity>& activities)
{
    // Activities of one series share an entry, so an exception is kept once however many of them
    // are listed. With no activities, nothing is kept.
    QSet<QString> series;
    for (const Activity& activity : activities) {
        series.insert(ActivityOccurrence::seriesId(activity));
    }
    QList<ActivityException> kept;
    for (const ActivityException& exception : exceptions) {
        if (series.contains(exception.activityId)) {
            kept.append(exception);
        }
    }
    return kept;
}

} // namespace orvane
