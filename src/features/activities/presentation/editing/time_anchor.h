#pragma once

#include <QDateTime>
#include <QTime>

#include <optional>

namespace orvane {

namespace TimeAnchor {

// The local date-time on the date's day at the time's hour and minute;
// seconds and smaller units are zero.
QDateTime anchorToDate(const QDateTime& date, const QTime& time);

inline std::optional<QDateTime> anchorToDate(const QDateTime& date, const std::optional<QTime>& time)
{
    if (!time) {
        return std::nullopt;
    }
    return anchorToDate(date, *time);
}

} // namespace TimeAnchor

} // namespace orvane
