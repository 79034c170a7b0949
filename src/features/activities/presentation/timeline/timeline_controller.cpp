/*
 * Combines the held activity lists, the navigation state and the view's measurements into the day
 * headers, blocks, now line and progress that the timeline shows. Inputs are stored by the setters
 * and turned into results by rebuild, which does nothing before componentComplete and is put off
 * while the timeline is inactive. Navigation changes go through m_nav, then navChanged, then
 * rebuild, so that signals to the parent and scroll requests follow with the new days in place.
 * Scroll targets wait until the view is ready.
 */
#include "features/activities/presentation/timeline/timeline_controller.h"

#include "core/utils/clock.h"
#include "core/utils/date_formatter.h"
#include "core/widgets/page_context.h"
#include "core/widgets/universal_activity_card.h"
#include "features/activities/domain/entities/activity_extensions.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"
#include "features/activities/presentation/timeline/timeline_held_lists.h"
#include "features/activities/presentation/timeline/timeline_in_progress.h"
#include "features/activities/presentation/timeline/timeline_tag_filter.h"

#include <QQmlEngine>

#include <algorithm>

namespace orvane {

namespace Layout = TimelineDayLayout;

namespace {

// Critical leaves the switch for the final return, so a value outside the four cases gets the
// critical colour as well.
QColor priorityColor(ActivityPriority priority, const AppColors& colors)
{
    switch (priority) {
    case ActivityPriority::low:
        return colors.priorityLow();
    case ActivityPriority::medium:
        return colors.priorityMedium();
    case ActivityPriority::high:
        return colors.priorityHigh();
    case ActivityPriority::critical:
        break;
    }
    return colors.priorityCritical();
}

QString startTimeText(const Activity& activity)
{
    const auto start = ActivityEffective::effectiveDueTime(activity);
    return start ? start->toLocalTime().toString(QStringLiteral("HH:mm")) : QString();
}

// An activity without a start gives an empty text even if it has an end. With both it reads like
// "09:00–10:30".
QString timeText(const Activity& activity)
{
    QString text = startTimeText(activity);
    if (text.isEmpty()) {
        return text;
    }
    if (const auto end = ActivityEffective::effectiveEndTime(activity)) {
        text += QStringLiteral("–") + end->toLocalTime().toString(QStringLiteral("HH:mm"));
    }
    return text;
}

} // namespace

// The navigation made here is a placeholder that componentComplete replaces once the initial
// properties are known. The timer is set up but not started, so no tick comes before then.
TimelineController::TimelineController(QObject* parent)
    : QObject(parent)
    , m_nav(1, false, std::nullopt, QDate::currentDate())
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &TimelineController::tick);
}

TimelineController::~TimelineController() = default;

// The order matters: the clock gives m_now, today() reads m_now, and the navigation needs today().
// m_complete must be set before rebuild, which otherwise returns at once. The closing scroll is
// held back if the view is not ready.
void TimelineController::componentComplete()
{
    // A clock given through setClock beforehand is kept. Otherwise the engine's page context
    // supplies it, with the system clock as the fallback.
    if (m_clock == nullptr) {
        const auto* context = PageContext::installedOn(qmlEngine(this));
        m_clock = context != nullptr ? &context->clock() : &SystemClock::instance();
    }
    m_now = m_clock->now();
    std::optional<QDate> start;
    if (m_initialStartDay.isValid()) {
        start = DayMath::dayOf(m_initialStartDay);
    }
    m_nav = TimelineNavigation(m_initialDaysCount, m_forceDaysMode, start, today());
    m_complete = true;
    m_timer.start();
    readLists();
    rebuild();
    emit navChanged();
    scrollToNow();
}

// Stores the pointer alone, so the clock must outlive its use here. m_now keeps its old value
// until componentComplete or the next tick.
void TimelineController::setClock(const Clock* clock)
{
    m_clock = clock;
}

void TimelineController::setLists(const QList<Activity>& activities, const QList<ActivityException>& exceptions)
{
    m_heldActivities = activities;
    m_heldExceptions = exceptions;
    filterLists();
    rebuild();
}

void TimelineController::setTagFilter(const QString& tagId)
{
    if (tagId == m_tagFilter) {
        return;
    }
    m_tagFilter = tagId;
    // Sent before the lists are filtered, so a handler that needs the new blocks has to wait for
    // contentChanged.
    emit tagFilterChanged();
    filterLists();
    rebuild();
}

