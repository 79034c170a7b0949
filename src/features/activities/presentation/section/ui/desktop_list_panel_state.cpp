/*
 * Builds one day's list rows from the activity, tag and knowledge holders and turns row gestures
 * into commands. A holder's signal queues one rebuild while the panel is shown, or marks it stale
 * until then. The rebuild keeps its snapshot in m_held, and later edits start from that snapshot.
 * Edits leave the rows alone: commands go out through the sources, and the holder's next signal
 * brings new rows. Menus and pickers are coroutines, so after waiting they check that the panel
 * still exists and lists the activity on the same day.
 */
#include "desktop_list_panel_state.h"

#include "core/navigation/navigator.h"
#include "core/navigation/route_args.h"
#include "core/utils/date_formatter.h"
#include "core/utils/snackbar_utils.h"
#include "core/widgets/anchored_menu.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"
#include "core/widgets/time_picker.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/presentation/detail/activity_detail_overlay.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/knowledge_base/presentation/bloc/knowledge_editor_actions.h"
#include "features/tags/presentation/bloc/tags_bloc.h"

#include "core/utils/id_generator.h"

#include <QHash>
#include <QQmlEngine>

#include <algorithm>

namespace orvane {

namespace {

const QString kSetStart = QStringLiteral("set_start");
const QString kSetEnd = QStringLiteral("set_end");
const QString kClearTime = QStringLiteral("clear_time");
// Comes back from the menu in the same place as a tag or item id, so it has to differ from them:
// linksMenu tells the picker entry from a linked one by this value alone.
const QString kAdd = QStringLiteral("__add__");

bool isRussian()
{
    return appDateFormatter().language() == DateFormatter::Language::Russian;
}

QString typeColorRole(ActivityType type)
{
    // With no default label a compiler can warn about a new type that has no role here; the return
    // after the switch covers a value outside the enumerators.
    switch (type) {
    case ActivityType::habit:
        return QStringLiteral("success");
    case ActivityType::task:
        return QStringLiteral("activitiesAccent");
    case ActivityType::event:
        return QStringLiteral("knowledgeAccent");
    }
    return QStringLiteral("activitiesAccent");
}

// The arguments are taken by value because the coroutine can still be waiting when the caller's
// own have gone. With no host the answer is the same empty time as when nothing is picked.
QCoro::Task<std::optional<QTime>> pickOnHost(QPointer<OverlayHost> host, QTime time)
{
    if (!host) {
        co_return std::nullopt;
    }
    auto picking = showTimePicker(*host, TimePickerRequest{.initialTime = time});
    const std::optional<QTime> picked = co_await std::move(picking);
    co_return picked;
}

// The names of the linked entries of one list, in the list's order; the
// list is indexed once for all rows.
template <class T>
class LinkedNames {
public:
    // The callable runs once per entry and its results are kept, so lookups for the rows use
    // neither it nor the source list.
    template <class Name>
    LinkedNames(const QList<T>& all, Name name)
    {
        m_names.reserve(all.size());
        m_places.reserve(all.size());
        for (const auto& item : all) {
            // The size before the append is the place the name is about to take. An id holds a
            // list of places, so two entries with the same id both keep their names.
            m_places[item.id].append(m_names.size());
            m_names.append(name(item));
        }
    }

