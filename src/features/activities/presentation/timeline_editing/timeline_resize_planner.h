#pragma once

#include "features/activities/presentation/timeline_editing/timeline_gesture_block.h"
#include "features/activities/presentation/timeline_editing/timeline_time_change_planner.h"

#include <QTime>

#include <optional>

namespace orvane {

// A drag of a block's bottom handle: changes its height, never below
// kMinHeight nor past the grid's bottom, and gives the new end, in
// quarter-hour steps, when released. The start stays.
class TimelineResizePlanner {
public:
    static constexpr double kMinHeight = 56;

    void start(const TimelineGestureBlock& block, double pointerY);
    // Ignored while no resize runs.
    void update(double pointerY);
    // The change, and the resize cleared; none when no resize ran or the
    // end would not come after the start (a block in the day's last
    // quarter has no room left).
    std::optional<TimelineTimeChange> finish();
    void cancel();

    bool isActive() const { return m_block.has_value(); }
    const std::optional<TimelineGestureBlock>& block() const { return m_block; }
    // The block's current height, before the inset.
    double height() const { return m_height; }
    // The end the block would get if released now.
    QTime time() const;

private:
    std::optional<TimelineGestureBlock> m_block;
    double m_startY = 0;
    double m_height = 0;
};

} // namespace orvane
