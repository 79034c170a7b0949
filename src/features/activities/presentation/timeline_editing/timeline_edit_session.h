#pragma once

#include "core/navigation/route_args.h"
#include "core/utils/clock.h"
#include "features/activities/presentation/editing/activities_command.h"
#include "features/activities/presentation/editing/id_source.h"
#include "features/activities/presentation/timeline_editing/timeline_time_change_planner.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QQmlEngine;

namespace orvane {

class PageContext;
class OverlayHost;

// What the editors of both timelines share: where the events go, the clock
// and ids they are made with, the recurring-edit question and the detail
// overlay. Tests hand in fakes; otherwise the app context installed on the
// engine and the activities holder given are used.
class TimelineEditSession {
public:
    using AskChoice = std::function<QCoro::Task<std::optional<RecurringTimeEditChoice>>()>;
    using OpenDetail = std::function<QCoro::Task<>(ActivityDetailArgs)>;
    // Told after a time change was sent, with the choice it was sent with.
    using Sent = std::function<void(std::optional<RecurringTimeEditChoice>)>;

    TimelineEditSession();

    // Fills in from the engine's app context what was not set.
    void install(QQmlEngine* engine);

    void setClock(const Clock* clock) { m_clock = clock; }
    void setIdSource(IdSource ids) { m_ids = std::move(ids); }
    void setHolder(std::optional<ActivitiesHolderPort> holder) { m_holder = std::move(holder); }
    void setQuestion(AskChoice ask) { m_ask = std::move(ask); }
    void setDetailOpener(OpenDetail open) { m_openDetail = std::move(open); }
    void setActivitiesBloc(QObject* bloc) { m_activitiesBloc = bloc; }
    QObject* activitiesBloc() const { return m_activitiesBloc; }
    void setOverlayHost(OverlayHost* host);
    // Where the undo card of a completion goes: the one set, else the
    // window's of the app context; none outside a window.
    OverlayHost* overlayHost() const;

    const Clock& clock() const;
    ActivitiesHolderPort holder() const;
    // The stored activity with that id: the holder's, else the one shown.
    std::optional<Activity> stored(const QString& id, const QList<Activity>& shown) const;

    // Sends the change; an occurrence of a series (as stored) asks first.
    // Nothing is sent, nor told, when the question is dismissed or `owner`
    // is gone by the answer.
    void apply(QObject* owner, const TimelineTimeChange& change, const Activity& stored, Sent sent = {});
    // `closed` is told once the overlay has closed, while `owner` lives.
    void openDetail(QObject* owner, ActivityDetailArgs args, std::function<void()> closed);

private:
    void send(const TimelineTimeChange& change, std::optional<RecurringTimeEditChoice> choice) const;
    static QCoro::Task<> askAndApply(QPointer<QObject> owner, TimelineEditSession* session,
                                     TimelineTimeChange change, Sent sent);
    static QCoro::Task<> openAndReport(QPointer<QObject> owner, OpenDetail open, ActivityDetailArgs args,
                                       std::function<void()> closed);

    QPointer<QObject> m_activitiesBloc;
    QPointer<OverlayHost> m_overlayHost;
    QPointer<PageContext> m_context;
    const Clock* m_clock = nullptr;
    IdSource m_ids;
    std::optional<ActivitiesHolderPort> m_holder;
    AskChoice m_ask;
    OpenDetail m_openDetail;
};

} // namespace orvane
