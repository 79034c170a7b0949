#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/activities/presentation/timeline/timeline_day_list.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// Where the vertical timeline's hour grid puts a day's activities (which
// ones a day shows is TimelineDayIndex's). Pure functions, so that the view
// only paints what they return.
namespace TimelineDayLayout {

// Grid geometry in logical pixels.
inline constexpr double kGutter = 40;
inline constexpr double kGridPadLeft = 19;
inline constexpr double kGridPadTop = 20;
inline constexpr double kGridPadRight = 20;
inline constexpr double kMinBaseHeight = 44;
inline constexpr double kMaxBaseHeight = 56;
inline constexpr double kBlockInset = 6;
inline constexpr int kDefaultLengthMinutes = 30;
inline constexpr double kPastOpacity = 0.38;
inline constexpr double kDesktopWidth = 600;
inline constexpr double kHairline = 0.5;

// A strict total order: timed activities first, by start minute, then by
// creation time, then by id; untimed ones after them by creation time, then
// id. Equal keys never swap between rebuilds.
bool gridLess(const Activity& a, const Activity& b);

// The local hour and minute of a time as minutes since midnight.
std::optional<int> minutesOfDay(const std::optional<QDateTime>& time);
// Start and end of an activity on its day, in minutes since midnight.
std::optional<int> startMinutes(const Activity& activity);
std::optional<int> endMinutes(const Activity& activity);
// The shown length in minutes of its day, none without an end: the stored
// end and start may lie on different dates (an override's start keeps the
// series' end date), and an end before the start runs past midnight.
std::optional<int> lengthMinutes(const Activity& activity);
// The same of a start and an end already read.
std::optional<int> lengthMinutes(std::optional<int> startMinute, std::optional<int> endMinute);

struct Placement {
    int rank = 0;
    int count = 1;
    int column = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};
// Side-by-side placement of the day's timed activities, one entry per input
// activity in input order. An activity without an end lasts 30 minutes; one
// that ends before it starts overlaps nothing.
QList<Placement> resolveColumns(const QList<Activity>& timed);
// The same over a day list, from the minutes it read.
QList<Placement> resolveColumns(const TimelineDayList& timed);

// Done for the day: completed, or a recurring one completed on that day.
bool isDoneOnDay(const Activity& activity, const QDate& day);
// The same for the day that begins then (DayMath::startOfDay): a caller
// asking about many activities of one day makes it once, as making it costs
// a time zone conversion.
bool isDoneOnDay(const Activity& activity, const QDateTime& dayStart);
bool isActivityPast(const Activity& activity, const QDate& day, const QDateTime& now);

// 50 on a desktop-wide window, else 80.
double hourHeight(double windowWidth);
// One day column's width in a grid box of that width; never negative.
double dayWidth(double gridWidth, int daysCount);

struct BlockGeometry {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0; // the block's own height (the slot less its inset)
};
// Position in the grid box's content (the padding excluded).
BlockGeometry blockGeometry(int startMinute, std::optional<int> endMinute, const Placement& placement,
                            int dayIndex, double hourHeight, double dayWidth);

// A line drawn thinner than a device pixel lands on a pixel or between two
// by where it starts, so some vanish. It is drawn one device pixel thick at
// a device pixel's edge instead, its colour weakened by as much as it grew.
struct Hairline {
    double thickness = 0;
    double opacity = 1; // times the colour's own
    friend bool operator==(const Hairline&, const Hairline&) = default;
};
Hairline hairline(double logicalThickness, double devicePixelRatio);
// The position on the nearest device pixel's edge.
double snapToPixel(double position, double devicePixelRatio);

struct HourLine {
    int hour = 0;
    double y = 0;
    bool strong = false;
    QString label; // empty for the last line
};
QList<HourLine> hourLines(double hourHeight);

struct NowLine {
    int dayIndex = 0;
    double x = 0;
    double y = 0;
    double width = 0;
};
// The current-time line over the visible days, or none. With one column it
// only shows within the span of the day's timed activities.
std::optional<NowLine> nowLine(const QList<QDate>& days, const QList<QList<Activity>>& dayLists,
                               const QDateTime& now, double hourHeight, double dayWidth);
// The same over the day lists a rebuild reads.
std::optional<NowLine> nowLineOfDayLists(const QList<QDate>& days, const QList<TimelineDayList>& dayLists,
                                         const QDateTime& now, double hourHeight, double dayWidth);

} // namespace TimelineDayLayout

} // namespace orvane