// Starts from the held lists each time, never from an earlier result, so changing or clearing the
// tag brings back what the last one hid. The exceptions are picked by the activities just kept, so
// those must be filtered first.
void TimelineController::filterLists()
{
    if (m_tagFilter.isEmpty()) {
        // Shared, so the day index still knows them for the same lists.
        m_activities = m_heldActivities;
        m_exceptions = m_heldExceptions;
        return;
    }
    m_activities = TimelineTagFilter::activitiesWithTag(m_heldActivities, m_tagFilter);
    m_exceptions = TimelineTagFilter::exceptionsOf(m_heldExceptions, m_activities);
}

// Builds activities from plain maps with days counted from today. A missing number reads as 0 and
// a missing or malformed time leaves that field unset. With dayOffset 1 and start "09:00" the
// activity is due tomorrow at 09:00. The end is put on the same day as the start, even when its
// time is earlier.
void TimelineController::setActivitiesFromMaps(const QVariantList& maps)
{
    const QDate base = today();
    QList<Activity> activities;
    for (const auto& entry : maps) {
        const QVariantMap map = entry.toMap();
        Activity a;
        a.id = map.value("id").toString();
        a.title = map.value("title").toString();
        a.createdAt = DayMath::startOfDay(base).addSecs(map.value("createdMinute").toInt() * 60);
        a.description = map.value("description").toString();
        a.periodicity = enumFromIndex<ActivityPeriodicity>(map.value("periodicity").toInt())
                            .value_or(ActivityPeriodicity::none);
        // An absent key would read as 0 and replace the entity's default order, so the key is
        // checked first.
        if (map.contains("sortOrder")) {
            a.sortOrder = map.value("sortOrder").toInt();
        }
        const QDate day = base.addDays(map.value("dayOffset").toInt());
        if (!map.value("undated").toBool()) {
            a.dueDate = DayMath::startOfDay(day);
        }
        const QTime start = QTime::fromString(map.value("start").toString(), QStringLiteral("HH:mm"));
        const QTime end = QTime::fromString(map.value("end").toString(), QStringLiteral("HH:mm"));
        if (start.isValid()) {
            a.dueTime = QDateTime(day, start);
        }
        if (end.isValid()) {
            a.endTime = QDateTime(day, end);
        }
        a.type = enumFromIndex<ActivityType>(map.value("type").toInt()).value_or(ActivityType::habit);
        a.status = enumFromIndex<ActivityStatus>(map.value("status").toInt()).value_or(ActivityStatus::notStarted);
        a.priority = enumFromIndex<ActivityPriority>(map.value("priority").toInt()).value_or(ActivityPriority::low);
        activities.append(a);
    }
    setLists(activities, {});
}

void TimelineController::setActivitiesBloc(QObject* bloc)
{
    if (!watchActivitiesBloc(m_activitiesBloc, bloc, this, [this] { readBloc(); })) {
        return;
    }
    emit activitiesBlocChanged();
    readBloc();
}

// Blocks carry their in-progress mark and border style as plain values read from this object, so a
// new one needs a rebuild.
void TimelineController::setSettingsBloc(QObject* bloc)
{
    if (bloc == m_settingsBloc) {
        return;
    }
    m_settingsBloc = bloc;
    emit settingsChanged();
    rebuild();
}

// Without a bloc of the expected type the lists stay as they are and the content is just built
// again. With one, a rebuild follows only if readLists took lists from it.
void TimelineController::readBloc()
{
    const auto* holder = qobject_cast<const ActivitiesBloc*>(m_activitiesBloc.data());
    if (holder == nullptr) {
        rebuild();
        return;
    }
    if (readLists()) {
        rebuild();
    }
}

bool TimelineController::readLists()
{
    if (!takeHeldLists(m_activitiesBloc.data(), m_heldActivities, m_heldExceptions)) {
        return false;
    }
    filterLists();
    return true;
}

// Built on first use and kept while it still covers the current lists. The reference is good until
// a call made after the lists changed, which may replace the index, so it should not be stored.
const TimelineDayIndex& TimelineController::dayIndex() const
{
    if (!m_index || !m_index->isOver(m_activities, m_exceptions)) {
        m_index = std::make_shared<const TimelineDayIndex>(m_activities, m_exceptions);
    }
    return *m_index;
}

