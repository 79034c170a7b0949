#pragma once

#include "features/activities/presentation/timeline_editing/timeline_time_change_planner.h"

#include <QDate>

#include <optional>

namespace orvane {

enum class HorizontalDragMode { none = 0, move = 1, resizeLeft = 2, resizeRight = 3 };

// A block of the horizontal strip as a drag sees it.
struct HorizontalDragBlock {
    Activity shown{}; // as shown on its day, the day's overrides written in
    QDate day{};
    int dayOffset = 0;
    double left = 0; // in the content
    double width = 0;
};

// The strip the drag runs over.
struct HorizontalDragStrip {
    QDate startDay{};
    int daysBefore = 0;
    double contentWidth = 0;
};

// A drag of one block along the strip with the mouse: a move, or a resize at
// either edge, and the time change it drops with, snapped to quarter hours.
class HorizontalTimelineDrag {
public:
    // A press this close to an edge resizes it.
    static constexpr double kEdge = 12;
    // A drag starts once the pointer went this far sideways, and more than
    // this times as far as up or down.
    static constexpr double kStartDistance = 8;
    static constexpr double kStartRatio = 1.5;

    static bool startsDrag(double dx, double dy);
    static HorizontalDragMode modeAt(double pressX, double width);

    void start(const HorizontalDragBlock& block, const HorizontalDragStrip& strip, double pressX);
    // dx: the pointer's distance sideways since the press. Ignored while no
    // drag runs.
    void update(double dx);
    // The change, and the drag cleared; none when no drag ran.
    std::optional<TimelineTimeChange> finish();
    void cancel();

    bool isActive() const { return m_block.has_value(); }
    const std::optional<HorizontalDragBlock>& block() const { return m_block; }
    HorizontalDragMode mode() const { return m_mode; }
    double left() const { return m_left; }
    double width() const { return m_width; }

private:
    // Left edge of the block's own day, and its last quarter's start.
    double dayLeft() const;
    double lastStartX() const;

    std::optional<HorizontalDragBlock> m_block;
    HorizontalDragStrip m_strip;
    HorizontalDragMode m_mode = HorizontalDragMode::none;
    double m_left = 0;
    double m_width = 0;
};

} // namespace orvane
