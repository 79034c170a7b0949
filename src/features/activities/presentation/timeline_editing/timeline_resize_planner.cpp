#include "features/activities/presentation/timeline_editing/timeline_resize_planner.h"

#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/presentation/timeline_editing/timeline_time_snap.h"

#include <algorithm>

namespace orvane {

void TimelineResizePlanner::start(const TimelineGestureBlock& block, double pointerY)
{
    m_block = block;
    m_startY = pointerY;
    m_height = block.height;
}

void TimelineResizePlanner::update(double pointerY)
{
    if (!m_block) {
        return;
    }
    // Near the grid's bottom the room left is less than the least height:
    // the room wins, so the bounds stay ordered.
    const double upper = std::max(0.0, 24 * m_block->hourHeight - m_block->top);
    const double lower = std::min(kMinHeight, upper);
    m_height = std::clamp(m_block->height + (pointerY - m_startY), lower, upper);
}

QTime TimelineResizePlanner::time() const
{
    return m_block ? TimelineTimeSnap::offsetToTime(m_block->top + m_height, m_block->hourHeight) : QTime(0, 0);
}

std::optional<TimelineTimeChange> TimelineResizePlanner::finish()
{
    if (!m_block) {
        return std::nullopt;
    }
    const TimelineGestureBlock block = *m_block;
    const QTime end = time();
    cancel();
    const auto start = ActivityEffective::effectiveDueTime(block.shown);
    if (!start) {
        return std::nullopt;
    }
    // The start keeps its time of day but is written on the block's day: an
    // occurrence's own start carries the series' first date.
    const QTime startTime = start->toLocalTime().time();
    if (end <= QTime(startTime.hour(), startTime.minute())) {
        return std::nullopt;
    }
    return TimelineTimeChange{block.shown, block.day, block.day, TimelineTimeSnap::buildDateTime(block.day, startTime),
                              TimelineTimeSnap::buildDateTime(block.day, end)};
}

void TimelineResizePlanner::cancel()
{
    m_block.reset();
    m_startY = 0;
    m_height = 0;
}

} // namespace orvane
