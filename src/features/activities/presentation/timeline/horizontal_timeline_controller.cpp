/*
 * Builds what a horizontally scrolling strip of days shows: day columns, activity blocks and a
 * marker for the current time, as maps for a view to draw. Changed lists or day ranges go through
 * rebuild, which sizes the rows over all loaded days; movement of the view, ticks, colours and
 * settings go through followView, which remakes only the days near the view. Both end in
 * buildShown. Nothing is built before componentComplete, and while frozen, changes are only marked
 * stale. Scrolling loads more days only after the opening scroll was requested and reported as
 * ended.
 */
#include "features/activities/presentation/timeline/horizontal_timeline_controller.h"

#include "core/utils/clock.h"
#include "core/utils/date_formatter.h"
#include "core/widgets/page_context.h"
#include "core/widgets/universal_activity_card.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/presentation/timeline/horizontal_timeline_layout.h"
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"
#include "features/activities/presentation/timeline/timeline_held_lists.h"
#include "features/activities/presentation/timeline/timeline_in_progress.h"
#include "features/settings/presentation/bloc/settings_bloc.h"

#include <QQmlEngine>

#include <algorithm>

namespace orvane {

namespace Strip = HorizontalTimelineLayout;

HorizontalTimelineController::HorizontalTimelineController(QObject* parent)
    : QObject(parent)
    , m_daysBefore(Strip::kInitialDays)
    , m_daysAfter(Strip::kInitialDays)
    , m_nowMarker{{QStringLiteral("visible"), false}}
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &HorizontalTimelineController::tick);
    // Until this timer fires after a load, m_loadingMore stays true and scrolled ignores further
    // offsets.
    m_settle.setSingleShot(true);
    m_settle.setInterval(kLoadSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        m_loadingMore = false;
        emit loadingChanged();
    });
}

HorizontalTimelineController::~HorizontalTimelineController() = default;

void HorizontalTimelineController::componentComplete()
{
    // A clock given earlier through setClock is kept; otherwise the page context's clock is used,
    // then the system's.
    if (m_clock == nullptr) {
        const auto* context = PageContext::installedOn(qmlEngine(this));
        m_clock = context != nullptr ? &context->clock() : &SystemClock::instance();
    }
    m_now = m_clock->now();
    // Set before readBloc and rebuild, which would otherwise return without building. The rebuild
    // after readBloc is still needed, since readBloc builds only when it took lists, and the
    // opening scroll needs a strip already built.
    m_complete = true;
    m_timer.start();
    readBloc();
    rebuild();
    requestOpeningScroll();
}

// The clock is held by pointer and read again on each tick, so it must outlive its use here.
// Setting it builds nothing: the new time shows with the next build. With null, the last time read
// stays.
void HorizontalTimelineController::setClock(const Clock* clock)
{
    m_clock = clock;
    if (m_clock != nullptr) {
        m_now = m_clock->now();
    }
}

void HorizontalTimelineController::setLists(const QList<Activity>& activities,
                                            const QList<ActivityException>& exceptions)
{
    m_activities = activities;
    m_exceptions = exceptions;
    rebuild();
}

// Made on demand and kept while it still covers the current lists. The reference holds only until
// a later call replaces the index, so don't keep it across a change of lists.
const TimelineDayIndex& HorizontalTimelineController::dayIndex() const
{
    constexpr auto kDays = TimelineDayIndex::PlainDays::startOnly;
    if (!m_index || !m_index->isOver(m_activities, m_exceptions, kDays)) {
        m_index = std::make_shared<const TimelineDayIndex>(m_activities, m_exceptions, kDays);
    }
    return *m_index;
}

void HorizontalTimelineController::setFrozen(bool frozen)
{
    if (frozen == m_frozen) {
        return;
    }
    m_frozen = frozen;
    // However many changes came while frozen, they are made up for by one rebuild here.
    if (!m_frozen && m_stale) {
        rebuild();
    }
}

QDate HorizontalTimelineController::startDate() const
{
    // Without a valid start day the strip starts from today, so offset 0 moves on with the date.
    return m_startDay.isValid() ? DayMath::dayOf(m_startDay) : today();
}

