/*
 * Tracks one block while the mouse drags it along the strip and turns the final position into a
 * time change. start stores the block and picks the mode from the press position, update
 * recomputes left and width from the stored block, and finish converts pixels to a day and time
 * and clears the drag. A set m_block is what marks a drag as running.
 */
#include "features/activities/presentation/timeline_editing/horizontal_timeline_drag.h"

#include "features/activities/presentation/timeline/horizontal_timeline_layout.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"
#include "features/activities/presentation/timeline_editing/timeline_time_snap.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace Strip = HorizontalTimelineLayout;

// Both comparisons are strict: 12 across and 8 down is exactly the 1.5 ratio and does not start a
// drag, while 13 across does.
bool HorizontalTimelineDrag::startsDrag(double dx, double dy)
{
    return std::abs(dx) > kStartDistance && std::abs(dx) > kStartRatio * std::abs(dy);
}

HorizontalDragMode HorizontalTimelineDrag::modeAt(double pressX, double width)
{
    // The left edge wins where the zones overlap: in a block 20 wide, a press at 10 resizes the
    // left side.
    if (pressX < kEdge) {
        return HorizontalDragMode::resizeLeft;
    }
    if (pressX > width - kEdge) {
        return HorizontalDragMode::resizeRight;
    }
    return HorizontalDragMode::move;
}

void HorizontalTimelineDrag::start(const HorizontalDragBlock& block, const HorizontalDragStrip& strip, double pressX)
{
    m_block = block;
    m_strip = strip;
    m_mode = modeAt(pressX, block.width);
    m_left = block.left;
    m_width = block.width;
}

// Reads m_block without a check, so a drag must be running; lastStartX relies on the same.
double HorizontalTimelineDrag::dayLeft() const
{
    return Strip::dayX(m_block->dayOffset, m_strip.daysBefore);
}

double HorizontalTimelineDrag::lastStartX() const
{
    return dayLeft() + TimelineTimeSnap::kLastStartMinute / 60.0 * Strip::kHourWidth;
}

void HorizontalTimelineDrag::update(double dx)
{
    if (!m_block) {
        return;
    }
    // Positions are worked out from the block as pressed, so dx is the whole distance and repeated
    // updates do not add up.
    const double startLeft = m_block->left;
    const double startRight = m_block->left + m_block->width;
    switch (m_mode) {
    case HorizontalDragMode::move:
        // The inner max keeps the upper bound from falling below zero when the block is wider than
        // the content, as std::clamp needs ordered bounds.
        m_left = std::clamp(startLeft + dx, 0.0, std::max(0.0, m_strip.contentWidth - m_width));
        break;
    case HorizontalDragMode::resizeLeft: {
        // The right edge stays; the left one stays within the block's day.
        const double highest = std::max(dayLeft(), std::min(startRight - Strip::kMinWidth, lastStartX()));
        m_left = std::clamp(startLeft + dx, dayLeft(), highest);
        m_width = std::max(Strip::kMinWidth, startRight - m_left);
        break;
    }
    case HorizontalDragMode::resizeRight:
        // The end stays within the block's day, at 23:45 at the latest.
        m_width = std::max(Strip::kMinWidth, std::min(m_block->width + dx, lastStartX() - startLeft));
        break;
    case HorizontalDragMode::none:
        break;
    }
}

std::optional<TimelineTimeChange> HorizontalTimelineDrag::finish()
{
    if (!m_block) {
        return std::nullopt;
    }
    // Copied because cancel below clears m_block before the result is built.
    const HorizontalDragBlock block = *m_block;
    const auto column = static_cast<int>(std::floor(m_left / Strip::kDayWidth));
    // Columns count from the strip's left end, so with two days before the start day, column 3 is
    // the day after it.
    const QDate target = m_strip.startDay.addDays(column - m_strip.daysBefore);
    const QTime time = TimelineTimeSnap::offsetToTime(m_left - column * Strip::kDayWidth, Strip::kHourWidth);
    const QDateTime start = TimelineTimeSnap::buildDateTime(target, time);
    std::optional<QDateTime> end;
    if (m_mode == HorizontalDragMode::move) {
        // A move takes its length from the activity, since the drawn width may have been raised to
        // a minimum. An activity without a length gets no end.
        if (const auto length = TimelineDayLayout::lengthMinutes(block.shown)) {
            end = start.addSecs(*length * 60LL);
        }
    } else {
        // The length is rounded apart from the start: a width of 1.6 hours is 6.4 quarters, so the
        // end falls 90 minutes after the snapped start.
        const double quarters = std::round(m_width / Strip::kHourWidth * 60 / TimelineTimeSnap::kStepMinutes);
        end = start.addSecs(static_cast<qint64>(quarters) * TimelineTimeSnap::kStepMinutes * 60);
    }
    cancel();
    return TimelineTimeChange{block.shown, block.day, target, start, end};
}

void HorizontalTimelineDrag::cancel()
{
    m_block.reset();
    m_mode = HorizontalDragMode::none;
    m_left = 0;
    m_width = 0;
}

} // namespace orvane
