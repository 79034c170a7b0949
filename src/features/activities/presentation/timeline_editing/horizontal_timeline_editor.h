#pragma once

#include "features/activities/presentation/timeline/horizontal_timeline_controller.h"
#include "features/activities/presentation/timeline_editing/horizontal_timeline_drag.h"
#include "features/activities/presentation/timeline_editing/timeline_edit_session.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane {

// The editing of the horizontal strip: a drag with the primary mouse button
// moves a block or stretches it at either edge, the drop changes its time
// (asking first for an occurrence of a series), the check circle marks it
// done for its day with an undo card, and a click on it, or on the icon and
// title drawn past a short one, opens its detail. The blocks only forward the
// pointer here; touch and pen presses never drag.
class HorizontalTimelineEditor : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(orvane::HorizontalTimelineController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(QObject* activitiesBloc READ activitiesBloc WRITE setActivitiesBloc NOTIFY activitiesBlocChanged)
    // The dragged block, by id and day offset (a series shows one block a
    // day under one id), with its left and width in the content.
    Q_PROPERTY(bool dragging READ isDragging NOTIFY dragChanged)
    Q_PROPERTY(QString dragId READ dragId NOTIFY dragChanged)
    Q_PROPERTY(int dragDayOffset READ dragDayOffset NOTIFY dragChanged)
    Q_PROPERTY(int dragMode READ dragMode NOTIFY dragChanged)
    Q_PROPERTY(double dragLeft READ dragLeft NOTIFY dragChanged)
    Q_PROPERTY(double dragWidth READ dragWidth NOTIFY dragChanged)
    // Undo cards of completions still on screen.
    Q_PROPERTY(int undoOffers READ undoOffers NOTIFY undoOffersChanged)

public:
    // How far a click may wander and still open the detail: a mouse's pan
    // takes over sooner than a finger's.
    static constexpr double kMouseTapSlop = 2;
    static constexpr double kTouchTapSlop = 18;

    explicit HorizontalTimelineEditor(QObject* parent = nullptr);
    ~HorizontalTimelineEditor() override;

    void classBegin() override { }
    void componentComplete() override;

    // Tests; otherwise the app context installed on the engine and the
    // holder set as activitiesBloc are used.
    TimelineEditSession& session() { return m_session; }

    HorizontalTimelineController* controller() const { return m_controller; }
    void setController(HorizontalTimelineController* controller);
    QObject* activitiesBloc() const { return m_session.activitiesBloc(); }
    void setActivitiesBloc(QObject* bloc);

    bool isDragging() const { return m_drag.isActive(); }
    QString dragId() const;
    int dragDayOffset() const;
    int dragMode() const { return static_cast<int>(m_drag.mode()); }
    double dragLeft() const { return m_drag.left(); }
    double dragWidth() const { return m_drag.width(); }
    const HorizontalTimelineDrag& drag() const { return m_drag; }
    int undoOffers() const { return m_undoOffers; }

    // The pointer's shape over a block at x within it (a Qt::CursorShape).
    Q_INVOKABLE static int cursorAt(double x, double width, bool hovered, bool dragged);
    // A press on a block at x within it; scene positions from here on.
    // Only a press of the primary mouse button can become a drag.
    Q_INVOKABLE void press(const QString& id, int dayOffset, double x, double sceneX, double sceneY, bool mouse);
    Q_INVOKABLE void pointerMoved(double sceneX, double sceneY);
    // A release ends the drag with a drop, or, when none started, is a
    // click on the block. A cancel drops the block where it is.
    Q_INVOKABLE void release();
    Q_INVOKABLE void cancel();
    // The block went away under the pointer: nothing is dropped.
    Q_INVOKABLE void abandon();
    // The check circle: done on the block's day, with an undo card.
    Q_INVOKABLE void complete(const QString& id, int dayOffset);
    // The stored activity's detail, for the block's day.
    Q_INVOKABLE void openDetail(const QString& id, int dayOffset);

signals:
    void controllerChanged();
    void activitiesBlocChanged();
    void dragChanged();
    void undoOffersChanged();
    // Told after a change sent from here (but a this-only one) and after
    // the detail has closed.
    void changed();

private:
    struct Press {
        QString id;
        int dayOffset = 0;
        double x = 0;
        double sceneX = 0;
        double sceneY = 0;
        bool mouse = false;
        double wandered = 0;
    };
    void startDrag();
    void drop();
    void endDrag();
    QCoro::Task<> offerUndo(QString title, ActivitiesCommands undo);

    QPointer<HorizontalTimelineController> m_controller;
    TimelineEditSession m_session;
    std::optional<Press> m_press;
    HorizontalTimelineDrag m_drag;
    int m_undoOffers = 0;
};

} // namespace orvane
