#pragma once

#include "features/activities/domain/entities/activity.h"

#include <QDate>

namespace orvane {

// A block of the hour grid as a gesture on it sees it.
struct TimelineGestureBlock {
    Activity shown{}; // as shown on its day, the day's overrides written in
    QDate day{};
    int dayIndex = 0;
    int daysCount = 1;
    double hourHeight = 50;
    double dayWidth = 0;
    double top = 0; // its start in hours times the hour height
    double height = 0; // its slot, before the inset between blocks
};

} // namespace orvane
