#pragma once

#include "core/navigation/route_args.h"
#include "core/utils/clock.h"
#include "features/activities/presentation/editing/activities_command.h"
#include "features/activities/presentation/editing/id_source.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/activities/presentation/timeline_editing/timeline_edit_session.h"
#include "features/activities/presentation/timeline_editing/timeline_move_planner.h"
#include "features/activities/presentation/timeline_editing/timeline_resize_planner.h"
#include "features/activities/presentation/timeline_editing/timeline_time_change_planner.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orvane {

// The editing of the vertical timeline's hour grid: taps on blocks and on
// free space open the detail overlay, a long press moves a block and its
// bottom handle resizes it. The blocks and the grid only forward the pointer
// here; the planners decide, and the events go to the activities holder.
class TimelineEditor : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(orvane::TimelineController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QObject* activitiesBloc READ activitiesBloc WRITE setActivitiesBloc NOTIFY activitiesBlocChanged)
    // The block being moved, by id and day column (a series shows one block
    // a day under the same id), its top and sideways offset in the grid.
    Q_PROPERTY(bool moving READ isMoving NOTIFY editChanged)
    Q_PROPERTY(QString movingId READ movingId NOTIFY editChanged)
    Q_PROPERTY(int movingDayIndex READ movingDayIndex NOTIFY editChanged)
    Q_PROPERTY(double moveTop READ moveTop NOTIFY editChanged)
    Q_PROPERTY(double moveOffsetX READ moveOffsetX NOTIFY editChanged)
    Q_PROPERTY(QString moveLabel READ moveLabel NOTIFY editChanged)
    // The block being resized and its height (after the inset).
    Q_PROPERTY(bool resizing READ isResizing NOTIFY editChanged)
    Q_PROPERTY(QString resizingId READ resizingId NOTIFY editChanged)
    Q_PROPERTY(int resizingDayIndex READ resizingDayIndex NOTIFY editChanged)
    Q_PROPERTY(double resizeHeight READ resizeHeight NOTIFY editChanged)
    Q_PROPERTY(QString resizeLabel READ resizeLabel NOTIFY editChanged)

public:
    using AskChoice = TimelineEditSession::AskChoice;
    using OpenDetail = TimelineEditSession::OpenDetail;

    explicit TimelineEditor(QObject* parent = nullptr);
    ~TimelineEditor() override;

    void classBegin() override { }
    void componentComplete() override;

    // Tests and previews; otherwise the app context installed on the engine
    // and the holder set as activitiesBloc are used.
    void setClock(const Clock* clock);
    void setIdSource(IdSource ids);
    void setHolder(std::optional<ActivitiesHolderPort> holder);
    void setQuestion(AskChoice ask);
    void setDetailOpener(OpenDetail open);

    TimelineController* controller() const { return m_controller; }
    void setController(TimelineController* controller);
    QObject* activitiesBloc() const { return m_session.activitiesBloc(); }
    void setActivitiesBloc(QObject* bloc);

    bool isMoving() const { return m_move.isActive(); }
    QString movingId() const;
    int movingDayIndex() const;
    double moveTop() const { return m_move.top(); }
    double moveOffsetX() const;
    QString moveLabel() const;
    bool isResizing() const { return m_resize.isActive(); }
    QString resizingId() const;
    int resizingDayIndex() const;
    double resizeHeight() const;
    QString resizeLabel() const;

    // A tap on a block: the stored activity and the block's day. Nothing
    // while a block is moved or resized.
    Q_INVOKABLE void tapBlock(const QString& id, int dayIndex);
    // A tap at x in the grid box (the gutter included): a new task on that
    // column's day; nothing in the gutter.
    Q_INVOKABLE void tapGrid(double x);
    // Pointer positions in one fixed frame (the scene's).
    Q_INVOKABLE void startMove(const QString& id, int dayIndex, double x, double y);
    Q_INVOKABLE void moveTo(double x, double y);
    Q_INVOKABLE void endMove();
    Q_INVOKABLE void cancelMove();
    Q_INVOKABLE void startResize(const QString& id, int dayIndex, double y);
    Q_INVOKABLE void resizeTo(double y);
    Q_INVOKABLE void endResize();
    Q_INVOKABLE void cancelResize();

signals:
    void controllerChanged();
    void activitiesBlocChanged();
    void editChanged();
    // An overlay opened from the grid has closed.
    void overlayClosed();

private:
    std::optional<TimelineGestureBlock> gestureBlock(const QString& id, int dayIndex) const;
    std::optional<Activity> storedActivity(const QString& id) const;
    void apply(const TimelineTimeChange& change);
    void openDetail(ActivityDetailArgs args);

    QPointer<TimelineController> m_controller;
    TimelineEditSession m_session;
    TimelineMovePlanner m_move;
    TimelineResizePlanner m_resize;
};

} // namespace orvane