QDate HorizontalTimelineController::today() const
{
    return DayMath::dayOf(m_now.isValid() ? m_now : QDateTime::currentDateTime());
}

QDate HorizontalTimelineController::dayAt(int offset) const
{
    return startDate().addDays(offset);
}

// Finds an activity on a loaded day, with its row in that day's timed list, the same row
// buildShown places its block by. Both ends count as loaded: with 3 days before and 3 after,
// offsets -3 to 3 are searched and 4 gives none.
std::optional<HorizontalTimelineController::Shown> HorizontalTimelineController::shownOn(const QString& id,
                                                                                        int offset) const
{
    if (offset < -m_daysBefore || offset > m_daysAfter) {
        return std::nullopt;
    }
    const TimelineDayList list = dayIndex().timedDayListFor(dayAt(offset));
    for (qsizetype row = 0; row < list.size(); ++row) {
        if (list[row].id == id) {
            return Shown{list[row], static_cast<int>(row)};
        }
    }
    return std::nullopt;
}

void HorizontalTimelineController::setActivitiesBloc(QObject* bloc)
{
    if (!watchActivitiesBloc(m_activitiesBloc, bloc, this, [this] { readBloc(); })) {
        return;
    }
    emit activitiesBlocChanged();
    // The lists are read at once too, not only when the callback handed over above runs.
    readBloc();
}

void HorizontalTimelineController::readBloc()
{
    if (takeHeldLists(m_activitiesBloc.data(), m_activities, m_exceptions)) {
        rebuild();
    }
}

void HorizontalTimelineController::setSettingsBloc(QObject* bloc)
{
    if (bloc == m_settingsBloc) {
        return;
    }
    if (m_settingsBloc) {
        // Drops the old holder's connections to this object, so its later changes no longer cause
        // builds here.
        disconnect(m_settingsBloc, nullptr, this, nullptr);
    }
    m_settingsBloc = bloc;
    if (auto* holder = qobject_cast<SettingsBloc*>(bloc)) {
        connect(holder, &SettingsBloc::stateChanged, this, [this] {
            // An empty range, first past last, differs from any real span of days, so followView
            // builds again even though the view hasn't moved. Settings affect how blocks look, not
            // how many rows there are, so a full rebuild isn't needed.
            m_built = {1, 0};
            followView();
        });
    }
    emit settingsChanged();
    rebuild();
}

void HorizontalTimelineController::setStartDay(const QDateTime& day)
{
    if (day == m_startDay) {
        return;
    }
    m_startDay = day;
    emit startDayChanged();
    rebuild();
}

void HorizontalTimelineController::setColors(const AppColors& colors)
{
    m_colors = colors;
    m_built = {1, 0};
    followView();
}

void HorizontalTimelineController::setViewX(double x)
{
    // qFuzzyCompare is relative and of no use against zero; adding 1 to both sides makes positions
    // such as 0 and 1e-14 compare equal.
    if (qFuzzyCompare(x + 1, m_viewX + 1)) {
        return;
    }
    m_viewX = x;
    emit viewChanged();
    followView();
}

void HorizontalTimelineController::setViewWidth(double width)
{
    if (qFuzzyCompare(width + 1, m_viewWidth + 1)) {
        return;
    }
    m_viewWidth = width;
    emit viewChanged();
    followView();
}

void HorizontalTimelineController::setViewReady(bool ready)
{
    if (ready == m_viewReady) {
        return;
    }
    m_viewReady = ready;
    emit viewReadyChanged();
    requestOpeningScroll();
}

// Called both on completion and when the view becomes ready, because either may come last; the
// call that finds both done sends the request.
void HorizontalTimelineController::requestOpeningScroll()
{
    // Once, when the strip is made and laid out; the loading of days waits
    // for it to end.
    if (!m_complete || !m_viewReady || m_openingAsked) {
        return;
    }
    m_openingAsked = true;
    const double maxOffset = contentWidth() - m_viewWidth;
    emit scrollRequested(Strip::openingOffset(m_daysBefore, m_now.time().hour(), maxOffset), Strip::kScrollMs);
}