    QStringList of(const QStringList& ids) const
    {
        QList<qsizetype> places;
        for (const auto& id : ids) {
            const auto found = m_places.constFind(id);
            if (found != m_places.cend()) {
                places.append(*found);
            }
        }
        // Sorting restores the list's order whatever the order of the ids, and unique drops an id
        // linked twice. With entries x, y, x at places 0, 1, 2 and the ids y, x, x, the places 1,
        // 0, 2, 0, 2 become 0, 1, 2, which gives three names. An id without an entry has added
        // nothing.
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        QStringList names;
        names.reserve(places.size());
        for (const qsizetype place : places) {
            names.append(m_names.at(place));
        }
        return names;
    }

private:
    QStringList m_names;
    QHash<QString, QList<qsizetype>> m_places;
};

// With no context the functions stay empty, and with no activities holder so do those that read,
// send and reorder activities. Code that calls a source therefore tests it first.
DesktopListPanelState::Sources sourcesOf(PageContext* context)
{
    DesktopListPanelState::Sources sources;
    if (!context) {
        return sources;
    }
    if (auto* bloc = context->activitiesBloc()) {
        sources.activities = ActivitiesHolderPort::of(*bloc);
        // The function can be kept longer than the holder lives, so it holds a QPointer and does
        // nothing once the holder is gone.
        QPointer<ActivitiesBloc> holder = bloc;
        sources.reorder = [holder](const QList<Activity>& activities) {
            if (holder) {
                holder->add(ReorderActivitiesEvent{activities});
            }
        };
    }
    QPointer<Navigator> router = context->router();
    sources.push = [router](const QString& location, const QVariant& extra) {
        if (router) {
            router->pushLocationFaded(location, extra);
        }
    };
    // The window's host is read when the picker opens: the context learns
    // it only once the window is shown.
    QPointer<PageContext> window = context;
    sources.pickTime = [window](QTime time) { return pickOnHost(window ? window->overlayHost() : nullptr, time); };
    QPointer<TagsBloc> tags = context->tagsBloc();
    // The list is read at call time, so callers get the tags held then, or an empty list once the
    // holder is gone.
    sources.tags = [tags] { return tags ? tags->state().tags : QList<Tag>{}; };
    QPointer<KnowledgeBloc> knowledge = context->knowledgeBloc();
    sources.knowledge = [knowledge] { return knowledge ? heldItems(knowledge->state()) : QList<KnowledgeItem>{}; };
    sources.knowledgeEditor = KnowledgeEditorActions::through(knowledge);
    return sources;
}

// What the caller left out comes from the context.
DesktopListPanelState::Sources withDefaults(DesktopListPanelState::Sources given,
                                            DesktopListPanelState::Sources defaults)
{
    // A function that is set wins over its fallback. The fallback may be moved from because
    // defaults is this call's own value.
    const auto fill = [](auto& field, auto& fallback) {
        if (!field) {
            field = std::move(fallback);
        }
    };
    fill(given.activities.snapshot, defaults.activities.snapshot);
    fill(given.activities.send, defaults.activities.send);
    fill(given.tags, defaults.tags);
    fill(given.knowledge, defaults.knowledge);
    fill(given.reorder, defaults.reorder);
    // The editor's actions go together: a given save is not paired with the
    // context's write.
    const KnowledgeEditorActions& editor = given.knowledgeEditor;
    // One action that is set keeps the given editor whole, with its unset actions left unset.
    if (!editor.onSave && !editor.onDelete && !editor.onStore) {
        given.knowledgeEditor = std::move(defaults.knowledgeEditor);
    }
    fill(given.push, defaults.push);
    fill(given.pickTime, defaults.pickTime);
    return given;
}

} // namespace

// Leaves the context, clock and sources for componentComplete, because QML has not tied the object
// to an engine yet.
DesktopListPanelState::DesktopListPanelState(QObject* parent) : QObject(parent) { }

// Needs no QML completion: sources left out are taken from the context, and the day starts at the
// clock's present. Only the clock's address is kept, so the clock has to outlive the panel.
DesktopListPanelState::DesktopListPanelState(PageContext* context, Sources sources, const Clock& clock, QObject* parent)
    : QObject(parent), m_context(context), m_sources(withDefaults(std::move(sources), sourcesOf(context))), m_clock(&clock)
{
    m_day = clock.now();
    follow();
}

DesktopListPanelState::~DesktopListPanelState()
{
    // Runs before the members are destroyed, while the base class would disconnect only
    // afterwards; a signal in between would reach members that no longer exist.
    for (const auto& connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
}

void DesktopListPanelState::componentComplete()
{
    // The context comes first because the clock and the sources are read from it. A context or
    // clock already set is kept.
    if (!m_context) {
        m_context = PageContext::installedOn(qmlEngine(this));
    }
    if (!m_clock && m_context) {
        m_clock = &m_context->clock();
    }
    m_sources = sourcesOf(m_context);
    // QML may have assigned a day before completion, and that one stays.
    if (!m_day.isValid()) {
        m_day = clock().now();
    }
    follow();
}

const Clock& DesktopListPanelState::clock() const
{
    return m_clock ? *m_clock : SystemClock::instance();
}

void DesktopListPanelState::follow()
{
    if (m_context) {
        // Tags and knowledge items matter here as well, because rows show their names; a renamed
        // tag has to rebuild the rows even though no activity changed.
        const auto rebuild = [this] { holderChanged(); };
        if (auto* bloc = m_context->activitiesBloc()) {
            m_connections.append(connect(bloc, &StateHolder::stateChanged, this, rebuild));
        }
        if (auto* bloc = m_context->tagsBloc()) {
            m_connections.append(connect(bloc, &StateHolder::stateChanged, this, rebuild));
        }
        if (auto* bloc = m_context->knowledgeBloc()) {
            m_connections.append(connect(bloc, &StateHolder::stateChanged, this, rebuild));
        }
    }
    refreshWhenShown();
}

void DesktopListPanelState::setShown(bool shown)
{
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    emit shownChanged();
    // Changes missed while hidden are caught up with one refresh, however many there were. If
    // nothing was marked stale, the rows are left as they are.
    if (m_shown && m_stale) {
        refresh();
    }
}

void DesktopListPanelState::refreshWhenShown()
{
    if (m_shown) {
        refresh();
    } else {
        m_stale = true;
    }
}

// Groups a burst of signals into one rebuild: the first queues a call and those that follow return
// while the flag is up. Three signals before the event loop runs thus cost one refresh. Because
// the rebuild is queued, m_held does not change under the code that caused the signal.
void DesktopListPanelState::holderChanged()
{
    if (!m_shown) {
        m_stale = true;
        return;
    }
    if (m_refreshQueued) {
        return;
    }
    m_refreshQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before the refresh, so a change that arrives during it can queue another.
            // The panel may have been hidden since the call was queued, so visibility is tested
            // again.
            m_refreshQueued = false;
            refreshWhenShown();
        },
        Qt::QueuedConnection);
}

