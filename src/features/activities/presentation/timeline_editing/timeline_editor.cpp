/*
 * Turns taps and drags on the hour grid into detail overlays and time changes. A gesture starts by
 * copying the block's data and geometry from the controller; its planner then follows the pointer,
 * and the change it gives at the end goes to the session, which may ask before sending. Move and
 * resize exclude each other, and taps are ignored while either runs. The edit properties are read
 * straight from the planners, so editChanged has to follow each change of planner state.
 */
#include "features/activities/presentation/timeline_editing/timeline_editor.h"

#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"
#include "features/activities/presentation/timeline_editing/timeline_time_snap.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace Layout = TimelineDayLayout;

TimelineEditor::TimelineEditor(QObject* parent)
    : QObject(parent)
{
}

TimelineEditor::~TimelineEditor() = default;

// The QML engine calls this after the initial properties are set, so install sees what was given
// and fills in the rest. An editor built directly in C++ gets its defaults only if this is called.
void TimelineEditor::componentComplete()
{
    m_session.install(qmlEngine(this));
}

void TimelineEditor::setClock(const Clock* clock)
{
    m_session.setClock(clock);
}

void TimelineEditor::setIdSource(IdSource ids)
{
    m_session.setIdSource(std::move(ids));
}

void TimelineEditor::setHolder(std::optional<ActivitiesHolderPort> holder)
{
    m_session.setHolder(std::move(holder));
}

void TimelineEditor::setQuestion(AskChoice ask)
{
    m_session.setQuestion(std::move(ask));
}

void TimelineEditor::setDetailOpener(OpenDetail open)
{
    m_session.setDetailOpener(std::move(open));
}

void TimelineEditor::setController(TimelineController* controller)
{
    if (controller == m_controller) {
        return;
    }
    m_controller = controller;
    emit controllerChanged();
}

void TimelineEditor::setActivitiesBloc(QObject* bloc)
{
    if (bloc == m_session.activitiesBloc()) {
        return;
    }
    m_session.setActivitiesBloc(bloc);
    emit activitiesBlocChanged();
}

QString TimelineEditor::movingId() const
{
    return m_move.block() ? m_move.block()->shown.id : QString();
}

int TimelineEditor::movingDayIndex() const
{
    // -1 means no move, since 0 is a valid column.
    return m_move.block() ? m_move.block()->dayIndex : -1;
}

double TimelineEditor::moveOffsetX() const
{
    // The shift is not rounded, so the block glides between columns: 1.25 days at a width of 80
    // gives 120 minus 20, that is 100.
    return m_move.block() ? m_move.dayShift() * m_move.block()->dayWidth : 0.0;
}

QString TimelineEditor::moveLabel() const
{
    return m_move.isActive() ? TimelineTimeSnap::label(m_move.time()) : QString();
}

QString TimelineEditor::resizingId() const
{
    return m_resize.block() ? m_resize.block()->shown.id : QString();
}

int TimelineEditor::resizingDayIndex() const
{
    return m_resize.block() ? m_resize.block()->dayIndex : -1;
}

double TimelineEditor::resizeHeight() const
{
    // The planner's height covers the whole slot; the inset that gestureBlock added comes off
    // again, and the floor of 0 covers slots smaller than the inset.
    return m_resize.isActive() ? std::max(0.0, m_resize.height() - Layout::kBlockInset) : 0.0;
}

QString TimelineEditor::resizeLabel() const
{
    return m_resize.isActive() ? QStringLiteral("→ ") + TimelineTimeSnap::label(m_resize.time()) : QString();
}

// Gives none unless the day is visible, the activity is listed and drawn on it, and it has a
// start. The result is a copy, so a later change of zoom, column width or activity does not
// disturb a running gesture.
std::optional<TimelineGestureBlock> TimelineEditor::gestureBlock(const QString& id, int dayIndex) const
{
    if (!m_controller) {
        return std::nullopt;
    }
    const QList<QDate> days = m_controller->navigation().visibleDays();
    if (dayIndex < 0 || dayIndex >= days.size()) {
        return std::nullopt;
    }
    const QDate day = days[dayIndex];
    const auto shownList = m_controller->dayIndex().activitiesForDay(day);
    const auto shown = std::find_if(shownList.cbegin(), shownList.cend(),
                                    [&id](const Activity& a) { return a.id == id; });
    const QVariantList blocks = m_controller->blocks();
    // The drawn entry is needed for its height. The id alone could match the same series in
    // another column.
    const auto drawn = std::find_if(blocks.cbegin(), blocks.cend(), [&](const QVariant& b) {
        const QVariantMap map = b.toMap();
        return map.value("id").toString() == id && map.value("dayIndex").toInt() == dayIndex;
    });
    if (shown == shownList.cend() || drawn == blocks.cend()) {
        return std::nullopt;
    }
    const auto start = Layout::startMinutes(*shown);
    if (!start) {
        return std::nullopt;
    }
    TimelineGestureBlock block;
    block.shown = *shown;
    block.day = day;
    block.dayIndex = dayIndex;
    block.daysCount = static_cast<int>(days.size());
    block.hourHeight = m_controller->hourHeight();
    block.dayWidth = m_controller->dayWidth();
    // A start at 9:30 is 570 minutes, so at an hour height of 50 the top is 475.
    block.top = *start / 60.0 * block.hourHeight;
    // Drawn heights exclude the inset, while the planners work with the full slot.
    block.height = drawn->toMap().value("height").toDouble() + Layout::kBlockInset;
    return block;
}

