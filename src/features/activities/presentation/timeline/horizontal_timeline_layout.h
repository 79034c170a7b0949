#pragma once

#include <QTime>

#include <optional>
#include <utility>

namespace orvane {

// Where the horizontal desktop strip puts its days, rows and blocks: whole
// days side by side, 50 px an hour, one row per activity of a day. Pure
// functions, so the view only paints what they return.
namespace HorizontalTimelineLayout {

inline constexpr double kHourWidth = 50;
inline constexpr double kDayWidth = 24 * kHourWidth;
inline constexpr double kHeaderHeight = 40;
inline constexpr double kAxisTop = 40;
inline constexpr double kAxisHeight = 50;
inline constexpr double kRowsTop = kAxisTop + kAxisHeight;
inline constexpr double kRowPitch = 50;
inline constexpr double kBlockHeight = 42;
// A block without an end, and the smallest one (a quarter hour).
inline constexpr double kNoEndWidth = 120;
inline constexpr double kMinWidth = kHourWidth / 4;
inline constexpr int kMinRows = 2;
// Days loaded on each side of the start day at first, and added at a time
// when the view comes within that many days of an end.
inline constexpr int kInitialDays = 7;
inline constexpr int kLoadDays = 5;
inline constexpr double kLoadDistance = kLoadDays * kDayWidth;
// The opening scroll puts the current hour this far from the left.
inline constexpr double kScrollLead = 200;
inline constexpr int kScrollMs = 600;
// The now marker: a 12 px column centred on the minute.
inline constexpr double kNowTop = 84;
inline constexpr double kNowWidth = 12;
inline constexpr double kNowShift = 5;

// Left edge of the day at that offset from the start day.
double dayX(int offset, int daysBefore);
double contentWidth(int daysBefore, int daysAfter);
// The longest day's count of blocks, at least two.
int rows(qsizetype longestDay);
double rowsHeight(int rows);
double contentHeight(int rows);

struct Block {
    double left = 0;
    double top = 0; // in the content, the rows area's top included
    double width = 0;
    friend bool operator==(const Block&, const Block&) = default;
};
// The width follows the length in minutes (none: no end), at least a
// quarter hour, and stops at the right end of the strip, whose last day is
// `daysAfter` from the start day: an activity past midnight runs on into
// the next day's column.
Block block(int offset, int daysBefore, int daysAfter, int row, int startMinute, std::optional<int> lengthMinutes);

// The now marker's left edge in the start day's column.
double nowX(int daysBefore, const QTime& now);
double nowHeight(int rows);

// The opening scroll to the current hour of the start day (minutes do not
// count), kept within the scroll range.
double openingOffset(int daysBefore, int hour, double maxOffset);

enum class Load { none, before, after };
// Whether a scroll to that offset loads days, and on which side.
Load loadFor(double offset, double maxOffset);
// The offset that keeps the same days under the view once days were added
// before them.
double offsetAfterLoadBefore(double offset);

// The day offsets to build for a view from x over that width: the days it
// shows and one more on each side (a long title runs past its day), within
// the loaded ones.
std::pair<int, int> daysNear(double viewX, double viewWidth, int daysBefore, int daysAfter);

} // namespace HorizontalTimelineLayout

} // namespace orvane