void TimelineController::setInitialStartDay(const QDateTime& day)
{
    if (day == m_initialStartDay) {
        return;
    }
    // Read once, when the timeline is created.
    m_initialStartDay = day;
    emit initialsChanged();
}

// Before completion the count is just stored, and componentComplete passes it to the navigation.
void TimelineController::setInitialDaysCount(int count)
{
    if (count == m_initialDaysCount) {
        return;
    }
    m_initialDaysCount = count;
    emit initialsChanged();
    // A parent change is followed as if chosen here, without telling the
    // parent back.
    if (m_complete && count != m_nav.daysCount()) {
        apply(m_nav.changeDaysCount(count, {std::nullopt, true, false}, today(), m_offset));
    }
}

// Stored for componentComplete, which hands it to the navigation. Setting it later leaves the
// current display mode alone.
void TimelineController::setForceDaysMode(bool force)
{
    if (force == m_forceDaysMode) {
        return;
    }
    m_forceDaysMode = force;
    emit initialsChanged();
}

void TimelineController::setWidth(double width)
{
    if (qFuzzyCompare(width, m_width)) {
        return;
    }
    m_width = width;
    emit layoutChanged();
    rebuild();
}

void TimelineController::setWindowWidth(double width)
{
    if (qFuzzyCompare(width, m_windowWidth)) {
        return;
    }
    m_windowWidth = width;
    emit layoutChanged();
    rebuild();
}

// Has no equality check, so each assignment rebuilds. The blocks and the progress hold resolved
// colours and would otherwise keep the old palette.
void TimelineController::setColors(const AppColors& colors)
{
    m_colors = colors;
    emit layoutChanged();
    rebuild();
}

void TimelineController::setViewReady(bool ready)
{
    if (ready == m_viewReady) {
        return;
    }
    m_viewReady = ready;
    emit viewReadyChanged();
    if (m_viewReady && m_pendingScroll) {
        // Copied and cleared before the request, so that a scroll asked for while this one is
        // handled is not wiped out afterwards.
        const ScrollTarget target = *m_pendingScroll;
        m_pendingScroll.reset();
        requestScroll(target);
    }
}

void TimelineController::setActive(bool active)
{
    if (active == m_active) {
        return;
    }
    m_active = active;
    emit activeChanged();
    // Makes up for the rebuilds skipped while inactive with a single one, and does none if nothing
    // came in.
    if (m_active && m_stale) {
        rebuild();
    }
}

QDateTime TimelineController::startDay() const
{
    return DayMath::startOfDay(m_nav.startDay());
}

bool TimelineController::showsGrid() const
{
    return m_nav.displayMode() != TimelineDisplayMode::calendar || isListView();
}

// The same condition as `grid` in rebuild: the slider shows exactly when blocks are built.
bool TimelineController::showsSlider() const
{
    return m_nav.displayMode() == TimelineDisplayMode::days && !isListView();
}

// In the hour grid the pill starts past the column of hour labels; elsewhere the plain margin is
// enough.
double TimelineController::pillLeftMargin() const
{
    if (m_nav.displayMode() != TimelineDisplayMode::days || isListView()) {
        return kPillMargin;
    }
    return Layout::kGridPadLeft + Layout::kGutter + kPillGutterGap;
}

double TimelineController::hourHeight() const
{
    // The window's width decides the hour height, and the timeline's own width stands in until the
    // window's is set.
    return Layout::hourHeight(m_windowWidth > 0 ? m_windowWidth : m_width);
}

double TimelineController::dayWidth() const
{
    // The day count is kept at one or more, so an empty range cannot lead to a division by zero.
    return Layout::dayWidth(m_width, std::max<qsizetype>(1, m_nav.visibleDays().size()));
}

// Hour lines and separators are worked out from the ratio whenever they are read, so the two
// signals are enough and no rebuild is needed. Zero and negative ratios are ignored.
void TimelineController::setDevicePixelRatio(double ratio)
{
    if (ratio <= 0 || qFuzzyCompare(ratio, m_devicePixelRatio)) {
        return;
    }
    m_devicePixelRatio = ratio;
    emit layoutChanged();
    emit contentChanged();
}

