#include "features/activities/presentation/timeline_editing/timeline_editor.h"

#include "app/shell/app_context.h"
#include "core/utils/id_generator.h"
#include "core/widgets/overlay_host.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/presentation/detail/activity_detail_overlay.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "features/activities/presentation/timeline/timeline_day_layout.h"
#include "features/activities/presentation/timeline_editing/timeline_time_snap.h"

#include <QQmlEngine>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace Layout = TimelineDayLayout;

namespace {

const QUrl kQuestionDialog(QStringLiteral("qrc:/Orvane/QuestionDialog.qml"));

QCoro::Task<std::optional<RecurringTimeEditChoice>> askOn(QPointer<OverlayHost> host)
{
    if (!host) {
        co_return std::nullopt;
    }
    QVariantMap properties{
        {QStringLiteral("title"), TimelineEditor::kQuestionTitle},
        {QStringLiteral("content"), TimelineEditor::kQuestionText},
        {QStringLiteral("buttons"), TimelineEditor::kQuestionButtons},
    };
    auto shown = host->showPremiumDialog(kQuestionDialog, std::move(properties));
    const QVariant button = co_await std::move(shown);
    co_return TimelineEditor::choiceOf(button.isValid() ? button.toInt() : -1);
}

QCoro::Task<> openOn(QPointer<AppContext> context, ActivityDetailArgs args)
{
    if (!context) {
        co_return;
    }
    auto shown = showActivityDetailOverlay(*context, std::move(args));
    co_await std::move(shown);
}

} // namespace

const QString TimelineEditor::kQuestionTitle = QStringLiteral("Изменить время?");
const QString TimelineEditor::kQuestionText =
    QStringLiteral("Изменить время только для этого события или для этого и всех последующих?");
const QStringList TimelineEditor::kQuestionButtons{QStringLiteral("Отмена"), QStringLiteral("Только это"),
                                                   QStringLiteral("Это и последующие")};

std::optional<RecurringTimeEditChoice> TimelineEditor::choiceOf(int button)
{
    switch (button) {
    case 1:
        return RecurringTimeEditChoice::thisOnly;
    case 2:
        return RecurringTimeEditChoice::thisAndFuture;
    default:
        return std::nullopt;
    }
}

TimelineEditor::TimelineEditor(QObject* parent)
    : QObject(parent)
    , m_ids([] { return IdGenerator::newUuid(); })
{
}

TimelineEditor::~TimelineEditor() = default;

void TimelineEditor::componentComplete()
{
    const QPointer<AppContext> context = AppContext::installedOn(qmlEngine(this));
    if (m_clock == nullptr && context) {
        m_clock = &context->clock();
    }
    if (!m_ask) {
        const QPointer<OverlayHost> host = context ? context->overlayHost() : nullptr;
        m_ask = [host] { return askOn(host); };
    }
    if (!m_openDetail) {
        m_openDetail = [context](ActivityDetailArgs args) { return openOn(context, std::move(args)); };
    }
}

void TimelineEditor::setClock(const Clock* clock)
{
    m_clock = clock;
}

void TimelineEditor::setIdSource(IdSource ids)
{
    m_ids = std::move(ids);
}

void TimelineEditor::setHolder(std::optional<ActivitiesHolderPort> holder)
{
    m_holder = std::move(holder);
}

void TimelineEditor::setQuestion(AskChoice ask)
{
    m_ask = std::move(ask);
}

void TimelineEditor::setDetailOpener(OpenDetail open)
{
    m_openDetail = std::move(open);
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
    if (bloc == m_activitiesBloc) {
        return;
    }
    m_activitiesBloc = bloc;
    emit activitiesBlocChanged();
}

const Clock& TimelineEditor::clock() const
{
    return m_clock != nullptr ? *m_clock : SystemClock::instance();
}

ActivitiesHolderPort TimelineEditor::holder() const
{
    if (m_holder) {
        return *m_holder;
    }
    if (auto* bloc = qobject_cast<ActivitiesBloc*>(m_activitiesBloc.data())) {
        return ActivitiesHolderPort::of(*bloc);
    }
    return {[](const ActivitiesCommand&) { }, [] { return ActivitiesSnapshot{}; }};
}

