/*
 * Keeps the timeline's navigation state and turns each user action into a new state plus Effects
 * for the view to carry out. Display mode, view mode, days count and start day together decide
 * which days are shown, and the list view overrides the display mode lying under it.
 * pickDisplayMode sets the mode and then runs changeDaysCount, which remembers the last grid width
 * so that a return from the calendar or the card view can restore it. Today and the scroll offset
 * come from the caller, so nothing here reads a clock or a widget.
 */
#include "features/activities/presentation/timeline/timeline_navigation.h"

#include "core/utils/date_formatter.h"

#include <algorithm>

namespace orvane {

namespace {

bool inGridRange(int count)
{
    return count >= TimelineNavigation::kMinDays && count <= TimelineNavigation::kMaxDays;
}

int clampDays(int count)
{
    return std::clamp(count, TimelineNavigation::kMinDays, TimelineNavigation::kMaxDays);
}

} // namespace

// The calendar and card cases leave the remembered grid width at its default of 7. Other counts
// open the grid clamped, so 20 becomes 14, and that width is remembered. A given start day is kept
// as it is, even for the calendar.
TimelineNavigation::TimelineNavigation(int initialDaysCount, bool forceDaysMode,
                                       std::optional<QDate> initialStartDay, const QDate& today)
    : m_daysCount(initialDaysCount)
    , m_startDay(initialStartDay.value_or(today))
    , m_forceDaysMode(forceDaysMode)
{
    if (initialDaysCount == kCalendarDays) {
        m_displayMode = TimelineDisplayMode::calendar;
    } else if (initialDaysCount == 1 && !forceDaysMode) {
        m_displayMode = TimelineDisplayMode::timeline;
    } else {
        m_displayMode = TimelineDisplayMode::days;
        m_daysCount = clampDays(initialDaysCount);
        m_lastDaysCount = m_daysCount;
    }
}

QList<QDate> TimelineNavigation::visibleDays() const
{
    // The list view is tested first, so it yields its one day whatever display mode is set beneath
    // it.
    if (m_viewMode == TimelineViewMode::list || m_displayMode == TimelineDisplayMode::timeline) {
        return {m_startDay};
    }
    if (m_displayMode == TimelineDisplayMode::calendar) {
        return {};
    }
    QList<QDate> days;
    for (int i = 0; i < m_daysCount; ++i) {
        days.append(m_startDay.addDays(i));
    }
    return days;
}

// Two thresholds keep the pill from flickering: at offset 100 a shown pill stays and a hidden one
// stays hidden. It appears above 113 and goes at 80 or below.
bool TimelineNavigation::pillShown(bool shown, double offset)
{
    return shown ? offset > kPillHideAtOrBelow : offset > kPillShowAbove;
}

bool TimelineNavigation::onScroll(double offset, bool attached)
{
    // The calendar holds the pill shown at any offset, and an unattached view has no offset to
    // judge by, so the flag stays put.
    if (!attached || m_displayMode == TimelineDisplayMode::calendar) {
        return false;
    }
    const bool next = pillShown(m_showFloatingNav, offset);
    const bool changed = next != m_showFloatingNav;
    m_showFloatingNav = next;
    return changed;
}

TimelineNavigation::Effects TimelineNavigation::changeDaysCount(int count, const CountOptions& options,
                                                                const QDate& today, double scrollOffset)
{
    Effects effects;
    // Asking the card view for one day changes nothing and returns empty effects. With forced days
    // mode the same request goes on and opens a one-column grid.
    if (m_displayMode == TimelineDisplayMode::timeline && count == 1 && !m_forceDaysMode) {
        return effects;
    }
    // This has to come before the clamp below, which reads the remembered width rather than count.
    // A count outside 1 to 14, such as 0, therefore restores the last grid.
    if (inGridRange(count)) {
        m_lastDaysCount = count;
    }
    effects.changed = true;
    if (count == kCalendarDays) {
        m_displayMode = TimelineDisplayMode::calendar;
        m_daysCount = kCalendarDays;
        // The calendar starts from the first of the current month, and a target day is not used.
        m_startDay = QDate(today.year(), today.month(), 1);
        m_showFloatingNav = true;
        effects.jumpToTop = true;
    } else {
        m_displayMode = TimelineDisplayMode::days;
        m_daysCount = clampDays(m_lastDaysCount);
        if (options.targetDay) {
            m_startDay = *options.targetDay;
        }
        // One threshold is used here, without the hysteresis: at offset 100 the pill shows even if
        // it was hidden before.
        m_showFloatingNav = scrollOffset > kPillHideAtOrBelow;
    }
    if (options.notifyParent) {
        effects.notifyDaysCount = m_daysCount;
    }
    // The calendar's 30 lies outside the grid range, so it jumps to the top but never asks to
    // scroll to now.
    if (inGridRange(count)) {
        effects.jumpToTop = true;
        effects.scrollToNow = options.scrollToNow;
    }
    return effects;
}

// Always leaves the list view. The old modes are read first because the scroll to now and the pill
// both depend on where the user came from.
TimelineNavigation::Effects TimelineNavigation::pickDisplayMode(TimelineDisplayMode mode, const QDate& today,
                                                                double scrollOffset)
{
    const bool wasList = m_viewMode == TimelineViewMode::list;
    const bool wasCalendar = m_displayMode == TimelineDisplayMode::calendar;
    m_viewMode = TimelineViewMode::timeline;
    m_displayMode = mode;
    switch (mode) {
    case TimelineDisplayMode::timeline:
        m_daysCount = 1;
        break;
    case TimelineDisplayMode::days:
        m_daysCount = clampDays(m_lastDaysCount);
        break;
    case TimelineDisplayMode::calendar:
        m_daysCount = kCalendarDays;
        break;
    }
    if (mode != TimelineDisplayMode::calendar) {
        m_startDay = today;
    }
    // Parent notification is turned off here and set below, since the card view returns early with
    // empty effects and the parent must hear of that change too.
    Effects effects = changeDaysCount(m_daysCount, {std::nullopt, !wasList, false}, today, scrollOffset);
    // The calendar shows the pill at any offset. The card view, which the
    // count change leaves alone, shows it only scrolled away from its day
    // bar, as the days and list views do once the calendar is left.
    if (wasCalendar && m_displayMode == TimelineDisplayMode::timeline) {
        m_showFloatingNav = scrollOffset > kPillHideAtOrBelow;
    }
    effects.changed = true;
    effects.notifyDaysCount = m_daysCount;
    return effects;
}

TimelineNavigation::Effects TimelineNavigation::toggleList(const QDate& today)
{
    Effects effects;
    effects.changed = true;
    effects.jumpToTop = true;
    // The calendar has no single day to list, so it is left for a one-day grid under today's list.
    // Toggling again shows that grid, not the calendar. The remembered grid width is untouched.
    if (m_displayMode == TimelineDisplayMode::calendar && m_viewMode == TimelineViewMode::timeline) {
        m_viewMode = TimelineViewMode::list;
        m_displayMode = TimelineDisplayMode::days;
        m_daysCount = 1;
        m_startDay = today;
        return effects;
    }
    m_viewMode = m_viewMode == TimelineViewMode::list ? TimelineViewMode::timeline : TimelineViewMode::list;
    return effects;
}

int TimelineNavigation::stepDays() const
{
    return m_viewMode == TimelineViewMode::list ? 1 : m_daysCount;
}

QString TimelineNavigation::rangeLabel(const QDate& today) const
{
    // The label is Russian whatever the program's language.
    const DateFormatter ru(DateFormatter::Language::Russian);
    const int n = m_viewMode == TimelineViewMode::list ? 1 : m_daysCount;
    if (n <= 1) {
        return m_startDay == today ? QStringLiteral("Сегодня") : ru.format(m_startDay, u"d MMMM yyyy");
    }
    // The range includes its first day, hence n - 1: seven days from the 10th end on the 16th.
    const QDate last = m_startDay.addDays(n - 1);
    // Comparing month numbers is enough because a range has at most 30 days and cannot reach the
    // same month of another year.
    if (m_startDay.month() == last.month()) {
        return QStringLiteral("%1–%2 %3").arg(m_startDay.day()).arg(last.day()).arg(ru.format(m_startDay, u"MMMM yyyy"));
    }
    // Only the last day carries the year, so a week from 28 December ends with 3 January and the
    // new year.
    return ru.format(m_startDay, u"d MMM") + QStringLiteral(" – ") + ru.format(last, u"d MMM yyyy");
}

QString TimelineNavigation::briefRangeLabel(const QDate& today) const
{
    const DateFormatter ru(DateFormatter::Language::Russian);
    const int n = m_viewMode == TimelineViewMode::list ? 1 : m_daysCount;
    if (n <= 1) {
        return m_startDay == today ? QStringLiteral("Сегодня") : ru.format(m_startDay, u"d MMM");
    }
    const QDate last = m_startDay.addDays(n - 1);
    if (m_startDay.month() == last.month()) {
        return QStringLiteral("%1–%2 %3").arg(m_startDay.day()).arg(last.day()).arg(ru.format(m_startDay, u"MMM"));
    }
    return ru.format(m_startDay, u"d MMM") + QStringLiteral(" – ") + ru.format(last, u"d MMM");
}

} // namespace orvane