double TimelineController::hairlineWidth() const
{
    return Layout::hairline(Layout::kHairline, m_devicePixelRatio).thickness;
}

double TimelineController::hairlineOpacity() const
{
    return Layout::hairline(Layout::kHairline, m_devicePixelRatio).opacity;
}

QVariantList TimelineController::hourLines() const
{
    QVariantList lines;
    for (const auto& line : Layout::hourLines(hourHeight())) {
        const auto drawn = Layout::hairline(line.strong ? 1 : Layout::kHairline, m_devicePixelRatio);
        lines.append(QVariantMap{{"y", Layout::snapToPixel(line.y, m_devicePixelRatio)},
                                 {"strong", line.strong},
                                 {"label", line.label},
                                 {"lineX", Layout::kGutter},
                                 {"thickness", drawn.thickness},
                                 {"opacity", drawn.opacity}});
    }
    return lines;
}

QVariantList TimelineController::separators() const
{
    QVariantList xs;
    // Starts at 1 because lines go between columns: three days of 100 px give lines at 100 and 200
    // px past the gutter.
    for (qsizetype d = 1; d < m_days.size(); ++d) {
        xs.append(Layout::snapToPixel(d * dayWidth() + Layout::kGutter, m_devicePixelRatio));
    }
    return xs;
}

// Uses the stored time rather than the system clock, so everything built in one pass agrees on the
// day. After midnight the day changes with the next tick. The system time serves until m_now is
// first set.
QDate TimelineController::today() const
{
    return DayMath::dayOf(m_now.isValid() ? m_now : QDateTime::currentDateTime());
}

// Carries out what a navigation change asks for. The content is rebuilt before the parent is told
// and before any scroll, so handlers already see the new days. If nothing changed, no signal is
// sent at all.
void TimelineController::apply(const TimelineNavigation::Effects& effects)
{
    if (!effects.changed) {
        return;
    }
    emit navChanged();
    rebuild();
    if (effects.notifyDaysCount) {
        emit daysCountChosen(*effects.notifyDaysCount);
    }
    if (effects.jumpToTop) {
        emit jumpToTopRequested();
    }
    if (effects.scrollToNow) {
        scrollToNow();
    }
}

// Moves back by the navigation's own step, not by a fixed day. startDayChosen comes last and
// carries the day after the move; next() mirrors this.
void TimelineController::previous()
{
    m_nav.shiftDays(-m_nav.stepDays());
    emit navChanged();
    rebuild();
    emit startDayChosen(startDay());
}

void TimelineController::next()
{
    m_nav.shiftDays(m_nav.stepDays());
    emit navChanged();
    rebuild();
    emit startDayChosen(startDay());
}

void TimelineController::titleTap()
{
    m_nav.setStartDay(today());
    emit navChanged();
    rebuild();
    emit startDayChosen(startDay());
    // The list draws no now line, so it gets the new day without a scroll.
    if (!isListView()) {
        scrollToNow();
    }
}

void TimelineController::pickDisplayMode(int mode)
{
    // The mode arrives as a plain number and is checked before the cast. The check relies on
    // calendar having the highest value, so a mode added after it would be refused here.
    if (mode < 0 || mode > static_cast<int>(TimelineDisplayMode::calendar)) {
        return;
    }
    apply(m_nav.pickDisplayMode(static_cast<TimelineDisplayMode>(mode), today(), m_offset));
}

void TimelineController::listTap()
{
    // Toggled first, so that the signal reports the new view. Unlike the signals in apply,
    // viewModeChosen is sent even if the navigation reports no change.
    apply(m_nav.toggleList(today()));
    emit viewModeChosen(isListView());
}

void TimelineController::sliderMoved(double value)
{
    // Rounds to the nearest whole day, with halves going up: 2.5 becomes 3. An unchanged count is
    // ignored only in days mode; in another mode it still goes to the navigation.
    const int count = static_cast<int>(std::lround(value));
    if (count == m_nav.daysCount() && m_nav.displayMode() == TimelineDisplayMode::days) {
        return;
    }
    apply(m_nav.changeDaysCount(count, {}, today(), m_offset));
}

void TimelineController::openDay(const QDateTime& day)
{
    if (!day.isValid()) {
        return;
    }
    // The parent builds the timeline again for the new count from its own
    // start day: it learns the tapped day first.
    emit startDayChosen(DayMath::startOfDay(DayMath::dayOf(day)));
    apply(m_nav.changeDaysCount(1, {DayMath::dayOf(day), true, true}, today(), m_offset));
}

