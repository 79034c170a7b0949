#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QQuickItem>

#include <algorithm>
#include <cstdlib>

namespace orvane::test {

// How wide a Text item's one-line text is in its font.
inline int textWidth(QQuickItem* text)
{
    return int(QFontMetricsF(text->property("font").value<QFont>()).horizontalAdvance(text->property("text").toString()));
}

// The longest run of pixels across a Text item's one-line text that differ
// from the fill behind it, on any of its rows: a strike-through crosses the
// whole text, glyphs alone leave gaps.
inline int longestInkRow(const QImage& frame, QQuickItem* text, const QColor& fill)
{
    const QRectF box = text->mapRectToScene(QRectF(0, 0, textWidth(text), text->height()));
    int longest = 0;
    for (int y = int(box.top()); y < int(box.bottom()); ++y) {
        int run = 0;
        for (int x = int(box.left()) + 1; x < int(box.right()) - 1; ++x) {
            const QColor c = frame.pixelColor(x, y);
            const int diff = std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green())
                + std::abs(c.blue() - fill.blue());
            run = diff > 30 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

} // namespace orvane::test
