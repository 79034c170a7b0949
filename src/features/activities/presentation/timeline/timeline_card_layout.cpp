/*
 * Lays out one day as a column of cards, computed afresh from the arguments on each call. The
 * order of work is cards, which filters and sorts, then rows, which measures each card and the gap
 * below it, then nowMarker, which adds up those heights to find the current time. The later steps
 * rely on the order that cards produces.
 */
#include "features/activities/presentation/timeline/timeline_card_layout.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

int minuteOf(const QDateTime& t)
{
    const QTime time = t.toLocalTime().time();
    return time.hour() * 60 + time.minute();
}

} // namespace

QList<Activity> TimelineCardLayout::cards(const QList<Activity>& dayActivities)
{
    QList<Activity> kept;
    for (const auto& a : dayActivities) {
        if (a.dueTime && a.status != ActivityStatus::completed) {
            kept.append(a);
        }
    }
    // Start minutes ignore seconds, so ties are common enough to need the creation time.
    // Activities equal in both keep their incoming order.
    std::stable_sort(kept.begin(), kept.end(), [](const Activity& a, const Activity& b) {
        const int x = startMinute(a);
        const int y = startMinute(b);
        return x != y ? x < y : a.createdAt < b.createdAt;
    });
    return kept;
}

double TimelineCardLayout::rowHeight(const QString& description, double contentHeight)
{
    // The measured height is applied after the 180 cap, so tall content can exceed it.
    return std::max(rowHeight(description), contentHeight);
}

double TimelineCardLayout::rowHeight(const QString& description)
{
    if (description.isEmpty()) {
        return kMinRowHeight;
    }
    // Adding 39 rounds the division up: 41 units count as 2 lines and give 92 px. The cap takes
    // over from the eighth line, at 281 units.
    const auto lines = (description.size() + 39) / 40;
    return std::clamp(kMinRowHeight + 16.0 * static_cast<double>(lines), kMinRowHeight, kMaxRowHeight);
}

int TimelineCardLayout::startMinute(const Activity& activity)
{
    return activity.dueTime ? minuteOf(*activity.dueTime) : 0;
}

// Holds the time of day alone, so an end after midnight is smaller than its start: 23:00 to 01:00
// gives 60.
int TimelineCardLayout::endMinute(const Activity& activity)
{
    return activity.endTime ? minuteOf(*activity.endTime) : startMinute(activity);
}

int TimelineCardLayout::gapMinutes(const Activity& before, const Activity& after)
{
    // Negative when the cards overlap; gapHeight then returns the plain spacer.
    return startMinute(after) - endMinute(before);
}

double TimelineCardLayout::gapHeight(int minutes)
{
    return minutes > kShortGapMinutes ? kGapRowHeight : kSpacerHeight;
}

QString TimelineCardLayout::gapText(int minutes)
{
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral(" мин");
    }
    const int h = minutes / 60;
    const int m = minutes % 60;
    if (m == 0) {
        return QString::number(h) + QStringLiteral("ч");
    }
    return QString::number(h) + QStringLiteral("ч ") + QString::number(m) + QStringLiteral("мин");
}

QList<TimelineCardLayout::Row> TimelineCardLayout::rows(const QList<Activity>& cards,
                                                        const QHash<QString, double>& contentHeights)
{
    QList<Row> out;
    out.reserve(cards.size());
    for (qsizetype i = 0; i < cards.size(); ++i) {
        // A card not measured yet reads as 0, which leaves the height estimated from its
        // description.
        Row row{cards[i], rowHeight(cards[i].description, contentHeights.value(cards[i].id, 0.0))};
        if (i + 1 < cards.size()) {
            row.gapMinutes = gapMinutes(cards[i], cards[i + 1]);
            row.gapHeight = gapHeight(row.gapMinutes);
            row.gapIndicator = row.gapMinutes > kShortGapMinutes;
        }
        out.append(row);
    }
    return out;
}

// Walks down the rows with `top` at the upper edge of the current card or gap, and returns at the
// first span that holds the current minute. Before the first start, or when no span matches, there
// is no marker.
std::optional<TimelineCardLayout::NowMarker> TimelineCardLayout::nowMarker(const QList<Row>& rows, const QDate& day,
                                                                            const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    if (rows.isEmpty() || local.date() != day) {
        return std::nullopt;
    }
    const int current = minuteOf(local);
    if (current < startMinute(rows.first().activity)) {
        return std::nullopt;
    }
    const QString label = local.time().toString(QStringLiteral("HH:mm"));
    double top = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const int s = startMinute(row.activity);
        if (row.activity.endTime) {
            int e = endMinute(row.activity);
            // An end equal to the start also counts as a full day. For 23:00 to 01:00 the span is
            // 1380 to 1500, so 23:30 lies a quarter of the way down the card.
            if (e <= s) {
                e += 24 * 60; // runs past midnight
            }
            if (s <= current && current < e) {
                return NowMarker{top + row.height * (current - s) / (e - s), false, label};
            }
        }
        top += row.height;
        if (i + 1 < rows.size()) {
            const int e = endMinute(row.activity);
            const int next = startMinute(rows[i + 1].activity);
            // The end is not wrapped here, unlike inside the card. With an end at 10:00, the next
            // start at 12:00 and now 10:30, the marker sits a quarter into the gap, 17.5 px of 70,
            // and its label shows.
            if (e <= current && current < next) {
                const double g = next - e > 0 ? static_cast<double>(current - e) / (next - e) : 0.0;
                return NowMarker{top + g * row.gapHeight, next - current > kLabelLeadMinutes, label};
            }
        }
        top += row.gapHeight;
    }
    return std::nullopt;
}

QList<double> TimelineCardLayout::dotCenters(double width, bool reverse)
{
    // A width of 20 gives 3.5, 10.5, 17.5 forwards and 16.5, 9.5, 2.5 in reverse. A width of 0
    // gives no dots.
    QList<double> xs;
    if (reverse) {
        for (double x = width - kDotInset; x >= 0; x -= kDotSpacing) {
            xs.append(x);
        }
    } else {
        for (double x = kDotInset; x < width; x += kDotSpacing) {
            xs.append(x);
        }
    }
    return xs;
}

} // namespace orvane
