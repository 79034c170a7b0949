#pragma once

#include <QDateTime>

namespace orvane {

// Every rule that reads "now" takes a Clock, so tests can fix the time.
class Clock {
public:
    virtual ~Clock() = default;

    // Local wall-clock time.
    virtual QDateTime now() const = 0;

    // Milliseconds of a steady clock, for measuring short intervals that
    // must not jump when the wall clock is changed.
    virtual qint64 steadyMs() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    qint64 steadyMs() const override;

    // A process-wide instance for code that is handed no other clock.
    static const SystemClock& instance();
};

} // namespace orvane
