#pragma once

#include <QString>
#include <QStringView>

namespace orvane {

// More than one line of any window shows, and than two lines of a card.
constexpr qsizetype kOneLineText = 300;

// At most `length` UTF-16 units from the start of `text`, one fewer where
// the last would be half of a surrogate pair. A line that shows only the
// start of a text (a title bar, a card, a graph label) lays out this much
// instead of the whole: laying out a megabyte froze the screen.
inline QStringView textPrefix(QStringView text, qsizetype length)
{
    if (text.size() <= length) {
        return text;
    }
    if (length > 0 && text.at(length - 1).isHighSurrogate()) {
        --length;
    }
    return text.left(length);
}

} // namespace orvane
