/*
 * Turns the controller's activities for one day into list sections, card rows and a now marker for
 * QML, and turns row actions into commands. The derived data is cached: rebuild() drops it when
 * the controller's content changes and emits changed(), and the next read builds it anew from the
 * controller. Actions run the other way, from the stored activities through sources() to whoever
 * holds them. Snackbars and detail overlays are awaited in coroutines that may outlast this
 * object, so these check a guarded pointer before touching it again.
 */
#include "features/activities/presentation/timeline/timeline_day_views_state.h"

#include "core/utils/clock.h"
#include "core/utils/snackbar_utils.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/presentation/detail/activity_detail_overlay.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"

#include <QQmlEngine>

#include <algorithm>

namespace orvane {

namespace {

const QUrl kConfetti(QStringLiteral("qrc:/Orvane/TimelineConfetti.qml"));

QVariant valueOf(const Activity& a)
{
    return QVariant::fromValue(a);
}

// A timeline without a holder (previews, QML tests) keeps its changes in
// its own lists, stored the way the repository stores them.
TimelineDayViewsState::Sources localSources(TimelineController* controller)
{
    // The closures below may be kept longer than the controller lives, so each holds a guarded
    // pointer and checks it on every call.
    QPointer<TimelineController> target = controller;
    TimelineDayViewsState::Sources sources;
    sources.activities.snapshot = [target] {
        return target ? ActivitiesSnapshot{target->activities(), target->exceptions()} : ActivitiesSnapshot{};
    };
    // Only updates are carried out here; any other command is dropped without effect.
    sources.activities.send = [target](const ActivitiesCommand& command) {
        const auto* update = std::get_if<UpdateActivityEvent>(&command);
        if (!target || update == nullptr) {
            return;
        }
        // The lists are replaced as a whole, so a changed copy is handed back. An id that is not
        // in the list leaves its contents as they were.
        QList<Activity> list = target->activities();
        for (auto& a : list) {
            if (a.id == update->activity.id) {
                a = update->activity;
            }
        }
        target->setLists(list, target->exceptions());
    };
    sources.reorder = [target](const QList<Activity>& order) {
        if (!target) {
            return;
        }
        // The order holds dated activities too, but only those with neither date nor time are
        // numbered, from 0 and without gaps. For undated A, dated B, undated C, A gets 0 and C
        // gets 1, while B keeps its sortOrder.
        QList<Activity> list = order;
        int next = 0;
        for (auto& a : list) {
            if (!a.dueDate && !a.dueTime) {
                a.sortOrder = next++;
            }
        }
        target->setLists(list, target->exceptions());
    };
    return sources;
}

} // namespace

TimelineDayViewsState::TimelineDayViewsState(QObject* parent) : QObject(parent)
{
    // A member: the engine must never collect it.
    QQmlEngine::setObjectOwnership(&m_listRows, QQmlEngine::CppOwnership);
}

TimelineDayViewsState::~TimelineDayViewsState() = default;

// A context that is already set wins over the one installed on the engine.
void TimelineDayViewsState::componentComplete()
{
    if (!m_context) {
        m_context = PageContext::installedOn(qmlEngine(this));
    }
    rebuild();
}

// Also accepts null, which empties the views through the final rebuild. The old controller's
// connections are cut first, or its changes would still rebuild this object.
void TimelineDayViewsState::setController(TimelineController* controller)
{
    if (controller == m_controller) {
        return;
    }
    disconnect(m_follow);
    disconnect(m_followShown);
    m_controller = controller;
    if (controller) {
        m_follow = connect(controller, &TimelineController::contentChanged, this, &TimelineDayViewsState::rebuild);
        // Becoming active costs a rebuild only if one was skipped while the timeline was hidden.
        m_followShown = connect(controller, &TimelineController::activeChanged, this, [this] {
            if (m_stale) {
                rebuild();
            }
        });
    }
    emit controllerChanged();
    rebuild();
}

// Takes effect the next time sources() is asked. Nothing is rebuilt, as the sections and cards are
// read from the controller.
void TimelineDayViewsState::setSources(Sources sources)
{
    m_sources = std::move(sources);
}

// Explicitly set sources come first, then the controller's bloc, then the controller's own lists.
// The last two are made afresh on each call, so they follow a change of controller.
TimelineDayViewsState::Sources TimelineDayViewsState::sources() const
{
    if (m_sources) {
        return *m_sources;
    }
    auto* bloc = m_controller ? qobject_cast<ActivitiesBloc*>(m_controller->activitiesBloc()) : nullptr;
    if (!bloc) {
        return localSources(m_controller);
    }
    QPointer<ActivitiesBloc> holder = bloc;
    Sources own;
    own.activities = ActivitiesHolderPort::of(*bloc);
    own.reorder = [holder](const QList<Activity>& order) {
        if (holder) {
            holder->add(ReorderActivitiesEvent{order});
        }
    };
    return own;
}

// The activities that actions work on, as the holder has them, in contrast to the shown ones in
// the sections and cards.
QList<Activity> TimelineDayViewsState::stored() const
{
    // Binding a reference to a member of the returned temporary keeps the whole of it alive until
    // the function ends.
    const auto& port = sources().activities;
    QList<Activity> held = port.snapshot ? port.snapshot().activities : QList<Activity>{};
    // A holder still loading holds nothing yet: what is shown is stored.
    if (held.isEmpty() && m_controller) {
        held = m_controller->activities();
    }
    return held;
}

QDate TimelineDayViewsState::startDate() const
{
    return m_controller ? m_controller->navigation().startDay() : DayMath::dayOf(clock().now());
}

// The order is a clock set here, then the page context's, then the system's.
const Clock& TimelineDayViewsState::clock() const
{
    if (m_clock) {
        return *m_clock;
    }
    return m_context ? m_context->clock() : SystemClock::instance();
}

// May return null when neither the context nor the view item leads to a host, so callers check it.
OverlayHost* TimelineDayViewsState::overlayHost() const
{
    OverlayHost* host = m_context ? m_context->overlayHost() : nullptr;
    return host ? host : OverlayHost::forItem(m_viewItem);
}

// Built on first use and kept until rebuild() drops it; the returned reference is valid no longer
// than that.
const QList<TimelineListSections::Section>& TimelineDayViewsState::listSections() const
{
    if (m_listSections) {
        return *m_listSections;
    }
    // Filled before the controller is checked, so that the empty result without a controller is
    // cached as well.
    m_listSections.emplace();
    if (m_controller) {
        const QDate day = startDate();
        const QDate today = DayMath::dayOf(m_controller->now());
        *m_listSections = TimelineListSections::sections(
            ActivityDayList::group(m_controller->activities(), m_controller->exceptions(), day), day, today);
    }
    return *m_listSections;
}

// The same sections as plain maps for QML, cached separately so that the list model can use
// listSections() without them being made.
QVariantList TimelineDayViewsState::sections() const
{
    if (m_sections) {
        return *m_sections;
    }
    m_sections.emplace();
    if (!m_controller) {
        return *m_sections;
    }
    const QDate day = startDate();
    const int style = m_controller->inProgressStyle();
    for (const auto& section : listSections()) {
        QVariantList rows;
        for (const auto& entry : section.entries) {
            const Activity& a = entry.shown;
            rows.append(QVariantMap{{"id", a.id},
                                    {"activity", valueOf(a)},
                                    {"done", ActivityDayList::isDoneOnDay(a, day)},
                                    {"inProgress", m_controller->inProgressShown(a)},
                                    {"borderStyle", style}});
        }
        m_sections->append(QVariantMap{
            {"kind", static_cast<int>(section.kind)}, {"title", section.title}, {"rows", rows}});
    }
    return *m_sections;
}

// Rows, total height and now marker are made in one pass and dropped together, so they always
// describe the same cards.
const TimelineDayViewsState::Cards& TimelineDayViewsState::cardsBuilt() const
{
    if (m_cards) {
        return *m_cards;
    }
    Cards& built = m_cards.emplace();
    built.nowMarker = {{"visible", false}};
    if (!m_controller) {
        return built;
    }
    const QDate day = startDate();
    const int style = m_controller->inProgressStyle();
    // Cards are only made of timed activities: the day's others are not built.
    built.cards = TimelineCardLayout::rows(TimelineCardLayout::cards(m_controller->dayIndex().timedActivitiesForDay(day)),
                                           m_cardContentHeights);
    for (qsizetype i = 0; i < built.cards.size(); ++i) {
        const auto& row = built.cards[i];
        const Activity& a = row.activity;
        // The due time is dereferenced without a check. This holds only because the cards come
        // from the day's timed activities; feeding in others would break it.
        built.rows.append(QVariantMap{
            {"id", a.id},
            {"activity", valueOf(a)},
            {"height", row.height},
            {"startLabel", a.dueTime->toLocalTime().toString(QStringLiteral("HH:mm"))},
            {"gapHeight", row.gapHeight},
            {"gapText", row.gapIndicator ? TimelineCardLayout::gapText(row.gapMinutes) : QString()},
            {"last", i + 1 == built.cards.size()},
            {"inProgress", m_controller->inProgressShown(a)},
            {"borderStyle", style},
        });
        // Sums up to the full height of the column: rows of 60 and 80 with gaps of 10 and 0 give
        // 150.
        built.height += row.height + row.gapHeight;
    }
    // Placed from the finished rows, so it has to follow their layout.
    if (const auto marker = TimelineCardLayout::nowMarker(built.cards, day, m_controller->now())) {
        built.nowMarker = {{"visible", true}, {"y", marker->y}, {"showLabel", marker->showLabel}, {"label", marker->label}};
    }
    return built;
}

void TimelineDayViewsState::rebuild()
{
    // A hidden timeline's views wait until it is shown.
    if (m_controller && !m_controller->isActive()) {
        // The caches keep their old contents and changed() is not emitted; the flag makes the next
        // activation catch up.
        m_stale = true;
        return;
    }
    m_stale = false;
    // The caches must be dropped before the list rows are filled, as those read listSections() and
    // would get the old day back. The signal comes last, so that its receivers read new data.
    m_listSections.reset();
    m_sections.reset();
    m_cards.reset();
    fillListRows();
    emit changed();
}

// Takes a measured content height for a card and lays the cards out again only if the row's height
// changes by it.
void TimelineDayViewsState::setCardContentHeight(const QString& activityId, double height)
{
    // The default of -1 marks an id without a height yet, so a first height of 0 or more is
    // stored.
    if (qFuzzyCompare(m_cardContentHeights.value(activityId, -1.0), height)) {
        return;
    }
    m_cardContentHeights.insert(activityId, height);
    // Without built cards the stored height is enough: the next build reads it.
    if (!m_cards) {
        return;
    }
    const auto shown = std::find_if(m_cards->cards.cbegin(), m_cards->cards.cend(),
                                    [&](const TimelineCardLayout::Row& row) { return row.activity.id == activityId; });
    if (shown == m_cards->cards.cend()) {
        return;
    }
    // Comparing the resulting row height ends the cycle in which new delegates report the same
    // height again. While a relayout is pending, further heights are only stored, and that one
    // relayout picks them all up.
    if (qFuzzyCompare(shown->height, TimelineCardLayout::rowHeight(shown->activity.description, height))
        || m_regrowPending) {
        return;
    }
    // Told while the cards' delegates are being made: they are replaced
    // once that has returned.
    m_regrowPending = true;
    // Only the cards depend on these heights, so the list sections stay cached. With this object
    // as context, the call is dropped if it is destroyed first.
    QMetaObject::invokeMethod(this, [this] {
        m_regrowPending = false;
        m_cards.reset();
        emit changed();
    }, Qt::QueuedConnection);
}

void TimelineDayViewsState::setListShown(bool shown)
{
    if (shown == m_listShown) {
        return;
    }
    m_listShown = shown;
    fillListRows();
    emit listShownChanged();
}

void TimelineDayViewsState::fillListRows()
{
    // Hidden, the list holds no rows: nothing is made for it.
    if (!m_listShown || !m_controller || !m_controller->isActive()) {
        m_listRows.setRows({});
        return;
    }
    const TimelineController* controller = m_controller;
    m_listRows.setRows(TimelineListRowsModel::rowsOf(
        listSections(), startDate(), [controller](const Activity& a) { return controller->inProgressShown(a); },
        controller->inProgressStyle()));
}

// Searches the list sections first, then the cards, and returns an empty title if neither shows
// the id.
QString TimelineDayViewsState::shownTitle(const QString& id) const
{
    for (const auto& section : listSections()) {
        for (const auto& entry : section.entries) {
            if (entry.shown.id == id) {
                return entry.shown.title;
            }
        }
    }
    for (const auto& row : cards()) {
        if (row.activity.id == id) {
            return row.activity.title;
        }
    }
    return {};
}

// Does nothing if no completion results for the id.
void TimelineDayViewsState::complete(const QString& activityId)
{
    const auto completion = TimelineListSections::complete(stored(), activityId, startDate(), clock());
    if (!completion) {
        return;
    }
    // Read before the commands are sent, since they can trigger a rebuild after which the row may
    // be gone or changed.
    const QString title = shownTitle(activityId);
    sources().activities.sendAll(completion->apply);
    if (OverlayHost* host = overlayHost()) {
        host->openOverlay(kConfetti);
    }
    showUndo(title, completion->undo);
}

// The arguments are taken by value because the coroutine goes on after its caller has returned.
QCoro::Task<> TimelineDayViewsState::showUndo(QString title, ActivitiesCommands undo)
{
    QPointer<TimelineDayViewsState> self(this);
    QPointer<OverlayHost> host = overlayHost();
    if (!host) {
        co_return;
    }
    // The undo closure owns copies of the port and the commands, so it works without this object.
    const auto port = sources().activities;
    const QColor accent = m_controller ? m_controller->colors().activitiesAccent() : QColor();
    // A count and not a flag, as offers can overlap: with two open it is 2, and the first to end
    // leaves 1.
    ++m_undoOffers;
    emit undoOffersChanged();
    auto shown = SnackbarUtils::showUndoSnackbar(
        *host, title, [port, undo] { port.sendAll(undo); }, accent);
    co_await std::move(shown);
    if (self) {
        --m_undoOffers;
        emit undoOffersChanged();
    }
}

// Hands over the stored activity together with the start of the shown day. An unknown id opens
// nothing.
void TimelineDayViewsState::open(const QString& activityId)
{
    const QList<Activity> held = stored();
    for (const auto& a : held) {
        if (a.id == activityId) {
            openDetail(ActivityDetailArgs{a, std::nullopt, DayMath::startOfDay(startDate())});
            return;
        }
    }
}

QCoro::Task<> TimelineDayViewsState::openDetail(ActivityDetailArgs args)
{
    QPointer<TimelineDayViewsState> self(this);
    // Kept as a local of the coroutine, so the closure and what it captured last until the awaited
    // task has ended.
    auto opener = sources().openDetail;
    if (!opener) {
        if (!m_context) {
            co_return;
        }
        QPointer<PageContext> context = m_context;
        opener = [context](ActivityDetailArgs detail) -> QCoro::Task<> {
            if (context) {
                auto shown = showActivityDetailOverlay(*context, std::move(detail));
                co_await std::move(shown);
            }
        };
    }
    auto shown = opener(std::move(args));
    co_await std::move(shown);
    // Emitted only after an opener has run to its end; the early return without a context gives no
    // signal.
    if (self) {
        emit detailClosed();
    }
}

// The positions refer to the entries of the undated section, not to the whole list.
void TimelineDayViewsState::moveUndated(int from, int to)
{
    if (!m_controller) {
        return;
    }
    // This refers into the cache, which a reorder can cause to be dropped, so the new order is
    // computed in full before it is sent.
    const auto& shown = listSections();
    const auto undated = std::find_if(shown.cbegin(), shown.cend(), [](const auto& s) {
        return s.kind == TimelineListSections::Kind::undated;
    });
    if (undated == shown.cend()) {
        return;
    }
    const auto order = ActivityDayList::reorderNoDate(stored(), m_controller->activities(), undated->entries, from, to);
    const auto reorder = sources().reorder;
    if (order && reorder) {
        reorder(*order);
    }
}

} // namespace orvane
