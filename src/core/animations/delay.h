#pragma once

#include "core/animations/ui_timer.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// Resumes the awaiting coroutine after ms on the given timers, without a
// nested event loop.
QCoro::Task<> delay(TimerFactory& timers, int ms);

} // namespace orvane