QDate DesktopListPanelState::date() const
{
    // An invalid day, as before completion, counts as the current one.
    return DayMath::dayOf(m_day.isValid() ? m_day : clock().now());
}

void DesktopListPanelState::setSources(Sources sources)
{
    // Starts again from the context's sources, so a function left out here returns to the
    // context's and does not keep an earlier given one.
    m_sources = withDefaults(std::move(sources), sourcesOf(m_context));
    refresh();
}

void DesktopListPanelState::setRowWidth(qreal width)
{
    // Differences within the relative tolerance of qFuzzyCompare are dropped, so rounding in the
    // layout does not signal new columns.
    if (qFuzzyCompare(width, m_rowWidth)) {
        return;
    }
    m_rowWidth = width;
    m_columns = DesktopListColumns::forWidth(width);
    emit columnsChanged();
}

QString DesktopListPanelState::text(const QString& key) const
{
    const bool ru = isRussian();
    const auto text = [ru](const char* russian, const char* english) {
        return ru ? QString::fromUtf8(russian) : QString::fromUtf8(english);
    };
    // Filled on each call, so the texts follow the language in force at that moment. An unknown
    // key gives an empty string.
    const QHash<QString, QString> texts{
        {QStringLiteral("titleCaption"), text("Активность", "Activity")},
        {QStringLiteral("timeCaption"), text("Время", "Time")},
        {QStringLiteral("tagsCaption"), text("Теги", "Tags")},
        {QStringLiteral("knowledgeCaption"), text("Знания", "Knowledge")},
        {QStringLiteral("actionsCaption"), text("Действия", "Actions")},
        {QStringLiteral("overdue"), text("Просроченные", "Overdue")},
        {QStringLiteral("noDate"), text("Без даты", "No date")},
        {QStringLiteral("empty"), text("Нет активностей", "No activities")},
        {QStringLiteral("start"), text("В процессе", "In progress")},
        {QStringLiteral("stop"), text("Остановить", "Stop")},
        {QStringLiteral("open"), text("Открыть", "Open")},
    };
    return texts.value(key);
}

void DesktopListPanelState::setDay(const QDateTime& day)
{
    // Compares the full date-time. Another hour of the same day is therefore stored and signalled,
    // but the refresh sees an unchanged date and can stop early.
    if (day == m_day) {
        return;
    }
    m_day = day;
    emit dayChanged();
    refreshWhenShown();
}

QString DesktopListPanelState::heading() const
{
    // Today is asked of the clock on each call, so the result depends on when the heading is read
    // as well as on the day.
    if (date() == DayMath::dayOf(clock().now())) {
        return isRussian() ? QStringLiteral("Сегодня") : QStringLiteral("Today");
    }
    return appDateFormatter().format(date(), u"d MMMM");
}