void HorizontalTimelineController::openingScrollEnded()
{
    // An end reported before the opening scroll was requested is ignored, so it can't unlock the
    // loading of days early.
    if (m_initialScrollDone || !m_openingAsked) {
        return;
    }
    m_initialScrollDone = true;
    emit loadingChanged();
}

double HorizontalTimelineController::contentWidth() const
{
    return Strip::contentWidth(m_daysBefore, m_daysAfter);
}

double HorizontalTimelineController::contentHeight() const
{
    return Strip::contentHeight(m_rows);
}

double HorizontalTimelineController::rowsTop()
{
    return Strip::kRowsTop;
}

double HorizontalTimelineController::rowsHeight() const
{
    return Strip::rowsHeight(m_rows);
}

double HorizontalTimelineController::dayWidth()
{
    return Strip::kDayWidth;
}

double HorizontalTimelineController::hourWidth()
{
    return Strip::kHourWidth;
}

void HorizontalTimelineController::scrolled(double offset, double maxOffset)
{
    // The opening scroll passes offsets that must not load days, and the jump after a load would
    // otherwise set off the next one.
    if (!m_initialScrollDone || m_loadingMore || m_frozen) {
        return;
    }
    switch (Strip::loadFor(offset, maxOffset)) {
    case Strip::Load::before:
        loadMore(true, offset);
        break;
    case Strip::Load::after:
        loadMore(false, offset);
        break;
    case Strip::Load::none:
        break;
    }
}

void HorizontalTimelineController::loadMore(bool before, double offset)
{
    m_loadingMore = true;
    emit loadingChanged();
    if (before) {
        m_daysBefore += Strip::kLoadDays;
        // The days under the view moved right with the new ones: the view
        // follows them at once, before anything is drawn.
        m_viewX = Strip::offsetAfterLoadBefore(offset);
        // The order matters: m_viewX is moved first so that the build picks the days around the
        // new position, and the jump comes last, when the strip is already wider. Days added after
        // the end shift nothing, so that branch needs no jump.
        rebuild();
        emit jumpRequested(m_viewX);
    } else {
        m_daysAfter += Strip::kLoadDays;
        rebuild();
    }
    m_settle.start();
}

void HorizontalTimelineController::loadDays(int before, int after)
{
    // Negative counts become 0: loadDays(-2, 5) leaves the start day and the five after it. Unlike
    // loadMore, this neither moves the view nor starts the settle timer.
    m_daysBefore = std::max(0, before);
    m_daysAfter = std::max(0, after);
    rebuild();
}

void HorizontalTimelineController::tick()
{
    if (m_clock != nullptr) {
        m_now = m_clock->now();
    }
    // Forces a build on each tick, so that the marker, the today label and the blocks keep up with
    // the time while the view stands still.
    m_built = {1, 0};
    followView();
}

void HorizontalTimelineController::rebuild()
{
    // Changes made before completion need no stale mark, as componentComplete builds anyway.
    if (!m_complete) {
        return;
    }
    if (m_frozen) {
        m_stale = true;
        return;
    }
    m_stale = false;
    const QDate start = startDate();
    // The row count comes from the fullest of all loaded days, not just those near the view, so
    // the height doesn't change while scrolling.
    m_rows = Strip::rows(dayIndex().longestTimedDay(start.addDays(-m_daysBefore), start.addDays(m_daysAfter)));
    buildShown();
}

void HorizontalTimelineController::followView()
{
    if (!m_complete || m_frozen) {
        // Only a frozen strip is marked stale; setFrozen then does a full rebuild, which covers
        // the missed view change as well.
        m_stale = m_stale || m_frozen;
        return;
    }
    // Scrolling within the same span of days builds nothing.
    if (Strip::daysNear(m_viewX, m_viewWidth, m_daysBefore, m_daysAfter) != m_built) {
        buildShown();
    }
}

