#pragma once

#include "features/activities/domain/entities/activity.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// The single-day card view: which activities get a card, how tall each row
// and each gap between two cards is, and where the current-time marker
// sits. Times are minutes since midnight of an activity's own start and end.
namespace TimelineCardLayout {

inline constexpr double kMinRowHeight = 60;
inline constexpr double kMaxRowHeight = 180;
inline constexpr double kSpacerHeight = 12;
inline constexpr double kGapRowHeight = 70;
inline constexpr int kShortGapMinutes = 5;
// The marker's time label shows only when the next start is further away.
inline constexpr int kLabelLeadMinutes = 10;
inline constexpr double kDotSpacing = 7;
inline constexpr double kDotInset = 3.5;

// Timed and not completed, by start minute, then creation, oldest first.
QList<Activity> cards(const QList<Activity>& dayActivities);

// 60, plus 16 per started 40 UTF-16 units of description, at most 180.
double rowHeight(const QString& description);
// The row of a card whose content needs `contentHeight`: at least that.
double rowHeight(const QString& description, double contentHeight);

// Minutes of day of the start, and of the end (the start without one).
int startMinute(const Activity& activity);
int endMinute(const Activity& activity);

// Free minutes between two consecutive cards; no wrap over midnight.
int gapMinutes(const Activity& before, const Activity& after);
double gapHeight(int minutes);
// "45 мин", "2ч", "1ч 30мин".
QString gapText(int minutes);

struct Row {
    Activity activity;
    double height = 0;
    // The gap below this card: none after the last one.
    double gapHeight = 0;
    int gapMinutes = 0;
    bool gapIndicator = false; // a free-time row rather than a spacer
};
// A card whose content needs more than its row's height (a title on two
// lines) gets that height, by activity id: nothing overflows its card.
QList<Row> rows(const QList<Activity>& cards, const QHash<QString, double>& contentHeights = {});

struct NowMarker {
    double y = 0; // from the top of the first row
    bool showLabel = false;
    QString label; // "HH:mm"
    friend bool operator==(const NowMarker&, const NowMarker&) = default;
};
// Only on today, inside a card's span or inside the free time after it. A
// card without an end has no span of its own: the free time after it runs
// from its start to the next start.
std::optional<NowMarker> nowMarker(const QList<Row>& rows, const QDate& day, const QDateTime& now);

// x of each dot of a dotted line that wide: from the left edge, or with
// `reverse` from the right edge, so each line starts at its outer end.
QList<double> dotCenters(double width, bool reverse);

} // namespace TimelineCardLayout
} // namespace orvane
