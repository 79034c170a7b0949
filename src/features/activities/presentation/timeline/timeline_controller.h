#pragma once

#include "core/theme/app_colors.h"
#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"
#include "features/activities/presentation/timeline/timeline_navigation.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane {

class Clock;
class TimelineDayIndex;

// The vertical timeline's state and everything it shows, worked out in C++:
// the modes and days, the hour grid's lines and blocks, the now line, the
// progress of a day and the floating pill. OrvaneTimelineWidget.qml paints
// these and forwards its taps, scroll offset and width here.
class TimelineController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Inputs.
    Q_PROPERTY(QObject* activitiesBloc READ activitiesBloc WRITE setActivitiesBloc NOTIFY activitiesBlocChanged)
    Q_PROPERTY(QObject* settingsBloc READ settingsBloc WRITE setSettingsBloc NOTIFY settingsChanged)
    Q_PROPERTY(QDateTime initialStartDay READ initialStartDay WRITE setInitialStartDay NOTIFY initialsChanged)
    Q_PROPERTY(int initialDaysCount READ initialDaysCount WRITE setInitialDaysCount NOTIFY initialsChanged)
    Q_PROPERTY(bool forceDaysMode READ forceDaysMode WRITE setForceDaysMode NOTIFY initialsChanged)
    // A tag id: only the activities carrying it, with their series'
    // exceptions, are shown. Empty shows every activity.
    Q_PROPERTY(QString tagFilter READ tagFilter WRITE setTagFilter NOTIFY tagFilterChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
    Q_PROPERTY(orvane::AppColors colors READ colors WRITE setColors NOTIFY layoutChanged)
    // The scroll view is on screen and laid out: scrolls wait for it.
    Q_PROPERTY(bool viewReady READ viewReady WRITE setViewReady NOTIFY viewReadyChanged)
    // The timeline is on screen. A hidden one (the narrow layout's behind
    // the desktop one) builds nothing until it is shown, and then builds
    // once from what it holds by then.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    // State.
    Q_PROPERTY(int displayMode READ displayMode NOTIFY navChanged)
    Q_PROPERTY(bool listView READ isListView NOTIFY navChanged)
    Q_PROPERTY(int daysCount READ daysCount NOTIFY navChanged)
    Q_PROPERTY(QDateTime startDay READ startDay NOTIFY navChanged)
    Q_PROPERTY(QString rangeLabel READ rangeLabel NOTIFY navChanged)
    Q_PROPERTY(QString briefRangeLabel READ briefRangeLabel NOTIFY navChanged)
    Q_PROPERTY(bool showFloatingNav READ showFloatingNav NOTIFY navChanged)
    Q_PROPERTY(bool showsGrid READ showsGrid NOTIFY navChanged)
    Q_PROPERTY(bool showsSlider READ showsSlider NOTIFY navChanged)
    // The floating pill's distance from the timeline's left edge: clear of
    // the hour labels while the hour grid shows, so it never covers them.
    Q_PROPERTY(double pillLeftMargin READ pillLeftMargin NOTIFY navChanged)
    Q_PROPERTY(QDateTime now READ now NOTIFY contentChanged)
    // Results, all rebuilt together.
    // The grid box: its padding and the gutter of hour labels.
    Q_PROPERTY(double gutter READ gutter CONSTANT)
    Q_PROPERTY(double gridPadLeft READ gridPadLeft CONSTANT)
    Q_PROPERTY(double gridPadTop READ gridPadTop CONSTANT)
    Q_PROPERTY(double gridPadRight READ gridPadRight CONSTANT)
    Q_PROPERTY(double hourHeight READ hourHeight NOTIFY layoutChanged)
    Q_PROPERTY(double dayWidth READ dayWidth NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList days READ days NOTIFY contentChanged)
    Q_PROPERTY(double devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY layoutChanged)
    // The half-pixel lines (the gutter's, the light hours', the day
    // separators') as drawn: thickness and a factor on their colour's alpha.
    Q_PROPERTY(double hairlineWidth READ hairlineWidth NOTIFY layoutChanged)
    Q_PROPERTY(double hairlineOpacity READ hairlineOpacity NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList hourLines READ hourLines NOTIFY layoutChanged)
    // x of each day separator, between the columns.
    Q_PROPERTY(QVariantList separators READ separators NOTIFY contentChanged)
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY contentChanged)
    Q_PROPERTY(QVariantMap nowLine READ nowLine NOTIFY contentChanged)
    Q_PROPERTY(QVariantMap progress READ progress NOTIFY contentChanged)