QString DesktopListPanelState::subheading() const
{
    return appDateFormatter().format(date(), u"EEEE, d MMMM yyyy");
}

QString DesktopListPanelState::thisDayCaption() const
{
    if (date() == DayMath::dayOf(clock().now())) {
        return isRussian() ? QStringLiteral("Сегодня") : QStringLiteral("Today");
    }
    return isRussian() ? QStringLiteral("На этот день") : QStringLiteral("On this day");
}

void DesktopListPanelState::refresh()
{
    // Cleared first because this call reads the sources anew, even when it then finds nothing to
    // rebuild.
    m_stale = false;
    const QDate day = date();
    ActivitiesSnapshot held = m_sources.activities.snapshot ? m_sources.activities.snapshot() : ActivitiesSnapshot{};
    QList<Tag> tags = m_sources.tags ? m_sources.tags() : QList<Tag>{};
    QList<KnowledgeItem> items = m_sources.knowledge ? m_sources.knowledge() : QList<KnowledgeItem>{};
    // Lists still shared with the ones held have not changed since: held
    // here, they could not have been written without a copy.
    const bool sameActivities = m_built && day == m_groupedDay && held.activities.isSharedWith(m_held.activities)
                                && held.exceptions.isSharedWith(m_held.exceptions);
    // Before the first build the held lists are empty and could count as shared with empty
    // sources; m_built makes that first pass go through and signal its rows.
    const bool sameLinks = m_built && tags.isSharedWith(m_heldTags) && items.isSharedWith(m_heldKnowledge);
    if (sameActivities && sameLinks) {
        return;
    }
    // Replaced only after the comparisons above, which need the old lists. Keeping these copies is
    // also what lets the next refresh detect a change by sharing.
    m_held = std::move(held);
    m_heldTags = std::move(tags);
    m_heldKnowledge = std::move(items);
    // When only tags or knowledge items changed, the grouping still holds and just the rows with
    // their names are made again.
    if (!sameActivities) {
        m_groups = ActivityDayList::group(m_held.activities, m_held.exceptions, day);
        m_groupedDay = day;
    }
    m_built = true;
    const LinkedNames<Tag> tagNames(m_heldTags, [](const Tag& t) { return t.name; });
    const LinkedNames<KnowledgeItem> itemNames(m_heldKnowledge, [](const KnowledgeItem& k) { return k.title; });
    QList<DesktopListRowData> all;
    all.reserve(m_groups.overdue.size() + m_groups.thisDay.size() + m_groups.noDate.size());
    const auto rowsOf = [&](const QList<DayListEntry>& entries, const QString& group) {
        QList<DesktopListRowData> rows;
        rows.reserve(entries.size());
        for (const auto& entry : entries) {
            // The shown copy carries an occurrence's own values for this day, so they are what the
            // row displays; edits look up the stored record by the same id.
            const Activity& a = entry.shown;
            // An activity with its own colour gets an empty role, and one without gets an invalid
            // colour and its type's role, so one of the two is filled. The index is the size
            // before this row is added, so it starts at 0 in each group.
            rows.append(DesktopListRowData{
                .activityId = a.id,
                .title = a.title,
                .timeText = ActivityDayList::timeText(a),
                .customColor = a.colorValue ? QColor::fromRgba(static_cast<QRgb>(*a.colorValue)) : QColor(),
                .typeColorRole = a.colorValue ? QString() : typeColorRole(a.type),
                .iconName = a.iconName.value_or(QString()),
                .hasIconName = a.iconName.has_value(),
                .done = ActivityDayList::isDoneOnDay(a, day),
                .inProgress = a.status == ActivityStatus::inProgress,
                .tagsText = ActivityDayList::previewText(tagNames.of(a.tagIds)),
                .knowledgeText = ActivityDayList::previewText(itemNames.of(a.knowledgeItemIds)),
                .group = group,
                .indexInGroup = static_cast<int>(rows.size()),
            });
        }
        all.append(rows);
        return rows;
    };
    // The order of these three calls sets the order of the combined list, since rowsOf also
    // appends to it. That list is moved away only after the last call.
    m_overdue.setRows(rowsOf(m_groups.overdue, QStringLiteral("overdue")));
    m_thisDay.setRows(rowsOf(m_groups.thisDay, QStringLiteral("thisDay")));
    m_noDate.setRows(rowsOf(m_groups.noDate, QStringLiteral("noDate")));
    m_rows.setRows(std::move(all));
    emit rowsChanged();
}