// Replaces days, blocks and marker for the span near the view, using the row count that rebuild
// left in m_rows. Callers check completion and freezing first.
void HorizontalTimelineController::buildShown()
{
    const TimelineDayIndex& index = dayIndex();
    const QDate start = startDate();
    const QDate now = today();
    const DateFormatter formatter = appDateFormatter();
    const int style = TimelineInProgress::style(m_settingsBloc.data());
    m_built = Strip::daysNear(m_viewX, m_viewWidth, m_daysBefore, m_daysAfter);
    m_days.clear();
    m_blocks.clear();
    // Every block's map is a copy of one with its keys in place, its values
    // then written in key order: a copy of the map's tree costs far less
    // than inserting thirteen keys one by one, and a rebuild makes
    // thousands of blocks.
    static const QVariantMap kBlockKeys{
        {QStringLiteral("id"), {}},         {QStringLiteral("title"), {}},      {QStringLiteral("glyph"), {}},
        {QStringLiteral("x"), {}},          {QStringLiteral("y"), {}},          {QStringLiteral("width"), {}},
        {QStringLiteral("height"), {}},     {QStringLiteral("color"), {}},      {QStringLiteral("done"), {}},
        {QStringLiteral("inProgress"), {}}, {QStringLiteral("borderStyle"), {}}, {QStringLiteral("dayOffset"), {}},
        {QStringLiteral("day"), {}},
    };
    for (int offset = m_built.first; offset <= m_built.second; ++offset) {
        const QDate day = start.addDays(offset);
        const QDateTime dayStartTime = DayMath::startOfDay(day);
        const QVariant dayStart = dayStartTime;
        const bool isToday = day == now;
        m_days.append(QVariantMap{
            {"offset", offset},
            {"x", Strip::dayX(offset, m_daysBefore)},
            {"date", dayStart},
            {"label", isToday ? QStringLiteral("Сегодня") : formatter.format(day, u"d MMM")},
            {"isToday", isToday},
        });
        const TimelineDayList list = index.timedDayListFor(day);
        m_blocks.reserve(m_blocks.size() + list.size());
        for (qsizetype row = 0; row < list.size(); ++row) {
            const Activity& a = list[row];
            const auto& entry = list.entry(row);
            // The row in the day's list sets the block's place. startMinute is read without a
            // test, so this relies on the timed list holding only entries that have a start.
            const auto geometry
                = Strip::block(offset, m_daysBefore, m_daysAfter, static_cast<int>(row), *entry.startMinute,
                               TimelineDayLayout::lengthMinutes(entry.startMinute, entry.endMinute));
            // The copy shares its tree with kBlockKeys until begin() detaches it, so the writes
            // below never reach the static map. Values go in by position: a new key needs its
            // value at its sorted place, for example "end" between done and glyph, or the later
            // values land under the wrong keys.
            QVariantMap block = kBlockKeys;
            // In the keys' order: borderStyle, color, day, dayOffset, done,
            // glyph, height, id, inProgress, title, width, x, y.
            auto value = block.begin();
            (value++).value() = style;
            (value++).value() = UniversalActivityCard::accentColor(a, m_colors);
            (value++).value() = dayStart;
            (value++).value() = offset;
            (value++).value() = TimelineDayLayout::isDoneOnDay(a, dayStartTime);
            (value++).value() = UniversalActivityCard::glyphOf(a);
            (value++).value() = Strip::kBlockHeight;
            (value++).value() = a.id;
            (value++).value() = TimelineInProgress::shown(a, m_settingsBloc.data());
            (value++).value() = a.title;
            (value++).value() = geometry.width;
            (value++).value() = geometry.left;
            value.value() = geometry.top;
            m_blocks.append(std::move(block));
        }
    }
    m_nowMarker.clear();
    // The marker's x is worked out from the days before and the time alone, which puts it in the
    // column of the start day; it is therefore shown only when that day is today.
    if (start == now) {
        m_nowMarker = {{"visible", true},
                       {"x", Strip::nowX(m_daysBefore, m_now.time())},
                       {"y", Strip::kNowTop},
                       {"width", Strip::kNowWidth},
                       {"height", Strip::nowHeight(m_rows)}};
    } else {
        m_nowMarker = {{"visible", false}};
    }
    // Sent once days, blocks and marker are all in place, so that a handler reads them from the
    // same build.
    emit contentChanged();
}

} // namespace orvane
