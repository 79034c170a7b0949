#pragma once

#include "features/activities/presentation/timeline_editing/timeline_gesture_block.h"
#include "features/activities/presentation/timeline_editing/timeline_time_change_planner.h"

#include <QPointF>
#include <QTime>

#include <optional>

namespace orvane {

// A long-press move of one block: follows the pointer over the hours and,
// with more than one day shown, across the day columns, and gives the new
// start (and the end, as long after it as before) when released.
class TimelineMovePlanner {
public:
    void start(const TimelineGestureBlock& block, QPointF pointer);
    // Ignored while no move runs.
    void update(QPointF pointer);
    // The change, and the move cleared; none when no move ran.
    std::optional<TimelineTimeChange> finish();
    void cancel();

    bool isActive() const { return m_block.has_value(); }
    const std::optional<TimelineGestureBlock>& block() const { return m_block; }
    // The block's current top in the grid, kept between midnight and the
    // last position where the whole block still fits.
    double top() const { return m_top; }
    // How far the block is moved sideways, in day columns, not rounded.
    double dayShift() const { return m_dayShift; }
    // The start the block would get if dropped now.
    QTime time() const;

private:
    std::optional<TimelineGestureBlock> m_block;
    QPointF m_startPointer;
    double m_top = 0;
    double m_dayShift = 0;
};

} // namespace orvane