// The offset is remembered because later mode and day-count changes hand it to the navigation.
// navChanged is sent just when the navigation reports a change, which keeps ordinary scrolling
// cheap.
void TimelineController::scrolled(double offset)
{
    m_offset = offset;
    if (m_nav.onScroll(offset, true)) {
        emit navChanged();
    }
}

// Leaves the scroll lead above the target time. At an hour height of 60, minute 90 gives 90 less
// the lead. Times near midnight can come out negative, and clampOffset brings such a target into
// the scroll range.
double TimelineController::offsetForMinutes(int minutes) const
{
    return minutes / 60.0 * hourHeight() - kScrollLead;
}

// While the view is not ready the target is kept as a kind and a minute, not as pixels, so the
// offset is worked out with the hour height and time that hold when it is sent. A later request
// replaces a waiting one.
void TimelineController::requestScroll(const ScrollTarget& target)
{
    if (!m_viewReady) {
        m_pendingScroll = target;
        return;
    }
    double offset = 0;
    switch (target.kind) {
    case ScrollTarget::Kind::now: {
        const QTime time = m_now.toLocalTime().time();
        offset = offsetForMinutes(time.hour() * 60 + time.minute());
        break;
    }
    case ScrollTarget::Kind::top:
        break;
    case ScrollTarget::Kind::minute:
        offset = offsetForMinutes(target.minute);
        break;
    }
    emit scrollRequested(offset, target.durationMs);
}

void TimelineController::scrollToNow()
{
    requestScroll({ScrollTarget::Kind::now, 0, kScrollToNowMs});
}

// Takes either an activity or its id as a string; other types are ignored.
void TimelineController::scrollToActivityValue(const QVariant& activity)
{
    if (activity.metaType() == QMetaType::fromType<Activity>()) {
        scrollToActivity(activity.value<Activity>());
    } else if (activity.typeId() == QMetaType::QString) {
        scrollToActivityId(activity.toString());
    }
}

void TimelineController::scrollToActivityId(const QString& id)
{
    // Searches the filtered list, so an id hidden by the tag filter is not found and nothing
    // scrolls.
    const auto found = std::find_if(m_activities.cbegin(), m_activities.cend(),
                                    [&id](const Activity& a) { return a.id == id; });
    if (found != m_activities.cend()) {
        scrollToActivity(*found);
    }
}

void TimelineController::scrollToActivity(const Activity& activity)
{
    // Compares with the first day alone: with Monday to Wednesday on view, an activity due on
    // Tuesday still makes Tuesday the first day. The rebuild comes before the scroll request, and
    // startDayChosen is not sent.
    if (activity.dueDate && DayMath::dayOf(*activity.dueDate) != m_nav.startDay()) {
        m_nav.setStartDay(DayMath::dayOf(*activity.dueDate));
        emit navChanged();
        rebuild();
    }
    if (const auto start = Layout::startMinutes(activity)) {
        requestScroll({ScrollTarget::Kind::minute, *start, kScrollToActivityMs});
    } else {
        // Without a start time, a dated activity scrolls to the top of its day and an undated one
        // to the current time.
        requestScroll({activity.dueDate ? ScrollTarget::Kind::top : ScrollTarget::Kind::now, 0, kScrollToActivityMs});
    }
}

double TimelineController::clampOffset(double target, double maxExtent) const
{
    // Content shorter than the view can make maxExtent negative; the inner max keeps the bounds in
    // order, and the result is then 0.
    return std::clamp(target, 0.0, std::max(0.0, maxExtent));
}

// Refreshes all that depends on the time: today's mark, the faded past blocks and the now line.
// navChanged goes out too, since the day itself may have changed.
void TimelineController::tick()
{
    if (m_clock == nullptr) {
        return;
    }
    m_now = m_clock->now();
    emit navChanged();
    rebuild();
}

bool TimelineController::inProgressShown(const Activity& activity) const
{
    return TimelineInProgress::shown(activity, m_settingsBloc.data());
}

int TimelineController::inProgressStyle() const
{
    return TimelineInProgress::style(m_settingsBloc.data());
}

