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
    columns.actions = std::min(rest, std::clamp(kFullActions * rest / kFullRest, kMinActions, kFullActions));
    const double share = (rest - columns.actions) / (kFullTime + kFullTags + kFullKnowledge);
    columns.time = kFullTime * share;
    columns.tags = kFullTags * share;
    columns.knowledge = kFullKnowledge * share;
    return columns;
}

} // namespace orvane
