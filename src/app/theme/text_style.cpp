/*
 * Builds a QFont from size, weight and letter spacing; line height and colour are left to the
 * reader.
 */
#include "app/theme/text_style.h"

namespace orvane {

QFont TextStyle::font() const
{
    QFont f;
    // Pixel sizes are whole numbers: a blended size of 14.6 becomes 15.
    f.setPixelSize(qRound(size));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

} // namespace orvane
