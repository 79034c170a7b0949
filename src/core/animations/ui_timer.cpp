/*
 * Backs the single-shot timer interface with a QTimer and holds the process-wide clock and timer
 * factory that callers fetch. Each lookup uses the pointer last given to set(), or falls back to
 * the system clock or the Qt factory while that pointer is null.
 */
#include "core/animations/ui_timer.h"

#include <QTimer>

namespace orvane {
namespace {

class QtUiTimer final : public UiTimer {
public:
    QtUiTimer()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The callback may restart or destroy this timer.
            auto fire = std::move(m_onFire);
            // Only the local function is touched from here on, so one stored by a restart inside
            // the callback is kept.
            if (fire) {
                fire();
            }
        });
    }

    void start(int ms, std::function<void()> onFire) override
    {
        m_onFire = std::move(onFire);
        m_timer.start(ms);
    }

    void stop() override
    {
        m_timer.stop();
        m_onFire = nullptr;
    }

    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_onFire;
};

// Both pointers are borrowed and never deleted here, so the objects must outlive their use.
const Clock* g_clock = nullptr;
TimerFactory* g_timers = nullptr;

} // namespace

std::unique_ptr<UiTimer> QtTimerFactory::create()
{
    return std::make_unique<QtUiTimer>();
}

const Clock& UiEnvironment::clock()
{
    return g_clock != nullptr ? *g_clock : SystemClock::instance();
}

TimerFactory& UiEnvironment::timers()
{
    static QtTimerFactory system;
    return g_timers != nullptr ? *g_timers : system;
}

void UiEnvironment::set(const Clock* clock, TimerFactory* timers)
{
    g_clock = clock;
    g_timers = timers;
}

} // namespace orvane
