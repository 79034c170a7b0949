/*
 * Picks a column count by width with inclusive bounds: 599 gives 2, 600 gives 3.
 */
#include "features/tags/presentation/pages/tags_page_style.h"

namespace orvane {

int TagsPageStyle::columns(double windowWidth)
{
    if (!isWide(windowWidth)) {
        return 2;
    }
    if (windowWidth >= kFiveColumnsWidth) {
        return 5;
    }
    return windowWidth >= kFourColumnsWidth ? 4 : 3;
}

} // namespace orvane