public:
    static constexpr int kTickMs = 60 * 1000;
    static constexpr double kScrollLead = 140;
    static constexpr int kScrollToNowMs = 600;
    static constexpr int kScrollToActivityMs = 500;
    static constexpr double kPillMargin = 20;
    // Between the hour gutter's line and the pill over the grid.
    static constexpr double kPillGutterGap = 8;

    explicit TimelineController(QObject* parent = nullptr);
    ~TimelineController() override;

    void classBegin() override { }
    void componentComplete() override;

    // For tests and the benchmark: the clock to read and the lists to show
    // without a state holder.
    void setClock(const Clock* clock);
    void setLists(const QList<Activity>& activities, const QList<ActivityException>& exceptions);
    // Previews and QML tests: activities from maps {id, title, dayOffset
    // (from today), start and end ("HH:mm"), type, status, priority,
    // periodicity, description, sortOrder, createdMinute (after today's
    // midnight), undated (no date)}.
    Q_INVOKABLE void setActivitiesFromMaps(const QVariantList& maps);
    // The lists shown, as given or as last loaded, after the tag filter.
    const QList<Activity>& activities() const { return m_activities; }
    const QList<ActivityException>& exceptions() const { return m_exceptions; }
    // The day index of those lists, made again only when they change.
    const TimelineDayIndex& dayIndex() const;
    // The in-progress border of an activity's block or card.
    bool inProgressShown(const Activity& activity) const;
    int inProgressStyle() const;

    QObject* activitiesBloc() const { return m_activitiesBloc; }
    void setActivitiesBloc(QObject* bloc);
    QObject* settingsBloc() const { return m_settingsBloc; }
    void setSettingsBloc(QObject* bloc);
    QDateTime initialStartDay() const { return m_initialStartDay; }
    void setInitialStartDay(const QDateTime& day);
    int initialDaysCount() const { return m_initialDaysCount; }
    void setInitialDaysCount(int count);
    bool forceDaysMode() const { return m_forceDaysMode; }
    void setForceDaysMode(bool force);
    QString tagFilter() const { return m_tagFilter; }
    void setTagFilter(const QString& tagId);
    double width() const { return m_width; }
    void setWidth(double width);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    AppColors colors() const { return m_colors; }
    void setColors(const AppColors& colors);
    bool viewReady() const { return m_viewReady; }
    void setViewReady(bool ready);
    bool isActive() const { return m_active; }
    void setActive(bool active);

    const TimelineNavigation& navigation() const { return m_nav; }
    int displayMode() const { return static_cast<int>(m_nav.displayMode()); }
    bool isListView() const { return m_nav.viewMode() == TimelineViewMode::list; }
    int daysCount() const { return m_nav.daysCount(); }
    QDateTime startDay() const;
    QString rangeLabel() const { return m_nav.rangeLabel(today()); }
    QString briefRangeLabel() const { return m_nav.briefRangeLabel(today()); }
    bool showFloatingNav() const { return m_nav.showFloatingNav(); }
    bool showsGrid() const;
    bool showsSlider() const;
    double pillLeftMargin() const;
    QDateTime now() const { return m_now; }

    static double gutter() { return TimelineDayLayout::kGutter; }
    static double gridPadLeft() { return TimelineDayLayout::kGridPadLeft; }
    static double gridPadTop() { return TimelineDayLayout::kGridPadTop; }
    static double gridPadRight() { return TimelineDayLayout::kGridPadRight; }
    double hourHeight() const;
    double dayWidth() const;
    QVariantList days() const { return m_days; }
    double devicePixelRatio() const { return m_devicePixelRatio; }
    void setDevicePixelRatio(double ratio);
    double hairlineWidth() const;
    double hairlineOpacity() const;
    QVariantList hourLines() const;
    QVariantList separators() const;
    QVariantList blocks() const { return m_blocks; }
    QVariantMap nowLine() const { return m_nowLine; }
    QVariantMap progress() const { return m_progress; }

    // The view's actions.
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    Q_INVOKABLE void titleTap();
    Q_INVOKABLE void pickDisplayMode(int mode);
    Q_INVOKABLE void listTap();
    Q_INVOKABLE void sliderMoved(double value);
    // A day tapped in the month calendar: that day alone.
    Q_INVOKABLE void openDay(const QDateTime& day);
    Q_INVOKABLE void scrolled(double offset);
    // Scrolls asked for before the view is ready wait for it; the latest
    // one wins. The first is to now, when the timeline is made.
    Q_INVOKABLE void scrollToNow();
    // An Activity, or the id of one of the shown list.
    Q_INVOKABLE void scrollToActivityValue(const QVariant& activity);
    Q_INVOKABLE void scrollToActivityId(const QString& id);
    void scrollToActivity(const Activity& activity);
    // The scroll target, kept in 0 .. the extent (an empty extent gives 0).
    Q_INVOKABLE double clampOffset(double target, double maxExtent) const;
    // The 60-second refresh of the current time.
    Q_INVOKABLE void tick();

