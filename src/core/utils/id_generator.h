#pragma once

#include "core/utils/clock.h"

#include <QString>

namespace orvane {

// The one source of new ids.
class IdGenerator {
public:
    explicit IdGenerator(const Clock& clock) : m_clock(clock) { }

    // A random UUID version 4 as lower-case text without braces: the ids of
    // records, exceptions, queue entries and the device.
    static QString newUuid();

    // The clock's time in milliseconds since the Unix epoch, as a decimal
    // text: the ids of new knowledge items and editor blocks. Each id is
    // above the last one given, so ids asked for within one millisecond (or
    // after the clock was set back) still differ.
    QString newMillisecondId();

private:
    const Clock& m_clock;
    qint64 m_lastMs = 0;
};

} // namespace orvane
