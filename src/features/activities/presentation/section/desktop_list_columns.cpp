/*
 * Splits a row's width in two cases: full side columns when the title keeps at least kMinTitle,
 * otherwise a title fixed first and the remainder shared by the others.
 */
#include "features/activities/presentation/section/desktop_list_columns.h"

#include <algorithm>

namespace orvane {

DesktopListColumns DesktopListColumns::forWidth(double rowWidth)
{
    constexpr double kFixed = 2 * kPadding + kCircle + kCircleGap + kTimeGap + 2 * kLinksGap;
    constexpr double kFullRest = kFullTime + kFullTags + kFullKnowledge + kFullActions;
    const double room = std::max(0.0, rowWidth - kFixed);
    if (room - kFullRest >= kMinTitle) {
        return {.title = room - kFullRest};
    }
    DesktopListColumns columns;
    columns.title = std::min(kMinTitle, room * kMaxTitleShare);
    const double rest = room - columns.title;
    // At width 888 the room is 800 and the title 200; of the remaining 600, actions get about
    // 93.7.
    columns.actions = std::min(rest, std::clamp(kFullActions * rest / kFullRest, kMinActions, kFullActions));
    const double links = rest - columns.actions;
    const double share = links / (kFullTime + kFullTags + kFullKnowledge);
    columns.time = std::min(links, std::max(kMinTime, kFullTime * share));
    columns.tags = (links - columns.time) / 2;
    columns.knowledge = columns.tags;
    return columns;
}

} // namespace orvane