signals:
    void activitiesBlocChanged();
    void settingsChanged();
    void initialsChanged();
    void tagFilterChanged();
    void layoutChanged();
    void viewReadyChanged();
    void activeChanged();
    void navChanged();
    void contentChanged();
    // To the parent: only what the user did inside the timeline.
    void daysCountChosen(int count);
    void viewModeChosen(bool list);
    void startDayChosen(const QDateTime& day);
    // To the view: animate to this offset (clamped by the view's extent).
    void scrollRequested(double offset, int durationMs);
    void jumpToTopRequested();

private:
    struct ScrollTarget {
        enum class Kind { now, top, minute };
        Kind kind = Kind::now;
        int minute = 0;
        int durationMs = kScrollToNowMs;
    };
    void requestScroll(const ScrollTarget& target);

    QDate today() const;
    void apply(const TimelineNavigation::Effects& effects);
    void rebuild();
    void readBloc();
    // Takes the holder's loaded lists; false when it holds the ones shown.
    bool readLists();
    // The shown lists from the held ones, through the tag filter.
    void filterLists();
    double offsetForMinutes(int minutes) const;

    const Clock* m_clock = nullptr;
    QPointer<QObject> m_activitiesBloc;
    QPointer<QObject> m_settingsBloc;
    // As given or loaded; the shown lists are these when nothing filters.
    QList<Activity> m_heldActivities;
    QList<ActivityException> m_heldExceptions;
    QString m_tagFilter;
    QList<Activity> m_activities;
    QList<ActivityException> m_exceptions;
    mutable std::shared_ptr<const TimelineDayIndex> m_index;
    QDateTime m_initialStartDay;
    int m_initialDaysCount = 1;
    bool m_forceDaysMode = false;
    bool m_complete = false;
    bool m_viewReady = false;
    bool m_active = true;
    // A rebuild was asked for while hidden.
    bool m_stale = false;
    std::optional<ScrollTarget> m_pendingScroll;
    double m_width = 0;
    double m_windowWidth = 0;
    double m_offset = 0;
    double m_devicePixelRatio = 1;
    AppColors m_colors = AppColors::light();
    TimelineNavigation m_nav;
    QDateTime m_now;
    QTimer m_timer;
    QVariantList m_days;
    QVariantList m_blocks;
    QVariantMap m_nowLine;
    QVariantMap m_progress;
};

} // namespace orvane
