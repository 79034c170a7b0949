#pragma once

#include "core/utils/clock.h"

#include <functional>
#include <memory>

namespace orvane {

// A single-shot timer behind an interface, so that timing rules of the views
// can be driven by a fake clock in tests.
class UiTimer {
public:
    virtual ~UiTimer() = default;
    // Starts (or restarts) the timer; onFire runs once, from the event loop.
    virtual void start(int ms, std::function<void()> onFire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<UiTimer> create() = 0;
};

class QtTimerFactory final : public TimerFactory {
public:
    std::unique_ptr<UiTimer> create() override;
};

// The clock and timers that view controllers created by QML use. Code that
// builds a controller itself passes its own; tests swap these for fakes.
class UiEnvironment {
public:
    static const Clock& clock();
    static TimerFactory& timers();
    // Passing null restores the system clock or the Qt timers.
    static void set(const Clock* clock, TimerFactory* timers);
};

} // namespace orvane