std::optional<Activity> DesktopListPanelState::stored(const QString& activityId) const
{
    // Searches the snapshot of the last refresh, not the live source, and returns the record
    // without a day's own values.
    for (const auto& a : m_held.activities) {
        if (a.id == activityId) {
            return a;
        }
    }
    return std::nullopt;
}

bool DesktopListPanelState::isListed(const QString& activityId, const QDate& day) const
{
    // A false answer for another day matters to the coroutines: an activity may be listed on both
    // days, yet the choice was made for the earlier one.
    if (date() != day) {
        return false;
    }
    // Looks through the grouped rows and not the snapshot, so an activity that is still held but
    // has left this day's list is refused.
    for (const auto* group : {&m_groups.overdue, &m_groups.thisDay, &m_groups.noDate}) {
        for (const auto& entry : *group) {
            if (entry.shown.id == activityId) {
                return true;
            }
        }
    }
    return false;
}

void DesktopListPanelState::sendAll(const ActivitiesCommands& commands) const
{
    if (m_sources.activities.send) {
        m_sources.activities.sendAll(commands);
    }
}

void DesktopListPanelState::toggleComplete(const QString& activityId)
{
    // The edits object is made for this one call and works from m_held, the data behind the
    // current rows.
    const DesktopListEdits edits(clock(), &IdGenerator::newUuid);
    const auto completion = edits.toggleComplete(m_held, activityId, date());
    if (!completion) {
        return;
    }
    sendAll(completion->apply);
    // The record can be read after sending because a holder's signal only queues a rebuild, so the
    // snapshot in which the id was just found is still in place.
    showUndo(stored(activityId)->title, completion->undo);
}

// The title and commands are taken by value since the snackbar outlasts the call. Without a host
// there is no undo offer, but the completion has already been sent.
QCoro::Task<> DesktopListPanelState::showUndo(QString title, ActivitiesCommands undo)
{
    QPointer<OverlayHost> host = m_context ? m_context->overlayHost() : nullptr;
    if (!host) {
        co_return;
    }
    // The callback captures copies of the sender and the commands and not the panel, so undo can
    // still send after the panel is gone.
    const auto send = m_sources.activities.send;
    auto shown = SnackbarUtils::showUndoSnackbar(
        *host, title,
        [send, undo] {
            if (send) {
                for (const auto& command : undo) {
                    send(command);
                }
            }
        },
        m_accentColor);
    co_await std::move(shown);
}

void DesktopListPanelState::toggleInProgress(const QString& activityId)
{
    const DesktopListEdits edits(clock(), &IdGenerator::newUuid);
    sendAll(edits.toggleInProgress(m_held, activityId));
}

void DesktopListPanelState::open(const QString& activityId)
{
    const auto activity = stored(activityId);
    // An id that has left the snapshot opens nothing.
    if (!activity || !m_context) {
        return;
    }
    // The day goes along as its midnight, so the detail view gets the day the list shows and not
    // only the stored record.
    showActivityDetailOverlay(*m_context, ActivityDetailArgs{activity, std::nullopt, DayMath::startOfDay(date())});
}

void DesktopListPanelState::moveUndated(int from, int to)
{
    // The positions count within the undated group, while the result is the full list that the
    // reorder function takes. If no list comes back, nothing is sent.
    const auto full = ActivityDayList::reorderNoDate(m_held.activities, m_groups.noDate, from, to);
    if (full && m_sources.reorder) {
        m_sources.reorder(*full);
    }
}

void DesktopListPanelState::chooseTime(const QString& activityId, const QString& choice)
{
    const DesktopListEdits edits(clock(), &IdGenerator::newUuid);
    // Clearing needs no further input and is sent at once; the other two choices wait for a
    // picker. A value outside the three is ignored.
    if (choice == kClearTime) {
        sendAll(edits.clearTime(m_held, activityId, date()));
    } else if (choice == kSetStart || choice == kSetEnd) {
        pickAndSetTime(activityId,
                       choice == kSetStart ? DesktopListEdits::TimeField::start : DesktopListEdits::TimeField::end);
    }
}

