/*
 * Holds the desktop layout value for QML and feeds user and timeline actions through its reducer.
 * The reducer returns a new layout, which is stored and signalled only if it differs. The single
 * changed signal serves the notifying properties, so one action refreshes them together. A clock
 * must be settled before the start day is read, either in the constructor or once QML has
 * completed the object.
 */
#include "activities_desktop_layout_state.h"

#include "core/utils/clock.h"
#include "core/widgets/page_context.h"

#include <QQmlEngine>

#include <cmath>

namespace orvane {

using Layout = ActivitiesDesktopLayout;

ActivitiesDesktopLayoutState::ActivitiesDesktopLayoutState(QObject* parent) : QObject(parent) { }

ActivitiesDesktopLayoutState::ActivitiesDesktopLayoutState(const Clock& clock, QObject* parent)
    : QObject(parent), m_clock(&clock)
{
    m_layout.startDay = clock.now();
}

void ActivitiesDesktopLayoutState::componentComplete()
{
    // A clock given to the constructor wins; the engine's context is looked up only here because a
    // QML object has no engine while it is being constructed.
    if (!m_clock) {
        if (const auto* context = PageContext::installedOn(qmlEngine(this))) {
            m_clock = &context->clock();
        }
    }
    m_layout.startDay = clock().now();
    emit changed();
}

const Clock& ActivitiesDesktopLayoutState::clock() const
{
    return m_clock ? *m_clock : SystemClock::instance();
}

QString ActivitiesDesktopLayoutState::title()
{
    return appDateFormatter().language() == DateFormatter::Language::Russian ? QStringLiteral("Активности")
                                                                             : QStringLiteral("Activities");
}

QString ActivitiesDesktopLayoutState::dateLabel() const
{
    return m_layout.dateLabel(clock().now().date(), appDateFormatter());
}

QString ActivitiesDesktopLayoutState::daysText() const
{
    return m_layout.daysText(appDateFormatter());
}

void ActivitiesDesktopLayoutState::apply(const Layout::Action& action)
{
    const Layout next = m_layout.reduced(action, clock().now());
    // Stops a report of a value already held from signalling again.
    if (next == m_layout) {
        return;
    }
    m_layout = next;
    emit changed();
}

void ActivitiesDesktopLayoutState::chooseMode(int mode)
{
    // Checked before the cast, since QML passes a plain int; the upper bound relies on calendar
    // being the last mode.
    if (mode < 0 || mode > static_cast<int>(Layout::Mode::calendar)) {
        return;
    }
    apply(Layout::ModeChosen{static_cast<Layout::Mode>(mode)});
}

void ActivitiesDesktopLayoutState::slide(double value)
{
    // Halves round away from zero, so 2.5 becomes 3. Both actions get the same whole number.
    const int n = static_cast<int>(std::lround(value));
    apply(Layout::SliderMoved{n});
    apply(Layout::DaysCountSet{n});
}

void ActivitiesDesktopLayoutState::previous()
{
    apply(Layout::Previous{});
}

void ActivitiesDesktopLayoutState::next()
{
    apply(Layout::Next{});
}

void ActivitiesDesktopLayoutState::today()
{
    apply(Layout::Today{});
}

// A new count or view replaces the timeline that reports it: applied once
// the timeline's own handler has returned, never under it.
void ActivitiesDesktopLayoutState::timelineDaysCountChanged(int count)
{
    QMetaObject::invokeMethod(
        this, [this, count] { apply(Layout::TimelineDaysCountChanged{count}); }, Qt::QueuedConnection);
}

void ActivitiesDesktopLayoutState::timelineViewModeChanged(bool list)
{
    QMetaObject::invokeMethod(
        this, [this, list] { apply(Layout::TimelineViewModeChanged{list}); }, Qt::QueuedConnection);
}

void ActivitiesDesktopLayoutState::timelineStartDayChanged(const QDateTime& day)
{
    apply(Layout::TimelineStartDayChanged{day});
}

} // namespace orvane
