/*
 * Puts a restartable single-shot timer behind an interface; starting it again replaces both the
 * wait and the callback, so at most one timeout is outstanding.
 */
#pragma once

#include <QTimer>

#include <functional>

namespace orvane {

// The one-shot timer of the reminder scheduler, injected so tests fire it.
class SchedulerTimer {
public:
    virtual ~SchedulerTimer() = default;
    virtual void start(qint64 ms, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
};

class QtSchedulerTimer final : public SchedulerTimer {
public:
    QtSchedulerTimer()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::CoarseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_onTimeout) {
                m_onTimeout();
            }
        });
    }
    void start(qint64 ms, std::function<void()> onTimeout) override
    {
        m_onTimeout = std::move(onTimeout);
        // Cut to one day, 86400000 ms, so that the cast to int cannot overflow; a negative wait
        // fires as soon as possible.
        m_timer.start(static_cast<int>(std::clamp<qint64>(ms, 0, 24LL * 3600 * 1000)));
    }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

} // namespace orvane