QCoro::Task<> DesktopListPanelState::pickAndSetTime(QString activityId, DesktopListEdits::TimeField field)
{
    // Both are taken before the wait: the pointer shows whether the panel was destroyed meanwhile,
    // and the day shows whether the list moved on.
    QPointer<DesktopListPanelState> self(this);
    const QDate shownDay = date();
    const DesktopListEdits edits(clock(), &IdGenerator::newUuid);
    const auto from = edits.pickerTime(m_held, activityId, date(), field);
    if (!from) {
        co_return;
    }
    if (!m_sources.pickTime) {
        co_return;
    }
    // The local copy keeps the callable alive for the whole wait, even if setSources replaces the
    // one in m_sources.
    const TimePick pick = m_sources.pickTime;
    auto picking = pick(from->toLocalTime().time());
    const auto picked = co_await std::move(picking);
    // The pointer is tested first because the rest reads the panel. A dismissed picker, a changed
    // day or an activity no longer listed ends it without a command.
    if (!self || !picked || !self->isListed(activityId, shownDay)) {
        co_return;
    }
    // Uses the snapshot as it is now and not the one the picker opened on. If the start moved from
    // 09:30 to 10:00 meanwhile, only its date still counts, as the picked time replaces the hour
    // and minute.
    sendAll(edits.setTime(m_held, activityId, date(), field, *picked));
}

void DesktopListPanelState::openLinked(const QString& id, bool tag) const
{
    // Tested up front, since without a push there is no use in reading the lists.
    if (!m_sources.push) {
        return;
    }
    if (tag) {
        const QList<Tag> all = m_sources.tags ? m_sources.tags() : QList<Tag>{};
        for (const auto& t : all) {
            if (t.id == id) {
                // The whole tag travels with the location, so the page can take it from there. An
                // id that the source no longer holds opens nothing.
                m_sources.push(QStringLiteral("/tags/") + id, QVariant::fromValue(t));
                return;
            }
        }
        return;
    }
    const QList<KnowledgeItem> all = m_sources.knowledge ? m_sources.knowledge() : QList<KnowledgeItem>{};
    for (const auto& k : all) {
        if (k.id == id) {
            // The item's extra is made by the editor's actions, so the page gets the actions that
            // belong to these sources.
            m_sources.push(QStringLiteral("/knowledge/") + id, m_sources.knowledgeEditor.extraFor(k));
            return;
        }
    }
}

void DesktopListPanelState::toggleTag(const QString& activityId, const QString& tagId)
{
    const DesktopListEdits edits(clock(), &IdGenerator::newUuid);
    sendAll(edits.toggleTag(m_held, activityId, date(), tagId));
}

void DesktopListPanelState::toggleKnowledge(const QString& activityId, const QString& itemId)
{
    const DesktopListEdits edits(clock(), &IdGenerator::newUuid);
    sendAll(edits.toggleKnowledge(m_held, activityId, date(), itemId));
}

void DesktopListPanelState::openTimeMenu(const QString& activityId, QPointF position)
{
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    // This is why the coroutine takes its arguments by value and guards itself.
    timeMenu(activityId, position);
}

void DesktopListPanelState::openTagsMenu(const QString& activityId, QPointF position)
{
    linksMenu(activityId, position, true);
}

void DesktopListPanelState::openKnowledgeMenu(const QString& activityId, QPointF position)
{
    linksMenu(activityId, position, false);
}

QCoro::Task<> DesktopListPanelState::timeMenu(QString activityId, QPointF position)
{
    QPointer<DesktopListPanelState> self(this);
    const QDate shownDay = date();
    QPointer<OverlayHost> host = m_context ? m_context->overlayHost() : nullptr;
    if (!host) {
        co_return;
    }
    const bool ru = isRussian();
    // The ids are the values chooseTime compares with, so a new entry needs a branch there too.
    QList<MenuEntry> entries{
        {kSetStart, ru ? QStringLiteral("Установить время начала") : QStringLiteral("Set start time"), {}},
        {kSetEnd, ru ? QStringLiteral("Установить время завершения") : QStringLiteral("Set end time"), {}},
        {kClearTime, ru ? QStringLiteral("Убрать время") : QStringLiteral("Remove time"), {}},
    };
    auto shown = host->showAnchoredMenu(position, entries);
    const QVariant choice = co_await std::move(shown);
    // An invalid choice means no entry was taken. The listing test also covers rows rebuilt while
    // the menu was open.
    if (!self || !choice.isValid() || !self->isListed(activityId, shownDay)) {
        co_return;
    }
    chooseTime(activityId, choice.toString());
}

