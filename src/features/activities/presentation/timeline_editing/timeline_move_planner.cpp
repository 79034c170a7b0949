/*
 * Follows a dragged block over hours and day columns and turns the drop into a new start and end.
 * Each update is computed from the block and pointer saved at the start, not added to the last
 * one, so dragging past a limit and back causes no drift. The label and the final change both use
 * time(), so they agree.
 */
#include "features/activities/presentation/timeline_editing/timeline_move_planner.h"

#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"
#include "features/activities/presentation/timeline_editing/timeline_time_snap.h"

#include <algorithm>
#include <cmath>

namespace orvane {

void TimelineMovePlanner::start(const TimelineGestureBlock& block, QPointF pointer)
{
    m_block = block;
    m_startPointer = pointer;
    m_top = block.top;
    m_dayShift = 0;
}

void TimelineMovePlanner::update(QPointF pointer)
{
    if (!m_block) {
        return;
    }
    // At an hour height of 50, a block 100 high can go down to 1100. The floor of 0 keeps the
    // clamp's bounds ordered for a block taller than the grid.
    const double bottom = std::max(0.0, 24 * m_block->hourHeight - m_block->height);
    m_top = std::clamp(m_block->top + (pointer.y() - m_startPointer.y()), 0.0, bottom);
    if (m_block->daysCount >= 2 && m_block->dayWidth > 0) {
        const double shift = (pointer.x() - m_startPointer.x()) / m_block->dayWidth;
        // Column 2 of 7 may shift from -2 to 4.
        m_dayShift = std::clamp(shift, -static_cast<double>(m_block->dayIndex),
                                static_cast<double>(m_block->daysCount - 1 - m_block->dayIndex));
    } else {
        m_dayShift = 0;
    }
}

QTime TimelineMovePlanner::time() const
{
    return m_block ? TimelineTimeSnap::offsetToTime(m_top, m_block->hourHeight) : QTime(0, 0);
}

std::optional<TimelineTimeChange> TimelineMovePlanner::finish()
{
    if (!m_block) {
        return std::nullopt;
    }
    const TimelineGestureBlock block = *m_block;
    // Rounds to the nearest column: 1.4 gives 1 and 1.5 gives 2.
    const auto shift = static_cast<int>(std::lround(m_dayShift));
    const QDate target = block.day.addDays(block.daysCount >= 2 ? shift : 0);
    const QDateTime start = TimelineTimeSnap::buildDateTime(target, time());
    const auto length = TimelineDayLayout::lengthMinutes(block.shown);
    // Must come after time(), which reads the state cleared here.
    cancel();
    return TimelineTimeChange{block.shown, block.day, target, start,
                              length ? std::optional(start.addSecs(*length * 60LL)) : std::nullopt};
}

void TimelineMovePlanner::cancel()
{
    m_block.reset();
    m_top = 0;
    m_dayShift = 0;
}

} // namespace orvane
