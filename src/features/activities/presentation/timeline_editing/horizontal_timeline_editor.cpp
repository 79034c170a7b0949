/*
 * Turns pointer events on the strip's blocks into edits. A press is remembered, pointerMoved may
 * promote it to a drag, and release either drops that drag or treats the press as a click that
 * opens the detail. The controller is frozen from the start of a drag until endDrag, so each way
 * out of a drag has to pass through there. Stored activities, commands and dialogs go through the
 * edit session, and changed tells the outside that an edit was sent or a detail closed.
 */
#include "features/activities/presentation/timeline_editing/horizontal_timeline_editor.h"

#include "core/utils/snackbar_utils.h"
#include "core/widgets/overlay_host.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/timeline/horizontal_timeline_layout.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"
#include "features/activities/presentation/timeline/timeline_list_sections.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace Strip = HorizontalTimelineLayout;

HorizontalTimelineEditor::HorizontalTimelineEditor(QObject* parent)
    : QObject(parent)
{
}

// An editor destroyed in the middle of a drag would otherwise leave the controller frozen. The
// QPointer is null if the controller went first.
HorizontalTimelineEditor::~HorizontalTimelineEditor()
{
    if (m_controller) {
        m_controller->setFrozen(false);
    }
}

void HorizontalTimelineEditor::componentComplete()
{
    m_session.install(qmlEngine(this));
}

void HorizontalTimelineEditor::setController(HorizontalTimelineController* controller)
{
    if (controller == m_controller) {
        return;
    }
    m_controller = controller;
    emit controllerChanged();
}

void HorizontalTimelineEditor::setActivitiesBloc(QObject* bloc)
{
    if (bloc == m_session.activitiesBloc()) {
        return;
    }
    m_session.setActivitiesBloc(bloc);
    emit activitiesBlocChanged();
}

QString HorizontalTimelineEditor::dragId() const
{
    return m_drag.block() ? m_drag.block()->shown.id : QString();
}

// Zero is also a real offset, that of the start day, so isDragging has to tell whether it means
// anything.
int HorizontalTimelineEditor::dragDayOffset() const
{
    return m_drag.block() ? m_drag.block()->dayOffset : 0;
}

int HorizontalTimelineEditor::cursorAt(double x, double width, bool hovered, bool dragged)
{
    // Dragging is tested first, so the closed hand stays when the pointer slides off the block or
    // over an edge.
    if (dragged) {
        return Qt::ClosedHandCursor;
    }
    if (!hovered) {
        return Qt::PointingHandCursor;
    }
    if (HorizontalTimelineDrag::modeAt(x, width) != HorizontalDragMode::move) {
        return Qt::SizeHorCursor;
    }
    return Qt::OpenHandCursor;
}

void HorizontalTimelineEditor::press(const QString& id, int dayOffset, double x, double sceneX, double sceneY,
                                     bool mouse)
{
    // A second press during a drag is ignored; without a drag it replaces the earlier one.
    if (m_drag.isActive()) {
        return;
    }
    m_press = Press{id, dayOffset, x, sceneX, sceneY, mouse, 0};
}

void HorizontalTimelineEditor::pointerMoved(double sceneX, double sceneY)
{
    if (!m_press) {
        return;
    }
    const double dx = sceneX - m_press->sceneX;
    const double dy = sceneY - m_press->sceneY;
    // The farthest distance is kept, not the current one: a mouse that goes 5 away and comes back
    // is no longer a click.
    m_press->wandered = std::max(m_press->wandered, std::hypot(dx, dy));
    if (!m_drag.isActive()) {
        if (!m_press->mouse || !HorizontalTimelineDrag::startsDrag(dx, dy)) {
            return;
        }
        startDrag();
        // startDrag gives up without a controller or when the block is not shown on that day. The
        // press then stays, and the next move tries again.
        if (!m_drag.isActive()) {
            return;
        }
    }
    // dx counts from the press, so the distance spent on reaching the drag threshold is included
    // and the block catches up with the pointer.
    m_drag.update(dx);
    emit dragChanged();
}

void HorizontalTimelineEditor::startDrag()
{
    if (!m_controller) {
        return;
    }
    const auto shown = m_controller->shownOn(m_press->id, m_press->dayOffset);
    if (!shown) {
        return;
    }
    const Activity& a = shown->activity;
    // The geometry is computed from the layout for the activity as shown that day, with a missing
    // start taken as midnight.
    const auto geometry = Strip::block(m_press->dayOffset, m_controller->daysBefore(), m_controller->daysAfter(),
                                       shown->row, TimelineDayLayout::startMinutes(a).value_or(0),
                                       TimelineDayLayout::lengthMinutes(a));
    const HorizontalDragBlock block{a, m_controller->dayAt(m_press->dayOffset), m_press->dayOffset, geometry.left,
                                    geometry.width};
    m_drag.start(block, {m_controller->dayAt(0), m_controller->daysBefore(), m_controller->contentWidth()},
                 m_press->x);
    // Frozen only once the drag has really started, because the early returns above have no
    // matching endDrag.
    m_controller->setFrozen(true);
}

