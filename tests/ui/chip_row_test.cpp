// How a row of equal chips shares its width: the captions shrink alike to
// fit, but never below a readable size; the row breaks into lines of fewer,
// wider chips first. Three end-mode chips in a narrow form column used to
// draw their captions at 9 px, the longest touching its border.
#include "core/widgets/equal_chip_row.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvane {
namespace {

TEST(UiEqualChipRow, CaptionsShrinkToAReadableSizeThenTheRowBreaks)
{
    struct Case {
        const char* what;
        int count;
        double row;
        double widest; // the widest caption at the full size, 13 px
        double size;
        int columns;
        double width;
        double pixelSize;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { "room at the full size", 3, 600, 80, 13, 3, 196, 13 },
        { "exactly room at the full size", 3, 3 * 100 + 12, 80, 13, 3, 100, 13 },
        { "shrunk alike to fit", 3, 3 * 90 + 12, 80, 13, 3, 90, 11 },
        { "shrunk to just the floor", 3, 3 * 88 + 12, 80, 13, 3, 88, 11 },
        { "below the floor: two lines at the full size", 3, 3 * 87 + 12, 80, 13, 2, 133.5, 13 },
        { "a narrow form column", 3, 209, 80, 13, 2, 101.5, 13 },
        { "two lines, shrunk", 3, 2 * 90 + 6, 80, 13, 2, 90, 11 },
        { "one to a line", 3, 100, 80, 13, 1, 100, 13 },
        { "too narrow even alone: readable, cut", 3, 60, 80, 13, 1, 60, 11 },
        { "fractional captions count whole pixels", 3, 3 * 100 + 12, 79.2, 13, 3, 100, 13 },
        { "captions not measured yet", 3, 209, 0, 13, 3, (209 - 12) / 3.0, 13 },
        { "a text scaled down is still drawn readable", 3, 3 * 100 + 12, 60, 10.2, 3, 100, 11 },
        { "scaled down, wrapped where 11 px would not fit", 3, 3 * 90 + 12, 68, 10.2, 2, 138, 11 },
        { "one chip", 1, 209, 80, 13, 1, 209, 13 },
        { "no chips", 0, 209, 80, 13, 1, 209, 13 },
        { "row not laid out yet", 3, nan, 80, 13, 1, 0, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EqualChipRow::columns(c.count, c.row, 6, c.widest, c.size), c.columns);
        EXPECT_DOUBLE_EQ(EqualChipRow::chipWidth(c.count, c.row, 6, c.widest, c.size), c.width);
        EXPECT_DOUBLE_EQ(EqualChipRow::captionPixelSize(c.count, c.row, 6, c.widest, c.size), c.pixelSize);
    }
}

} // namespace
} // namespace orvane
