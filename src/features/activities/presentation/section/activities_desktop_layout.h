#pragma once

#include "core/navigation/navigation_enums.h"
#include "core/utils/date_formatter.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <variant>

namespace orvane {

// What the desktop activities layout shows: the mode of its mode bar, whether
// the list panel replaces the timelines, how many days and from which day.
struct ActivitiesDesktopLayout {
    using Mode = navigation::DesktopDisplayMode;

    static constexpr int kMinDays = 1;
    static constexpr int kMaxDays = 14;
    static constexpr int kCalendarDays = 30;

    Mode displayMode = Mode::timeline;
    bool showTimeline = true;
    int daysCount = 1;
    int lastDaysCount = 7;
    QDateTime startDay{}; // only its date counts for the views

    // The nine things the mode bar and the vertical timeline report.
    struct ModeChosen { Mode mode = Mode::timeline; };
    struct DaysCountSet { int count = 0; };
    struct SliderMoved { int count = 0; };
    struct Previous { };
    struct Next { };
    struct Today { };
    struct TimelineDaysCountChanged { int count = 0; };
    struct TimelineViewModeChanged { bool list = false; };
    struct TimelineStartDayChanged { QDateTime day; };
    using Action = std::variant<ModeChosen, DaysCountSet, SliderMoved, Previous, Next, Today,
                                TimelineDaysCountChanged, TimelineViewModeChanged, TimelineStartDayChanged>;

    // The state after the action; `now` is read by Today. Day steps are
    // calendar days.
    ActivitiesDesktopLayout reduced(const Action& action, const QDateTime& now) const;

    enum class Content { listPanel, horizontalTimeline, verticalTimeline };
    Content content() const;
    // Changes whenever the view, the mode or the days count changes, so the
    // content is built afresh and enters again; the start day alone keeps it.
    QString contentKey() const;

    // The mode bar's date label for the start day, given today's date. The
    // calendar reads "Календарь" while it shows its month.
    QString dateLabel(const QDate& today, const DateFormatter& formatter) const;
    // The text beside the days slider: "7 дн.".
    QString daysText(const DateFormatter& formatter) const;
    int sliderDays() const;

    friend bool operator==(const ActivitiesDesktopLayout&, const ActivitiesDesktopLayout&) = default;
};

// The name of a mode as keys use it: "timeline", "list", "days", "calendar".
QString modeName(navigation::DesktopDisplayMode mode);

} // namespace orvane
