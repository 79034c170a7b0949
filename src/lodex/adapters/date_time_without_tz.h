#pragma once

#include "lodex/format/value.h"

#include <QDateTime>

namespace lodex {

// A local date-time of an older stored form (type 16). It only exists when
// read from a file that holds one, and is written back in that same form.
class DateTimeWithoutTZ : public QDateTime {
public:
    DateTimeWithoutTZ() = default;
    explicit DateTimeWithoutTZ(const QDateTime& dt) : QDateTime(dt) { }
};

template <>
struct ValueBases<DateTimeWithoutTZ> {
    using Types = std::tuple<QDateTime>;
};

} // namespace lodex
