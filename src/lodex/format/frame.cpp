/*
 * Renders a frame as readable text; a deleted frame shows only its key and length, without value
 * or offset.
 */
#include "lodex/format/frame.h"

namespace lodex {

QString Frame::toString() const
{
    if (deleted) {
        return QStringLiteral("Frame.deleted(key: %1, length: %2)").arg(key.toString()).arg(length);
    }
    return QStringLiteral("Frame(key: %1, value: %2, length: %3, offset: %4)")
        .arg(key.toString(), value.toString())
        .arg(length)
        .arg(offset);
}

} // namespace lodex