// Builds all results afresh from the current inputs and announces them once at the end, so that
// handlers of contentChanged never read a half-filled list. The calculation reads m_now
// throughout, so the blocks and the now line share one moment.
void TimelineController::rebuild()
{
    if (!m_complete) {
        return;
    }
    if (!m_active) {
        // Remembered so that setActive can catch up when the timeline is shown again.
        m_stale = true;
        return;
    }
    m_stale = false;
    const TimelineDayIndex& index = dayIndex();
    const QList<QDate> visible = m_nav.visibleDays();
    const double hour = hourHeight();
    const double width = dayWidth();
    const QDate now = today();
    const DateFormatter ru(DateFormatter::Language::Russian);
    const int style = inProgressStyle();

    m_days.clear();
    m_blocks.clear();
    // The blocks and the now line belong to the hour grid: the card view,
    // the list and the month draw none.
    const bool grid = m_nav.displayMode() == TimelineDisplayMode::days && !isListView();
    QList<TimelineDayList> dayLists;
    for (int d = 0; d < visible.size(); ++d) {
        const QDate day = visible[d];
        const QDateTime dayStart = DayMath::startOfDay(day);
        m_days.append(QVariantMap{{"date", dayStart},
                                  {"weekday", ru.format(day, u"E").toUpper()},
                                  {"dayNumber", day.day()},
                                  {"isToday", day == now},
                                  {"columnWidth", width}});
        // The other views still need the day entries added above, so just the blocks are skipped.
        if (!grid) {
            continue;
        }
        TimelineDayList timed = index.timedDayListFor(day);
        // Placements are matched to activities by position, so the list must not be reordered or
        // filtered between here and the loop.
        const auto placements = Layout::resolveColumns(timed);
        for (qsizetype i = 0; i < timed.size(); ++i) {
            const Activity& a = timed[i];
            const auto& entry = timed.entry(i);
            // The start minute is read without a check, so every entry of the timed list must have
            // one. The end may be absent and is passed on as it is.
            const auto g = Layout::blockGeometry(*entry.startMinute, entry.endMinute, placements[i], d, hour, width);
            m_blocks.append(QVariantMap{
                {"id", a.id},
                {"title", a.title},
                {"timeText", timeText(a)},
                {"startTimeText", startTimeText(a)},
                {"x", g.x},
                {"y", g.y},
                {"width", g.width},
                {"height", g.height},
                {"color", UniversalActivityCard::accentColor(a, m_colors)},
                {"priorityColor", priorityColor(a.priority, m_colors)},
                {"opacity", Layout::isActivityPast(a, day, m_now) ? Layout::kPastOpacity : 1.0},
                {"done", Layout::isDoneOnDay(a, dayStart)},
                {"inProgress", inProgressShown(a)},
                {"borderStyle", style},
                {"compact", visible.size() > 1},
                {"dayIndex", d},
            });
        }
        // Moved once its blocks are built, so `timed` must not be used after this. One list is
        // added per visible day, which keeps dayLists in step with `visible` for the now line.
        dayLists.append(std::move(timed));
    }

    m_nowLine.clear();
    if (const auto line = grid ? Layout::nowLineOfDayLists(visible, dayLists, m_now, hour, width) : std::nullopt) {
        m_nowLine = {{"visible", true}, {"x", line->x}, {"y", line->y}, {"width", line->width}};
    } else {
        m_nowLine = {{"visible", false}};
    }

    // Counts the first visible day alone, however many days are shown.
    const auto [done, total] = index.progressForDay(m_nav.startDay());
    // A day with no activities gets 0 instead of a division by zero, so it shows "0/0" in purple
    // rather than as completed.
    const double ratio = total == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(total);
    // 1 of 3 is purple, 2 of 4 reaches 0.5 and takes the warning colour, and 4 of 4 takes the
    // success colour.
    const QColor accent = ratio >= 1 ? m_colors.success() : ratio >= 0.5 ? m_colors.warning() : m_colors.accentPurple();
    m_progress = {{"total", total},
                  {"done", static_cast<int>(done)},
                  {"ratio", std::clamp(ratio, 0.0, 1.0)},
                  {"accent", accent},
                  {"text", ratio >= 1 ? QStringLiteral("🎉 Всё выполнено")
                                      : QStringLiteral("%1/%2").arg(done).arg(total)}};
    emit contentChanged();
}

} // namespace orvane
