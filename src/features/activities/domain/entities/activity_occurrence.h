#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// How one occurrence of a series reads on its day. Lists, timelines, the
// detail page and the reminders all go through these, so that an overridden
// or deleted occurrence looks the same everywhere.
namespace ActivityOccurrence {

// The id the series' exceptions are stored under: rootSeriesId for an
// occurrence split off a series, else the activity's own id.
QString seriesId(const Activity& activity);

// Whether the activity is part of a series: split off one, or recurring.
bool isInSeries(const Activity& activity);

// Whether the activity is an occurrence split off a series: it remembers
// its series but no longer recurs, so it is edited like a one-off.
bool isDetached(const Activity& activity);

// The activity with every per-occurrence value dropped, so that it shows
// its own fields.
Activity withoutOverrides(Activity activity);

// The exceptions of the activity's series, in list order.
QList<ActivityException> exceptionsOfSeries(const QList<ActivityException>& exceptions, const Activity& activity);

// The first exception of the series on that day, in list order, deleted
// or not; none when the day has none.
std::optional<ActivityException> exceptionOnDay(const QList<ActivityException>& exceptions,
                                                const Activity& activity, const QDate& day);

// Whether the series' occurrence of that day was deleted: the day has a
// deleted exception of the series, whatever live ones it also has.
bool isDeletedOnDay(const QList<ActivityException>& exceptions, const Activity& activity, const QDate& day);

// The occurrence as it shows: a copy of the activity in which each value the
// exception overrides replaces the activity's own start, end, title, icon,
// reminder lead, description, type, priority, colour, tags or knowledge
// links; every other field, id and rootSeriesId included, is kept. Such a
// copy is for showing: an editor is handed the stored series (storedSeries).
Activity withException(const Activity& activity, const ActivityException& exception);

// The activity as it shows on that day, or none when it does not show then.
// A recurring activity is hidden on a deleted day and otherwise takes the
// day's live exception (ActivityExceptionList::findForActivity); a one-off
// activity, one split off a series included, shows as it is on its day.
std::optional<Activity> onDay(const Activity& activity, const QList<ActivityException>& exceptions,
                              const QDate& day);

// The activity as the detail page opens it for one day of its series: the
// day's own start, end, icon and reminder (of its live exception) in the
// override fields, which the page prefers; everything else is the series'.
// A one-off activity, or a day without a live exception, is left as it is.
Activity withDayOverrides(const Activity& activity, const QList<ActivityException>& exceptions, const QDate& day);

// The stored activity that holds the series of an occurrence: the one whose
// id is the occurrence's series id, in list order; none when it is not stored.
std::optional<Activity> storedSeries(const QList<Activity>& stored, const Activity& occurrence);

} // namespace ActivityOccurrence

} // namespace orvane
