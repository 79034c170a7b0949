/*
 * Works out what the desktop activities layout shows after each action. reduced() copies the
 * state, applies one action to the copy and returns it, so a caller has to keep the result; the
 * other methods derive the content kind, its key and the label texts from that state. daysCount is
 * the count in effect, while lastDaysCount holds the count that the slider shows and that the days
 * mode brings back after the timeline or the calendar has replaced daysCount.
 */
#include "features/activities/presentation/section/activities_desktop_layout.h"

#include <algorithm>

namespace orvane {

namespace {

using Layout = ActivitiesDesktopLayout;

// Inherits the call operators of several lambdas so that std::visit picks one by the action's
// type; an action type without a matching lambda fails to compile.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

bool isOrdinaryCount(int n)
{
    return n >= Layout::kMinDays && n <= Layout::kMaxDays;
}

bool isRussian(const DateFormatter& formatter)
{
    return formatter.language() == DateFormatter::Language::Russian;
}

} // namespace

QString modeName(navigation::DesktopDisplayMode mode)
{
    switch (mode) {
    case navigation::DesktopDisplayMode::timeline:
        return QStringLiteral("timeline");
    case navigation::DesktopDisplayMode::list:
        return QStringLiteral("list");
    case navigation::DesktopDisplayMode::days:
        return QStringLiteral("days");
    case navigation::DesktopDisplayMode::calendar:
        return QStringLiteral("calendar");
    }
    return {};
}

Layout Layout::reduced(const Action& action, const QDateTime& now) const
{
    Layout next = *this;
    const auto step = [&](int sign) {
        // The month calendar does not step; the list panel shows one day
        // whatever count the calendar left behind.
        if (next.showTimeline && next.daysCount == kCalendarDays) {
            return;
        }
        // With 7 days from 10 March, Next starts at 17 March; in the list panel it starts at 11
        // March.
        next.startDay = next.startDay.addDays(sign * (next.showTimeline ? next.daysCount : 1));
    };
    std::visit(Overloaded{
                   [&](const ModeChosen& a) {
                       next.displayMode = a.mode;
                       if (a.mode == Mode::list) {
                           next.showTimeline = false;
                           return;
                       }
                       next.showTimeline = true;
                       // SliderMoved stores its count unchecked, so the days mode clamps it here:
                       // a remembered 20 gives 14 days.
                       next.daysCount = a.mode == Mode::calendar ? kCalendarDays
                           : a.mode == Mode::timeline            ? 1
                                                                 : std::clamp(next.lastDaysCount, kMinDays, kMaxDays);
                   },
                   [&](const DaysCountSet& a) {
                       next.daysCount = a.count;
                       if (isOrdinaryCount(a.count)) {
                           next.lastDaysCount = a.count;
                           next.displayMode = Mode::days;
                       } else if (a.count == kCalendarDays) {
                           next.displayMode = Mode::calendar;
                           next.showTimeline = true;
                       }
                   },
                   [&](const SliderMoved& a) { next.lastDaysCount = a.count; },
                   [&](const Previous&) { step(-1); },
                   [&](const Next&) { step(1); },
                   [&](const Today&) { next.startDay = now; },
                   [&](const TimelineDaysCountChanged& a) {
                       next.daysCount = a.count;
                       // A count of 1 takes effect but is not remembered, so after 7 days and then
                       // a single day, choosing the days mode brings back 7. The display mode
                       // stays as it was.
                       if (a.count >= 2 && a.count <= kMaxDays) {
                           next.lastDaysCount = a.count;
                       }
                   },
                   [&](const TimelineViewModeChanged&) {
                       if (next.daysCount != kCalendarDays) {
                           next.showTimeline = !next.showTimeline;
                       }
                   },
                   [&](const TimelineStartDayChanged& a) { next.startDay = a.day; },
               },
               action);
    return next;
}

Layout::Content Layout::content() const
{
    if (!showTimeline) {
        return Content::listPanel;
    }
    // The days and calendar modes share the vertical timeline and differ there by daysCount.
    return displayMode == Mode::timeline ? Content::horizontalTimeline : Content::verticalTimeline;
}

QString Layout::contentKey() const
{
    // While the list panel shows, its name replaces the mode's, since displayMode may still name a
    // timeline mode; seven days in days mode give "desktop_jump_days_7".
    return QStringLiteral("desktop_jump_") + (showTimeline ? modeName(displayMode) : QStringLiteral("list"))
        + QLatin1Char('_') + QString::number(daysCount);
}

QString Layout::dateLabel(const QDate& today, const DateFormatter& formatter) const
{
    const bool russian = isRussian(formatter);
    // A day opened from the month keeps the calendar mode but shows one day:
    // the label names that day.
    if (displayMode == Mode::calendar && daysCount == kCalendarDays) {
        return russian ? QStringLiteral("Календарь") : QStringLiteral("Calendar");
    }
    const QDate d = startDay.date();
    if (displayMode != Mode::timeline && daysCount != 1) {
        // The range includes its first day, so 7 days from 10 March end on 16 March; the month is
        // written twice only when the two ends differ in it.
        const QDate e = d.addDays(daysCount - 1);
        if (e.month() == d.month()) {
            return QString::number(d.day()) + QStringLiteral("–") + QString::number(e.day()) + QLatin1Char(' ')
                + formatter.format(d, u"MMMM yyyy");
        }
        return formatter.format(d, u"d MMM") + QStringLiteral(" – ") + formatter.format(e, u"d MMM yyyy");
    }
    if (d == today) {
        return russian ? QStringLiteral("Сегодня") : QStringLiteral("Today");
    }
    return formatter.format(d, u"d MMMM yyyy");
}

int Layout::sliderDays() const
{
    return std::clamp(lastDaysCount, kMinDays, kMaxDays);
}

QString Layout::daysText(const DateFormatter& formatter) const
{
    return QString::number(sliderDays()) + (isRussian(formatter) ? QStringLiteral(" дн.") : QStringLiteral(" d."));
}

} // namespace orvane
