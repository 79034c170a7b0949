/*
 * Turns day offsets, minutes and scroll positions into pixels along the strip, keeping no state
 * between calls. Horizontal positions start from dayX, so functions used together must get the
 * same daysBefore. Loading earlier days moves each day right, and offsetAfterLoadBefore shifts the
 * scroll offset by the same distance.
 */
#include "features/activities/presentation/timeline/horizontal_timeline_layout.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace HorizontalTimelineLayout {

double dayX(int offset, int daysBefore)
{
    return (offset + daysBefore) * kDayWidth;
}

double contentWidth(int daysBefore, int daysAfter)
{
    return (daysBefore + daysAfter + 1) * kDayWidth;
}

int rows(qsizetype longestDay)
{
    return static_cast<int>(std::max<qsizetype>(longestDay, kMinRows));
}

double rowsHeight(int rows)
{
    return rows * kRowPitch + 20;
}

double contentHeight(int rows)
{
    return kRowsTop + rowsHeight(rows);
}

Block block(int offset, int daysBefore, int daysAfter, int row, int startMinute, std::optional<int> lengthMinutes)
{
    Block b;
    b.left = dayX(offset, daysBefore) + startMinute / 60.0 * kHourWidth;
    b.top = kRowsTop + row * kRowPitch;
    if (!lengthMinutes) {
        b.width = kNoEndWidth;
        return b;
    }
    const double toStripEnd = contentWidth(daysBefore, daysAfter) - b.left;
    // 90 minutes give 75 px. The minimum is applied last, so 23:50 to midnight on the last day
    // gets 12.5 px, not 8.3.
    b.width = std::max(kMinWidth, std::min(*lengthMinutes / 60.0 * kHourWidth, toStripEnd));
    return b;
}

double nowX(int daysBefore, const QTime& now)
{
    return dayX(0, daysBefore) + (now.hour() + now.minute() / 60.0) * kHourWidth - kNowShift;
}

double nowHeight(int rows)
{
    return rows * kRowPitch + 26;
}

double openingOffset(int daysBefore, int hour, double maxOffset)
{
    const double target = dayX(0, daysBefore) + hour * kHourWidth - kScrollLead;
    // The inner max keeps the clamp's bounds in order when maxOffset is negative. With 7 days
    // before and hour 9 the target is 8400 + 450 - 200 = 8650.
    return std::clamp(target, 0.0, std::max(0.0, maxOffset));
}

Load loadFor(double offset, double maxOffset)
{
    // Tested first, so when both ends are near, the earlier days win.
    if (offset < kLoadDistance) {
        return Load::before;
    }
    if (offset > maxOffset - kLoadDistance) {
        return Load::after;
    }
    return Load::none;
}

double offsetAfterLoadBefore(double offset)
{
    return offset + kLoadDistance;
}

std::pair<int, int> daysNear(double viewX, double viewWidth, int daysBefore, int daysAfter)
{
    // Rounds down even for a negative viewX, where a plain cast would round towards zero. With 7
    // days before, x 8400 and width 1000 give -1 to 1.
    const auto first = static_cast<int>(std::floor(viewX / kDayWidth)) - daysBefore - 1;
    const auto last = static_cast<int>(std::floor((viewX + std::max(0.0, viewWidth)) / kDayWidth)) - daysBefore + 1;
    return {std::clamp(first, -daysBefore, daysAfter), std::clamp(last, -daysBefore, daysAfter)};
}

} // namespace HorizontalTimelineLayout

} // namespace orvane