std::optional<Activity> TimelineEditor::storedActivity(const QString& id) const
{
    // Without a controller there is no shown list to fall back on, so only the holder can supply
    // the activity.
    return m_session.stored(id, m_controller ? m_controller->activities() : QList<Activity>());
}

void TimelineEditor::tapBlock(const QString& id, int dayIndex)
{
    if (isMoving() || isResizing() || !m_controller) {
        return;
    }
    const QList<QDate> days = m_controller->navigation().visibleDays();
    const auto stored = storedActivity(id);
    if (!stored || dayIndex < 0 || dayIndex >= days.size()) {
        return;
    }
    // The tapped day travels beside the activity, because one stored series stands for many days.
    openDetail(ActivityDetailArgs{stored, std::nullopt, DayMath::startOfDay(days[dayIndex])});
}

void TimelineEditor::tapGrid(double x)
{
    if (isMoving() || isResizing() || !m_controller) {
        return;
    }
    const QList<QDate> days = m_controller->navigation().visibleDays();
    // Columns begin after the gutter, so a negative value means the tap fell inside it.
    const double inColumns = x - Layout::kGutter;
    if (inColumns < 0 || days.isEmpty()) {
        return;
    }
    const double width = m_controller->dayWidth();
    // A width of 0, before any layout, picks the first column instead of dividing by zero. With
    // three columns of 100, 250 gives column 2, and 350 gives 3, which the clamp below brings back
    // to 2.
    const int column = width > 0 ? static_cast<int>(std::floor(inColumns / width)) : 0;
    const QDate day = days[std::clamp(column, 0, static_cast<int>(days.size()) - 1)];
    openDetail(ActivityDetailArgs{std::nullopt, ActivityType::task, DayMath::startOfDay(day)});
}

void TimelineEditor::openDetail(ActivityDetailArgs args)
{
    // Capturing `this` relies on the session calling back only while the owner passed here, this
    // editor, is alive.
    m_session.openDetail(this, std::move(args), [this] { emit overlayClosed(); });
}

void TimelineEditor::startMove(const QString& id, int dayIndex, double x, double y)
{
    if (isMoving() || isResizing()) {
        return;
    }
    // If the block can't be resolved the planner stays idle, and the moveTo and cancelMove calls
    // that follow do nothing.
    if (const auto block = gestureBlock(id, dayIndex)) {
        m_move.start(*block, QPointF(x, y));
        emit editChanged();
    }
}

void TimelineEditor::moveTo(double x, double y)
{
    if (!isMoving()) {
        return;
    }
    m_move.update(QPointF(x, y));
    emit editChanged();
}

void TimelineEditor::endMove()
{
    // finish clears the move before apply runs, so the grid has already left its moving state when
    // a series change opens the question.
    const auto change = m_move.finish();
    emit editChanged();
    if (change) {
        apply(*change);
    }
}

void TimelineEditor::cancelMove()
{
    if (!isMoving()) {
        return;
    }
    m_move.cancel();
    emit editChanged();
}

void TimelineEditor::startResize(const QString& id, int dayIndex, double y)
{
    if (isMoving() || isResizing()) {
        return;
    }
    if (const auto block = gestureBlock(id, dayIndex)) {
        m_resize.start(*block, y);
        emit editChanged();
    }
}

void TimelineEditor::resizeTo(double y)
{
    if (!isResizing()) {
        return;
    }
    m_resize.update(y);
    emit editChanged();
}

void TimelineEditor::endResize()
{
    // Read before finish, which clears the state. The returned change can't stand in for it: a
    // resize that ran may still give none, and the view must be told that it ended.
    const bool wasResizing = isResizing();
    const auto change = m_resize.finish();
    if (wasResizing) {
        emit editChanged();
    }
    if (change) {
        apply(*change);
    }
}

void TimelineEditor::cancelResize()
{
    if (!isResizing()) {
        return;
    }
    m_resize.cancel();
    emit editChanged();
}

void TimelineEditor::apply(const TimelineTimeChange& change)
{
    // Whether to ask depends on the stored activity, as the shown copy has the day's overrides
    // written in. The shown copy serves only when the stored one can't be found.
    m_session.apply(this, change, storedActivity(change.activity.id).value_or(change.activity));
}

} // namespace orvane