QCoro::Task<> DesktopListPanelState::linksMenu(QString activityId, QPointF position, bool tags)
{
    QPointer<DesktopListPanelState> self(this);
    const QDate shownDay = date();
    QPointer<OverlayHost> host = m_context ? m_context->overlayHost() : nullptr;
    // A copy of the record, so the ids read below stay valid whatever happens to the snapshot.
    const auto activity = stored(activityId);
    if (!host || !activity) {
        co_return;
    }
    const bool ru = isRussian();
    QList<MenuEntry> entries{{kAdd,
                              tags ? (ru ? QStringLiteral("Добавить/убрать теги") : QStringLiteral("Add or remove tags"))
                                   : (ru ? QStringLiteral("Добавить/убрать записи") : QStringLiteral("Add or remove notes")),
                              {}}};
    QList<MenuEntry> linked;
    if (tags) {
        const QList<Tag> all = m_sources.tags ? m_sources.tags() : QList<Tag>{};
        // Walks the source and not the activity's ids, so entries appear in the source's order and
        // an id whose tag is gone gets no entry.
        for (const auto& t : all) {
            if (activity->tagIds.contains(t.id)) {
                linked.append({t.id, t.name, {}});
            }
        }
    } else {
        const QList<KnowledgeItem> all = m_sources.knowledge ? m_sources.knowledge() : QList<KnowledgeItem>{};
        for (const auto& k : all) {
            if (activity->knowledgeItemIds.contains(k.id)) {
                linked.append({k.id, k.title, {}});
            }
        }
    }
    // The divider is added only with something below it; an activity without links gets the single
    // picker entry.
    if (!linked.isEmpty()) {
        entries.append(MenuEntry::dividerEntry());
        entries.append(linked);
    }
    auto shown = host->showAnchoredMenu(position, entries);
    const QVariant choice = co_await std::move(shown);
    if (!self || !choice.isValid() || !self->isListed(activityId, shownDay)) {
        co_return;
    }
    // The first entry leads to a second menu at the same position. Any other value is the id of a
    // linked entry, which is opened and not unlinked.
    if (choice.toString() == kAdd) {
        auto picking = linksPicker(activityId, position, tags);
        co_await std::move(picking);
    } else {
        openLinked(choice.toString(), tags);
    }
}

QCoro::Task<> DesktopListPanelState::linksPicker(QString activityId, QPointF position, bool tags)
{
    QPointer<DesktopListPanelState> self(this);
    const QDate shownDay = date();
    QPointer<OverlayHost> host = m_context ? m_context->overlayHost() : nullptr;
    // Read again and not passed on from linksMenu, because a refresh may have replaced the
    // snapshot while the first menu was open.
    const auto activity = stored(activityId);
    if (!host || !activity) {
        co_return;
    }
    QList<MenuEntry> entries;
    if (tags) {
        const QList<Tag> all = m_sources.tags ? m_sources.tags() : QList<Tag>{};
        for (const auto& t : all) {
            // The picker offers the whole source, linked or not, and the last value marks the
            // linked ones.
            entries.append({t.id, t.name, {}, true, activity->tagIds.contains(t.id)});
        }
    } else {
        const QList<KnowledgeItem> all = m_sources.knowledge ? m_sources.knowledge() : QList<KnowledgeItem>{};
        for (const auto& k : all) {
            entries.append({k.id, k.title, {}, true, activity->knowledgeItemIds.contains(k.id)});
        }
    }
    auto shown = host->showAnchoredMenu(position, entries);
    const QVariant choice = co_await std::move(shown);
    // Tested again here, since this menu is a second wait in which the panel, the day or the list
    // may have changed.
    if (!self || !choice.isValid() || !self->isListed(activityId, shownDay)) {
        co_return;
    }
    // One choice toggles one link. Further changes need the menu opened again, which then reads
    // the snapshot afresh.
    if (tags) {
        toggleTag(activityId, choice.toString());
    } else {
        toggleKnowledge(activityId, choice.toString());
    }
}

} // namespace orvane
