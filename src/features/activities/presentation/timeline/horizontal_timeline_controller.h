#pragma once

#include "core/theme/app_colors.h"
#include "features/activities/domain/entities/activity.h"
#include "features/activities/domain/entities/activity_exception.h"

#include <QDate>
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

// The horizontal desktop strip's state and everything it draws: the loaded
// window of days around the start day, the rows, the blocks of the days near
// the view, the now marker, the opening scroll and the loading of more days
// at either end. HorizontalTimelineWidget.qml paints these and forwards its
// scroll offset and view size here.
class HorizontalTimelineController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Inputs.
    Q_PROPERTY(QObject* activitiesBloc READ activitiesBloc WRITE setActivitiesBloc NOTIFY activitiesBlocChanged)
    Q_PROPERTY(QObject* settingsBloc READ settingsBloc WRITE setSettingsBloc NOTIFY settingsChanged)
    // The day at offset 0; only its date counts. A new one keeps the offset
    // and the loaded window.
    Q_PROPERTY(QDateTime startDay READ startDay WRITE setStartDay NOTIFY startDayChanged)
    Q_PROPERTY(orvane::AppColors colors READ colors WRITE setColors NOTIFY contentChanged)
    // The visible part of the content: only the days near it are built.
    Q_PROPERTY(double viewX READ viewX WRITE setViewX NOTIFY viewChanged)
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewChanged)
    // The strip is on screen and laid out: the opening scroll waits for it.
    Q_PROPERTY(bool viewReady READ viewReady WRITE setViewReady NOTIFY viewReadyChanged)
    // State.
    Q_PROPERTY(QDateTime now READ now NOTIFY contentChanged)
    Q_PROPERTY(int daysBefore READ daysBefore NOTIFY contentChanged)
    Q_PROPERTY(int daysAfter READ daysAfter NOTIFY contentChanged)
    Q_PROPERTY(bool loadingMore READ isLoadingMore NOTIFY loadingChanged)
    Q_PROPERTY(bool initialScrollDone READ initialScrollDone NOTIFY loadingChanged)
    // Results.
    Q_PROPERTY(int rows READ rows NOTIFY contentChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY contentChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentChanged)
    Q_PROPERTY(double rowsTop READ rowsTop CONSTANT)
    Q_PROPERTY(double rowsHeight READ rowsHeight NOTIFY contentChanged)
    Q_PROPERTY(double dayWidth READ dayWidth CONSTANT)
    Q_PROPERTY(double hourWidth READ hourWidth CONSTANT)
    // The built days: {offset, x, date, label, isToday}.
    Q_PROPERTY(QVariantList days READ days NOTIFY contentChanged)
    // Their blocks: {id, title, glyph, x, y, width, height, color, done,
    // inProgress, borderStyle, dayOffset, day}.
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY contentChanged)
    // {visible, x, y, width, height}.
    Q_PROPERTY(QVariantMap nowMarker READ nowMarker NOTIFY contentChanged)

public:
    static constexpr int kTickMs = 60 * 1000;
    // How long a load of days keeps further loads off.
    static constexpr int kLoadSettleMs = 100;

    explicit HorizontalTimelineController(QObject* parent = nullptr);
    ~HorizontalTimelineController() override;

    void classBegin() override { }
    void componentComplete() override;

    // Tests and the benchmark: the clock and the lists, without a holder.
    void setClock(const Clock* clock);
    void setLists(const QList<Activity>& activities, const QList<ActivityException>& exceptions);
    const QList<Activity>& activities() const { return m_activities; }
    const TimelineDayIndex& dayIndex() const;
    // The benchmark: that many days loaded on each side.
    void loadDays(int before, int after);
    // While a block is dragged nothing is rebuilt, so the dragged block and
    // its pointer grab stay; what came in meanwhile is shown when it ends.
    void setFrozen(bool frozen);
    // The day at an offset from the start day.
    QDate dayAt(int offset) const;
    // The activity as its block on that day shows it, and its row.
    struct Shown {
        Activity activity;
        int row = 0;
    };
    std::optional<Shown> shownOn(const QString& id, int offset) const;

    QObject* activitiesBloc() const { return m_activitiesBloc; }
    void setActivitiesBloc(QObject* bloc);
    QObject* settingsBloc() const { return m_settingsBloc; }
    void setSettingsBloc(QObject* bloc);
    QDateTime startDay() const { return m_startDay; }
    void setStartDay(const QDateTime& day);
    AppColors colors() const { return m_colors; }
    void setColors(const AppColors& colors);
    double viewX() const { return m_viewX; }
    void setViewX(double x);
    double viewWidth() const { return m_viewWidth; }
    void setViewWidth(double width);
    bool viewReady() const { return m_viewReady; }
    void setViewReady(bool ready);

    QDateTime now() const { return m_now; }
    int daysBefore() const { return m_daysBefore; }
    int daysAfter() const { return m_daysAfter; }
    bool isLoadingMore() const { return m_loadingMore; }
    bool initialScrollDone() const { return m_initialScrollDone; }
    int rows() const { return m_rows; }
    double contentWidth() const;
    double contentHeight() const;
    static double rowsTop();
    double rowsHeight() const;
    static double dayWidth();
    static double hourWidth();
    QVariantList days() const { return m_days; }
    QVariantList blocks() const { return m_blocks; }
    QVariantMap nowMarker() const { return m_nowMarker; }

    // The view's offset after every scroll, and its largest one.
    Q_INVOKABLE void scrolled(double offset, double maxOffset);
    // The opening scroll's animation has ended.
    Q_INVOKABLE void openingScrollEnded();
    // The 60-second refresh of the current time.
    Q_INVOKABLE void tick();

signals:
    void activitiesBlocChanged();
    void settingsChanged();
    void startDayChanged();
    void viewChanged();
    void viewReadyChanged();
    void contentChanged();
    void loadingChanged();
    // To the view: animate to this offset; set this offset at once.
    void scrollRequested(double offset, int durationMs);
    void jumpRequested(double offset);

private:
    QDate startDate() const;
    QDate today() const;
    void readBloc();
    void requestOpeningScroll();
    void loadMore(bool before, double offset);
    // Counts every loaded day (the rows) and builds the days near the view.
    void rebuild();
    // Builds the days near the view again when they changed.
    void followView();
    void buildShown();

    const Clock* m_clock = nullptr;
    QPointer<QObject> m_activitiesBloc;
    QPointer<QObject> m_settingsBloc;
    QList<Activity> m_activities;
    QList<ActivityException> m_exceptions;
    mutable std::shared_ptr<const TimelineDayIndex> m_index;
    QDateTime m_startDay;
    AppColors m_colors = AppColors::light();
    QDateTime m_now;
    QTimer m_timer;
    QTimer m_settle;
    bool m_complete = false;
    bool m_frozen = false;
    bool m_stale = false;
    bool m_viewReady = false;
    bool m_openingAsked = false;
    bool m_initialScrollDone = false;
    bool m_loadingMore = false;
    int m_daysBefore = 0;
    int m_daysAfter = 0;
    int m_rows = 2;
    double m_viewX = 0;
    double m_viewWidth = 0;
    std::pair<int, int> m_built{1, 0}; // none yet
    QVariantList m_days;
    QVariantList m_blocks;
    QVariantMap m_nowMarker;
};

} // namespace orvane