void HorizontalTimelineEditor::release()
{
    if (m_drag.isActive()) {
        drop();
        return;
    }
    // The press is taken out before use, so it is gone whether or not the pointer stayed within
    // the slop.
    const std::optional<Press> press = std::exchange(m_press, std::nullopt);
    if (press && press->wandered <= (press->mouse ? kMouseTapSlop : kTouchTapSlop)) {
        openDetail(press->id, press->dayOffset);
    }
}

void HorizontalTimelineEditor::cancel()
{
    if (m_drag.isActive()) {
        drop();
        return;
    }
    m_press.reset();
}

void HorizontalTimelineEditor::abandon()
{
    m_press.reset();
    // Listeners are told and the controller is unfrozen only if a drag was running; a mere press
    // ends silently.
    if (m_drag.isActive()) {
        m_drag.cancel();
        endDrag();
    }
}

void HorizontalTimelineEditor::endDrag()
{
    if (m_controller) {
        m_controller->setFrozen(false);
    }
    emit dragChanged();
}

void HorizontalTimelineEditor::drop()
{
    m_press.reset();
    // finish clears the drag before endDrag signals, so whoever reads the drag properties on
    // dragChanged finds them idle.
    const auto change = m_drag.finish();
    // The block shows at its old place until the holder's new lists come.
    endDrag();
    if (!change) {
        return;
    }
    const QList<Activity> shown = m_controller ? m_controller->activities() : QList<Activity>();
    // The dragged activity has its day's overrides written in, so the stored one is looked up for
    // the edit, and the dragged one serves only if none is found.
    const Activity stored = m_session.stored(change->activity.id, shown).value_or(change->activity);
    m_session.apply(this, *change, stored, [this](std::optional<RecurringTimeEditChoice> choice) {
        // An empty choice differs from thisOnly too, so changed is also emitted when no choice is
        // passed.
        if (choice != RecurringTimeEditChoice::thisOnly) {
            emit changed();
        }
    });
}

void HorizontalTimelineEditor::complete(const QString& id, int dayOffset)
{
    if (!m_controller || m_drag.isActive()) {
        return;
    }
    const QDate day = m_controller->dayAt(dayOffset);
    auto done = TimelineListSections::complete(m_controller->activities(), id, day, m_session.clock());
    if (!done) {
        // Not among the timeline's lists: the block's own activity.
        if (const auto shown = m_controller->shownOn(id, dayOffset)) {
            done = TimelineListSections::complete({shown->activity}, id, day, m_session.clock());
        }
    }
    if (!done) {
        return;
    }
    // The title for the undo card is read before the commands are sent, while the lists still show
    // the activity as it was tapped.
    const auto shown = m_controller->shownOn(id, dayOffset);
    const QString title = shown ? shown->activity.title : QString();
    const ActivitiesHolderPort holder = m_session.holder();
    holder.sendAll(done->apply);
    emit changed();
    // A tap on a short block's circle is easily a stray one: it can be
    // taken back, as in the other views.
    offerUndo(title, done->undo);
}

// The arguments are taken by value because the coroutine outlives the call that starts it, and the
// editor may be destroyed while the card is up. Without an overlay host no card is offered and the
// count stays as it was.
QCoro::Task<> HorizontalTimelineEditor::offerUndo(QString title, ActivitiesCommands undo)
{
    QPointer<HorizontalTimelineEditor> self(this);
    QPointer<OverlayHost> host = m_session.overlayHost();
    if (!host) {
        co_return;
    }
    const ActivitiesHolderPort holder = m_session.holder();
    const QColor accent = m_controller ? m_controller->colors().activitiesAccent() : QColor();
    ++m_undoOffers;
    emit undoOffersChanged();
    auto shown = SnackbarUtils::showUndoSnackbar(
        *host, title,
        [self, holder, undo] {
            // The closure owns its holder port and commands, so undo is still sent after the
            // editor is gone; only the signal needs the editor.
            holder.sendAll(undo);
            if (self) {
                emit self->changed();
            }
        },
        accent);
    co_await std::move(shown);
    // The count raised before the card was shown is lowered here, unless the editor died during
    // the wait.
    if (self) {
        --m_undoOffers;
        emit undoOffersChanged();
    }
}

void HorizontalTimelineEditor::openDetail(const QString& id, int dayOffset)
{
    if (!m_controller || m_drag.isActive()) {
        return;
    }
    // The detail gets the stored activity, without the day's overrides, and the day separately. If
    // nothing is stored under the id, it does not open.
    const auto stored = m_session.stored(id, m_controller->activities());
    if (!stored) {
        return;
    }
    m_session.openDetail(this, ActivityDetailArgs{stored, std::nullopt, DayMath::startOfDay(m_controller->dayAt(dayOffset))},
                         [this] { emit changed(); });
}

} // namespace orvane
