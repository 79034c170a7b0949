#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

enum class TimelineDisplayMode { timeline = 0, days = 1, calendar = 2 };
enum class TimelineViewMode { timeline = 0, list = 1 };

// The vertical timeline's modes, start day and days count, and the rules
// that move them. Days are calendar days throughout: a start day is a date,
// and a step adds whole calendar days.
class TimelineNavigation {
public:
    static constexpr int kMinDays = 1;
    static constexpr int kMaxDays = 14;
    static constexpr int kCalendarDays = 30;
    static constexpr int kDefaultDays = 7;
    static constexpr double kPillShowAbove = 113;
    static constexpr double kPillHideAtOrBelow = 80;

    TimelineNavigation(int initialDaysCount, bool forceDaysMode, std::optional<QDate> initialStartDay,
                       const QDate& today);

    TimelineDisplayMode displayMode() const { return m_displayMode; }
    TimelineViewMode viewMode() const { return m_viewMode; }
    int daysCount() const { return m_daysCount; }
    int lastDaysCount() const { return m_lastDaysCount; }
    QDate startDay() const { return m_startDay; }
    bool showFloatingNav() const { return m_showFloatingNav; }
    bool forceDaysMode() const { return m_forceDaysMode; }

    // The days the view shows: the start day alone in the list view and in
    // the card view, the grid's columns in the days mode, none in the month
    // calendar.
    QList<QDate> visibleDays() const;

    // The pill's hysteresis; true when the flag changed.
    bool onScroll(double offset, bool attached);
    static bool pillShown(bool shown, double offset);

    // What the view is to do after a change.
    struct Effects {
        bool changed = false;
        std::optional<int> notifyDaysCount; // tell the parent this count
        bool jumpToTop = false;
        bool scrollToNow = false;
        friend bool operator==(const Effects&, const Effects&) = default;
    };
    struct CountOptions {
        std::optional<QDate> targetDay;
        bool scrollToNow = true;
        bool notifyParent = true;
    };
    Effects changeDaysCount(int count, const CountOptions& options, const QDate& today, double scrollOffset);
    // A display-mode dot of the mode picker.
    Effects pickDisplayMode(TimelineDisplayMode mode, const QDate& today, double scrollOffset);
    // The list dot: toggles the list view (the month calendar's pill leaves
    // the calendar for today's list).
    Effects toggleList(const QDate& today);

    // Steps: by the days count in the timeline view, by one day in the list.
    int stepDays() const;
    void shiftDays(int days) { m_startDay = m_startDay.addDays(days); }
    void setStartDay(const QDate& day) { m_startDay = day; }

    QString rangeLabel(const QDate& today) const;
    // The same range for a narrow pill: short month names and no year.
    QString briefRangeLabel(const QDate& today) const;

private:
    TimelineDisplayMode m_displayMode = TimelineDisplayMode::timeline;
    TimelineViewMode m_viewMode = TimelineViewMode::timeline;
    int m_daysCount = 1;
    int m_lastDaysCount = kDefaultDays;
    QDate m_startDay;
    bool m_showFloatingNav = false;
    bool m_forceDaysMode = false;
};

} // namespace orvane