ActivitiesSnapshot TimelineEditor::snapshot() const
{
    return holder().snapshot();
}

QString TimelineEditor::movingId() const
{
    return m_move.block() ? m_move.block()->shown.id : QString();
}

int TimelineEditor::movingDayIndex() const
{
    return m_move.block() ? m_move.block()->dayIndex : -1;
}

double TimelineEditor::moveOffsetX() const
{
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
    return m_resize.isActive() ? std::max(0.0, m_resize.height() - Layout::kBlockInset) : 0.0;
}

QString TimelineEditor::resizeLabel() const
{
    return m_resize.isActive() ? QStringLiteral("→ ") + TimelineTimeSnap::label(m_resize.time()) : QString();
}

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
    block.top = *start / 60.0 * block.hourHeight;
    block.height = drawn->toMap().value("height").toDouble() + Layout::kBlockInset;
    return block;
}

std::optional<Activity> TimelineEditor::storedActivity(const QString& id) const
{
    const auto byId = [&id](const Activity& a) { return a.id == id; };
    const ActivitiesSnapshot held = snapshot();
    if (const auto found = std::find_if(held.activities.cbegin(), held.activities.cend(), byId);
        found != held.activities.cend()) {
        return *found;
    }
    if (m_controller) {
        const auto& shown = m_controller->activities();
        if (const auto found = std::find_if(shown.cbegin(), shown.cend(), byId); found != shown.cend()) {
            return *found;
        }
    }
    return std::nullopt;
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
    openDetail(ActivityDetailArgs{stored, std::nullopt, DayMath::startOfDay(days[dayIndex])});
}

void TimelineEditor::tapGrid(double x)
{
    if (isMoving() || isResizing() || !m_controller) {
        return;
    }
    const QList<QDate> days = m_controller->navigation().visibleDays();
    const double inColumns = x - Layout::kGutter;
    if (inColumns < 0 || days.isEmpty()) {
        return;
    }
    const double width = m_controller->dayWidth();
    const int column = width > 0 ? static_cast<int>(std::floor(inColumns / width)) : 0;
    const QDate day = days[std::clamp(column, 0, static_cast<int>(days.size()) - 1)];
    openDetail(ActivityDetailArgs{std::nullopt, ActivityType::task, DayMath::startOfDay(day)});
}

void TimelineEditor::openDetail(ActivityDetailArgs args)
{
    openAndReport(QPointer<TimelineEditor>(this), std::move(args));
}

QCoro::Task<> TimelineEditor::openAndReport(QPointer<TimelineEditor> self, ActivityDetailArgs args)
{
    if (!self || !self->m_openDetail) {
        co_return;
    }
    const OpenDetail open = self->m_openDetail;
    auto opened = open(std::move(args));
    co_await std::move(opened);
    if (self) {
        emit self->overlayClosed();
    }
}

void TimelineEditor::startMove(const QString& id, int dayIndex, double x, double y)
{
    if (isMoving() || isResizing()) {
        return;
    }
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
    const Activity stored = storedActivity(change.activity.id).value_or(change.activity);
    if (!TimelineTimeChangePlanner::asksChoice(stored)) {
        send(change, std::nullopt);
        return;
    }
    askAndApply(QPointer<TimelineEditor>(this), change);
}

QCoro::Task<> TimelineEditor::askAndApply(QPointer<TimelineEditor> self, TimelineTimeChange change)
{
    if (!self || !self->m_ask) {
        co_return;
    }
    const AskChoice ask = self->m_ask;
    auto asking = ask();
    const auto choice = co_await std::move(asking);
    if (!self || !choice) {
        co_return;
    }
    self->send(change, choice);
}

void TimelineEditor::send(const TimelineTimeChange& change, std::optional<RecurringTimeEditChoice> choice)
{
    const ActivitiesHolderPort port = holder();
    const TimelineTimeChangePlanner planner(clock(), [this] { return m_ids(); });
    port.sendAll(planner.plan(change, choice, port.snapshot()));
}

} // namespace orvane
