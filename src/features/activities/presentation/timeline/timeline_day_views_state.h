#pragma once

#include "core/navigation/route_args.h"
#include "core/widgets/page_context.h"
#include "features/activities/presentation/editing/activities_command.h"
#include "features/activities/presentation/timeline/timeline_card_layout.h"
#include "features/activities/presentation/timeline/timeline_list_rows_model.h"
#include "features/activities/presentation/timeline/timeline_list_sections.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orvane {

class Clock;
class OverlayHost;
class TimelineController;

// The timeline's list view and single-day card view of its start day: the
// list's sections, the cards with their gaps and the now marker, and what a
// card's tap and check circle do. Everything starts from the stored record
// with the card's id, never from the copy a card shows.
class TimelineDayViewsState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(orvane::TimelineController* controller READ controller WRITE setController NOTIFY controllerChanged)
    // Where the confetti and the undo card go when the program has no
    // overlay host of its own (previews, tests): the host of this item's
    // window.
    Q_PROPERTY(QQuickItem* viewItem MEMBER m_viewItem NOTIFY controllerChanged)
    // [{kind, title, rows: [{id, activity, done, inProgress, borderStyle}]}]
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(bool listEmpty READ listEmpty NOTIFY changed)
    // The list's tiles for a list view, filled only while the list is shown.
    Q_PROPERTY(orvane::TimelineListRowsModel* listRows READ listRows CONSTANT)
    Q_PROPERTY(bool listShown READ isListShown WRITE setListShown NOTIFY listShownChanged)
    // [{id, activity, height, startLabel, gapHeight, gapText, last,
    //   inProgress, borderStyle}]
    Q_PROPERTY(QVariantList cardRows READ cardRows NOTIFY changed)
    Q_PROPERTY(double cardsHeight READ cardsHeight NOTIFY changed)
    // {visible, y, showLabel, label}
    Q_PROPERTY(QVariantMap nowMarker READ nowMarker NOTIFY changed)
    // True while an undated tile is dragged: the timeline stops scrolling.
    Q_PROPERTY(bool dragging MEMBER m_dragging NOTIFY draggingChanged)
    // Undo cards offered and not yet ended.
    Q_PROPERTY(int undoOffers READ undoOffers NOTIFY undoOffersChanged)

public:
    // Where events go and what the holder holds now (the whole loaded list,
    // also when the timeline shows a part of it); reorder stores a new
    // order of the whole list.
    struct Sources {
        ActivitiesHolderPort activities;
        std::function<void(const QList<Activity>&)> reorder;
        // Opens the detail; completes when it has closed. The program's
        // detail overlay when none is given.
        std::function<QCoro::Task<>(ActivityDetailArgs)> openDetail;
    };

    explicit TimelineDayViewsState(QObject* parent = nullptr);
    ~TimelineDayViewsState() override;

    void classBegin() override { }
    void componentComplete() override;

    TimelineController* controller() const { return m_controller; }
    void setController(TimelineController* controller);
    // Tests: events to these instead of the controller's holder.
    void setSources(Sources sources);
    void setClock(const Clock* clock) { m_clock = clock; }
    void setContext(PageContext* context) { m_context = context; }

    // The list and the cards are worked out when first read after a
    // change: the timeline shows one of them at most, often neither (its
    // grid, its month, or hidden behind the desktop layout).
    QVariantList sections() const;
    bool listEmpty() const { return listSections().isEmpty(); }
    QVariantList cardRows() const { return cardsBuilt().rows; }
    double cardsHeight() const { return cardsBuilt().height; }
    QVariantMap nowMarker() const { return cardsBuilt().nowMarker; }
    int undoOffers() const { return m_undoOffers; }
    const QList<TimelineListSections::Section>& listSections() const;
    TimelineListRowsModel* listRows() { return &m_listRows; }
    bool isListShown() const { return m_listShown; }
    void setListShown(bool shown);
    const QList<TimelineCardLayout::Row>& cards() const { return cardsBuilt().cards; }

    // The check circle of a list tile or a card: done on the start day, with
    // confetti and the offer to undo.
    Q_INVOKABLE void complete(const QString& activityId);
    // The detail of the stored activity, opened on the start day.
    Q_INVOKABLE void open(const QString& activityId);
    // An undated tile dragged from one place to another; `to` counts places
    // before the tile is taken out.
    Q_INVOKABLE void moveUndated(int from, int to);
    // The height a card's content needs at its current width; a row too
    // short for it grows, and the cards and the now marker move with it.
    Q_INVOKABLE void setCardContentHeight(const QString& activityId, double height);
    Q_INVOKABLE void rebuild();

signals:
    void controllerChanged();
    void changed();
    void draggingChanged();
    void undoOffersChanged();
    void listShownChanged();
    // The detail opened from a card has closed.
    void detailClosed();

private:
    struct Cards {
        QList<TimelineCardLayout::Row> cards;
        QVariantList rows;
        double height = 0;
        QVariantMap nowMarker;
    };
    const Cards& cardsBuilt() const;
    Sources sources() const;
    QList<Activity> stored() const;
    QDate startDate() const;
    const Clock& clock() const;
    OverlayHost* overlayHost() const;
    QString shownTitle(const QString& id) const;
    void fillListRows();
    QCoro::Task<> showUndo(QString title, ActivitiesCommands undo);
    QCoro::Task<> openDetail(ActivityDetailArgs args);

    QPointer<TimelineController> m_controller;
    QPointer<PageContext> m_context;
    QPointer<QQuickItem> m_viewItem;
    const Clock* m_clock = nullptr;
    std::optional<Sources> m_sources;
    QMetaObject::Connection m_follow;
    QMetaObject::Connection m_followShown;
    // A rebuild was asked for while the timeline was hidden.
    bool m_stale = false;
    mutable std::optional<QList<TimelineListSections::Section>> m_listSections;
    // Made from the list's sections when first read: a row for every
    // listed activity costs.
    mutable std::optional<QVariantList> m_sections;
    mutable std::optional<Cards> m_cards;
    QHash<QString, double> m_cardContentHeights;
    bool m_regrowPending = false;
    TimelineListRowsModel m_listRows{this};
    bool m_listShown = false;
    bool m_dragging = false;
    int m_undoOffers = 0;
};

} // namespace orvane
