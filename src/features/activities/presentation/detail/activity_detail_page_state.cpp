/*
 * Keeps the state of the open detail page: the form being edited, the tags and knowledge items it
 * can link to, and how the page may be left. Arguments fill the form once; after that pickers and
 * rows change it, mostly through changeForm, which works on a copy and lets setForm announce the
 * differences. Pickers and saves are coroutines that hold the page weakly, because it can go while
 * they wait. Leaving by back, by the window or by a click outside goes through the save hooks, and
 * a successful save ends in close, which turns the later auto-save off.
 */
#include "features/activities/presentation/detail/activity_detail_page_state.h"

#include "core/navigation/navigator.h"
#include "core/utils/clock.h"
#include "core/utils/responsive_utils.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/icon_menu_sheet.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"
#include "core/widgets/page_stack.h"
#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/presentation/detail/activity_detail_save_hooks.h"
#include "features/activities/presentation/detail/activity_field_looks.h"
#include "features/activities/presentation/detail/activity_picker_sheets.h"
#include "features/activities/presentation/detail/link_picker_state.h"
#include "features/activities/presentation/editing/activities_command.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/knowledge_base/presentation/bloc/knowledge_editor_actions.h"
#include "features/tags/presentation/bloc/tags_bloc.h"

#include <QJSValue>
#include <QQmlEngine>

namespace orvane {

namespace {

// The knowledge holder's items (kept by its error state too), or none
// while it has not loaded.
std::optional<QList<KnowledgeItem>> loadedItems(const KnowledgeBloc& bloc)
{
    if (std::holds_alternative<KnowledgeLoaded>(bloc.state()) || std::holds_alternative<KnowledgeError>(bloc.state())) {
        return heldItems(bloc.state());
    }
    return std::nullopt;
}

// Three outcomes are told apart. With a reminder of 15, no result keeps 15, a cleared result
// empties the field, and a chosen 30 replaces it.
template <typename T>
void applyOptional(std::optional<T>& field, const std::optional<PickerResult<T>>& result)
{
    if (!result) {
        return;
    }
    field = result->cleared ? std::nullopt : result->value;
}

// What the pushed page answers to back: the form decides.
class DetailBackGuard final : public BackGuard {
public:
    // The page is kept as a plain reference, so the guard must not be asked once the page is gone.
    explicit DetailBackGuard(ActivityDetailPageState& page)
        : BackGuard(&page)
        , m_page(page)
    {
    }

    // True lets the page go at once. False keeps it, and the page closes itself later if its save
    // goes through.
    bool allowBack() override { return m_page.leaveByBack(); }

private:
    ActivityDetailPageState& m_page;
};

} // namespace

// Used when QML creates the object: context, clock and arguments are still unset here and are
// settled in componentComplete.
ActivityDetailPageState::ActivityDetailPageState(QObject* parent)
    : QObject(parent)
    , m_save(&saveActivityDetail)
    , m_autoSave(&autoSaveActivityDetail)
    , m_delete(&deleteActivityDetail)
    , m_dismiss(&dismissActivityDetail)
{
}

// Everything is known up front here, so the form is filled and the holders are followed without
// waiting for componentComplete.
ActivityDetailPageState::ActivityDetailPageState(PageContext* context, const Clock& clock, ActivityDetailArgs args,
    bool autoSaveOnPop, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_clock(&clock)
    , m_args(std::move(args))
    , m_autoSaveOnPop(autoSaveOnPop)
    , m_save(&saveActivityDetail)
    , m_autoSave(&autoSaveActivityDetail)
    , m_delete(&deleteActivityDetail)
    , m_dismiss(&dismissActivityDetail)
{
    initializeFields();
    followHolders();
}

ActivityDetailPageState::~ActivityDetailPageState()
{
    // The holders' lambdas read and write members of this class. QObject's own cleanup runs only
    // after those members are destroyed, so the connections are cut here first.
    for (const QMetaObject::Connection& connection : std::as_const(m_holderConnections)) {
        disconnect(connection);
    }
}

// The order matters: the clock comes from the context, and initializeFields needs both the context
// and the parsed arguments. A context or clock given earlier is kept.
void ActivityDetailPageState::componentComplete()
{
    if (!m_context) {
        m_context = PageContext::installedOn(qmlEngine(this));
    }
    if (!m_clock && m_context) {
        m_clock = &m_context->clock();
    }
    // The properties set from QML are in place by now, so m_extra is complete when it is parsed.
    m_args = routes::activityDetailArgs(m_extra);
    initializeFields();
    followHolders();
    emit argumentsChanged();
}

const Clock& ActivityDetailPageState::clock() const
{
    // Without an injected clock or a context the system clock answers, so callers need no null
    // check.
    return m_clock ? *m_clock : SystemClock::instance();
}

void ActivityDetailPageState::initializeFields()
{
    // Opened for one day of a series, the page shows that day's own times,
    // icon and reminder, as the list and the grid do.
    if (m_args.activity && m_args.initialDueDate && m_context && m_context->activitiesBloc()) {
        // The exceptions come from the state held at this moment. An override that arrives later
        // does not change a form already being edited.
        const ActivitiesSnapshot held = snapshotOf(m_context->activitiesBloc()->state());
        m_args.activity = ActivityOccurrence::withDayOverrides(*m_args.activity, held.exceptions,
                                                               DayMath::dayOf(*m_args.initialDueDate));
    }
    // The form is built after the overrides are merged in, since fromArgs prefers them over the
    // base values.
    m_form = ActivityDetailForm::fromArgs(m_args);
    // A second copy keeps the values as they were on opening; later edits touch m_form alone.
    m_initialForm = m_form;
    m_initialized = true;
    emit formChanged();
    emit titleChanged();
    emit descriptionChanged();
}

void ActivityDetailPageState::followHolders()
{
    if (!m_context) {
        return;
    }
    if (TagsBloc* tags = m_context->tagsBloc()) {
        // The current state is read before connecting, because the signal tells only of later
        // changes and a holder that has already loaded might not emit again. The captured raw
        // pointer is fine: Qt drops the connection when the sender is destroyed.
        setTags(tags->state().tags);
        m_holderConnections.append(connect(tags, &StateHolder::stateChanged, this, [this, tags] {
            setTags(tags->state().tags);
        }));
    }
    if (KnowledgeBloc* knowledge = m_context->knowledgeBloc()) {
        // No value means not loaded, which differs from a loaded but empty list.
        setKnowledgeItems(loadedItems(*knowledge));
        m_holderConnections.append(connect(knowledge, &StateHolder::stateChanged, this, [this, knowledge] {
            setKnowledgeItems(loadedItems(*knowledge));
        }));
    }
}

// Stores the arguments without refilling the form; they are turned into fields in
// componentComplete.
void ActivityDetailPageState::setExtra(const QVariant& extra)
{
    // A map that went through a QML property arrives as a script value; its
    // entries keep their own types once turned back.
    m_extra = extra.metaType() == QMetaType::fromType<QJSValue>() ? extra.value<QJSValue>().toVariant() : extra;
    // ... except the type, which the script engine turns into its index.
    QVariantMap map = m_extra.toMap();
    const QString typeKey = QStringLiteral("initialType");
    if (const QVariant type = map.value(typeKey); type.isValid() && type.metaType() != QMetaType::fromType<ActivityType>()) {
        // The index becomes the enum again, which the argument parser can then read by type. An
        // index outside the enum leaves an invalid value under the key instead of a wrong type.
        const std::optional<ActivityType> value = enumFromIndex<ActivityType>(type.toInt());
        map.insert(typeKey, value ? QVariant::fromValue(*value) : QVariant());
        m_extra = map;
    }
    emit argumentsChanged();
}

void ActivityDetailPageState::setAutoSaveOnPop(bool autoSave)
{
    if (m_autoSaveOnPop != autoSave) {
        m_autoSaveOnPop = autoSave;
        emit argumentsChanged();
    }
}

void ActivityDetailPageState::setForm(const ActivityDetailForm& form)
{
    // The differences are taken before the assignment, while m_form still holds the old values.
    const bool titleDiffers = form.title != m_form.title;
    const bool descriptionDiffers = form.description != m_form.description;
    const bool linksDiffer = form.tagIds != m_form.tagIds || form.knowledgeItemIds != m_form.knowledgeItemIds;
    m_form = form;
    // This one is emitted even for an equal form, unlike the three narrower signals below.
    emit formChanged();
    if (titleDiffers) {
        emit titleChanged();
    }
    if (descriptionDiffers) {
        emit descriptionChanged();
    }
    if (linksDiffer) {
        emit linksChanged();
    }
}

void ActivityDetailPageState::changeForm(const std::function<void(ActivityDetailForm&)>& change)
{
    // The change is made on a copy so that setForm can compare it with the old form. A change of
    // several fields therefore gives a single formChanged.
    ActivityDetailForm next = m_form;
    change(next);
    setForm(next);
}

void ActivityDetailPageState::setWindowWidth(double width)
{
    if (m_windowWidth != width) {
        m_windowWidth = width;
        emit layoutChanged();
    }
}

bool ActivityDetailPageState::isDesktop() const
{
    return ResponsiveUtils::isDesktop(m_windowWidth);
}

OverlayHost* ActivityDetailPageState::overlayHost() const
{
    // A host set explicitly on the page wins over the one of the context. The result may be null,
    // and the pickers then do not open.
    if (m_overlayHost) {
        return m_overlayHost;
    }
    return m_context ? m_context->overlayHost() : nullptr;
}

void ActivityDetailPageState::setOverlayHost(OverlayHost* host)
{
    if (m_overlayHost != host) {
        m_overlayHost = host;
        emit overlayHostChanged();
    }
}

void ActivityDetailPageState::setEntry(HostedEntry* entry)
{
    if (m_entry == entry) {
        return;
    }
    // The old page loses its guard only while that guard is still ours, so one installed by
    // somebody else is left in place.
    if (auto* page = qobject_cast<PageEntry*>(m_entry.data()); page && page->backGuard() == m_backGuard) {
        page->setBackGuard(nullptr);
    }
    m_entry = entry;
    // Only a pushed page is asked; the desktop dialog's dismissal has its own
    // path (dismiss).
    if (auto* page = qobject_cast<PageEntry*>(entry)) {
        // The guard is made once and reused when the page moves to another entry.
        if (!m_backGuard) {
            m_backGuard = new DetailBackGuard(*this);
        }
        page->setBackGuard(m_backGuard);
    }
    emit entryChanged();
}

void ActivityDetailPageState::setTitle(const QString& title)
{
    // An equal text stops here, so a text field bound both ways does not echo its own change. A
    // real change writes m_form directly and emits titleChanged without formChanged.
    if (title == m_form.title) {
        return;
    }
    m_form.title = title;
    emit titleChanged();
    // The message stays until the next check, as a form field's does, but
    // goes once the text would pass.
    if (!m_titleError.isEmpty() && !ActivityFieldLooks::validateTitle(title)) {
        m_titleError.clear();
        emit titleErrorChanged();
    }
}

void ActivityDetailPageState::setDescription(const QString& description)
{
    if (description != m_form.description) {
        m_form.description = description;
        emit descriptionChanged();
    }
}

// Turns the absence of an error into an empty string, so one member holds both the verdict and the
// message. The signal is sent only when the message differs, and runSave depends on the returned
// verdict.
bool ActivityDetailPageState::validate()
{
    const QString error = ActivityFieldLooks::validateTitle(m_form.title).value_or(QString());
    if (error != m_titleError) {
        m_titleError = error;
        emit titleErrorChanged();
    }
    return error.isEmpty();
}

QVariantMap ActivityDetailPageState::statusLook() const
{
    return ActivityFieldLooks::status(m_form.status).toVariant();
}

QVariantMap ActivityDetailPageState::typeLook() const
{
    return ActivityFieldLooks::type(m_form.type).toVariant();
}

QVariantMap ActivityDetailPageState::priorityLook() const
{
    return ActivityFieldLooks::priority(m_form.priority).toVariant();
}

QVariantMap ActivityDetailPageState::periodicityLook() const
{
    return ActivityFieldLooks::periodicity(m_form.periodicity).toVariant();
}

QVariantMap ActivityDetailPageState::iconLook() const
{
    return ActivityFieldLooks::icon(m_form.iconName).toVariant();
}

QVariantMap ActivityDetailPageState::notificationLook() const
{
    return ActivityFieldLooks::notification(m_form.notificationMinutesBefore).toVariant();
}

// A series shows its own first and last day as a one-off shows its dates:
// they are what the save stores, so they must be seen and changed here.
QString ActivityDetailPageState::dateText(const std::optional<QDateTime>& date)
{
    return date ? date->toString(kDateFormat) : QStringLiteral("Дата");
}

// Compares the times of day alone, in minutes since midnight. From 22:30 to 06:15 is 1350 against
// 375, so the note appears; from 09:00 to 10:00 is 540 against 600 and gives none. Equal times
// count as the next day too. With either time missing there is nothing to compare.
QString ActivityDetailPageState::endTimeNote() const
{
    const auto& start = m_form.selectedTime;
    const auto& end = m_form.selectedEndTime;
    if (!start || !end) {
        return {};
    }
    const auto minutes = [](const QTime& t) { return t.hour() * 60 + t.minute(); };
    return minutes(*start) >= minutes(*end) ? kNextDayNote : QString();
}

QString ActivityDetailPageState::timeText(const std::optional<QTime>& time)
{
    return time ? time->toString(kTimeFormat) : QStringLiteral("Время");
}

// Rows follow the order of the loaded tags, not of the ids in the form. An id without a loaded tag
// yields no row but stays in the form, so it is not lost on save merely because the tags are late.
QVariantList ActivityDetailPageState::linkedTags() const
{
    QVariantList rows;
    for (const Tag& tag : m_tags) {
        if (m_form.tagIds.contains(tag.id)) {
            rows.append(QVariantMap{
                {QStringLiteral("id"), tag.id},
                {QStringLiteral("name"), tag.name},
                {QStringLiteral("color"), QColor::fromRgba(static_cast<QRgb>(tag.color))},
            });
        }
    }
    return rows;
}

QVariantList ActivityDetailPageState::linkedKnowledgeItems() const
{
    QVariantList rows;
    // While the items have not loaded this runs over an empty list, and the linked ids stay
    // untouched in the form.
    for (const KnowledgeItem& item : m_knowledgeItems.value_or(QList<KnowledgeItem>())) {
        if (m_form.knowledgeItemIds.contains(item.id)) {
            rows.append(QVariantMap{{QStringLiteral("id"), item.id}, {QStringLiteral("title"), item.title}});
        }
    }
    return rows;
}

void ActivityDetailPageState::setTags(QList<Tag> tags)
{
    m_tags = std::move(tags);
    // The link rows are made from the form's ids and the loaded names together, so a change on
    // either side uses the same signal.
    emit linksChanged();
}

void ActivityDetailPageState::setKnowledgeItems(std::optional<QList<KnowledgeItem>> items)
{
    m_knowledgeItems = std::move(items);
    emit linksChanged();
}

void ActivityDetailPageState::setShowOnTimeline(bool value)
{
    changeForm([value](ActivityDetailForm& f) { f.showOnTimeline = value; });
}

void ActivityDetailPageState::setShowInList(bool value)
{
    changeForm([value](ActivityDetailForm& f) { f.showInList = value; });
}

void ActivityDetailPageState::setShowInCategories(bool value)
{
    changeForm([value](ActivityDetailForm& f) { f.showInCategories = value; });
}

// The values are ARGB with full opacity and need 64 bits signed: 0xFFE53935 is 4293212469, above
// the largest 32-bit int.
const QList<qint64>& ActivityDetailPageState::fixedColors()
{
    static const QList<qint64> colors{
        0xFFE53935, 0xFFE8922A, 0xFFFFCC00, 0xFF00C853, 0xFF3D7FC4,
        0xFF4A6FD4, 0xFF9B6DCA, 0xFFE87CA0, 0xFF4EC9C9, 0xFF9E9E9E,
    };
    return colors;
}

QVariantList ActivityDetailPageState::colorChoices()
{
    QVariantList list;
    for (const qint64 argb : fixedColors()) {
        list.append(QVariantMap{
            {QStringLiteral("value"), argb},
            {QStringLiteral("color"), QColor::fromRgba(static_cast<QRgb>(argb))},
        });
    }
    return list;
}

// Takes a double because a QML number is one, and it holds a 32-bit ARGB value exactly. A negative
// number clears the colour; 0 is still stored as a value.
void ActivityDetailPageState::setColor(double argbOrNone)
{
    changeForm([argbOrNone](ActivityDetailForm& f) {
        f.colorValue = argbOrNone < 0 ? std::nullopt : std::optional<qint64>(static_cast<qint64>(argbOrNone));
    });
}

void ActivityDetailPageState::popRoute()
{
    if (m_context && m_context->router()) {
        m_context->router()->pop();
    }
}

QDateTime ActivityDetailPageState::todayMidnight() const
{
    // startOfDay gives the first moment that exists on that day, which matters where a clock
    // change skips midnight.
    return clock().now().date().startOfDay();
}

void ActivityDetailPageState::applyType(std::optional<ActivityType> type)
{
    // No value means the picker was dismissed, and the form stays as it is. The lambda may capture
    // by reference because changeForm runs it before returning.
    if (type) {
        changeForm([&](ActivityDetailForm& f) { f.type = *type; });
    }
}

void ActivityDetailPageState::applyStatus(std::optional<ActivityStatus> status)
{
    if (status) {
        changeForm([&](ActivityDetailForm& f) { f.status = *status; });
    }
}

void ActivityDetailPageState::applyPriority(std::optional<ActivityPriority> priority)
{
    if (priority) {
        changeForm([&](ActivityDetailForm& f) { f.priority = *priority; });
    }
}

// Choosing a repeating kind sets the unit that goes with it and makes sure there is a start date.
// Choosing none wipes the rule fields, so no remains of the old rule stay in the form.
void ActivityDetailPageState::applyPeriodicity(std::optional<ActivityPeriodicity> periodicity)
{
    if (!periodicity) {
        return;
    }
    const QDateTime today = todayMidnight();
    changeForm([&](ActivityDetailForm& f) {
        f.periodicity = *periodicity;
        switch (*periodicity) {
        case ActivityPeriodicity::none:
            f.repeatDays.clear();
            f.repeatInterval = 1;
            f.repeatEndDate.reset();
            f.repeatCount.reset();
            f.monthlyPattern.reset();
            f.weekOfMonth.reset();
            f.intervalText = QStringLiteral("1");
            // Returns instead of breaking, so an activity that does not repeat is not given a
            // start date.
            return;
        case ActivityPeriodicity::daily:
            f.customUnit = CustomUnit::days;
            break;
        case ActivityPeriodicity::monthly:
            f.customUnit = CustomUnit::months;
            break;
        // Weekly and the remaining kinds are counted in weeks.
        default:
            f.customUnit = CustomUnit::weeks;
            break;
        }
        // A series needs a day to start from. A date already chosen is kept, and only a missing
        // one becomes today.
        if (!f.selectedDate) {
            f.selectedDate = today;
        }
    });
}

void ActivityDetailPageState::applyNotification(std::optional<PickerResult<int>> result)
{
    // applyOptional would leave the field alone anyway; the test here also spares a formChanged
    // when the picker was dismissed.
    if (result) {
        changeForm([&](ActivityDetailForm& f) { applyOptional(f.notificationMinutesBefore, result); });
    }
}

void ActivityDetailPageState::applyIcon(std::optional<IconData> icon)
{
    // An icon without a name in the table changes nothing. Removing the icon is left to clearIcon,
    // so a dismissed picker does not erase it.
    if (const std::optional<QString> name = AppIcons::iconToName(icon)) {
        changeForm([&](ActivityDetailForm& f) { f.iconName = name; });
    }
}

void ActivityDetailPageState::clearIcon()
{
    changeForm([](ActivityDetailForm& f) { f.iconName.reset(); });
}

void ActivityDetailPageState::applyDate(std::optional<PickerResult<QDateTime>> result)
{
    if (result) {
        changeForm([&](ActivityDetailForm& f) { applyOptional(f.selectedDate, result); });
    }
}

void ActivityDetailPageState::applyEndDate(std::optional<PickerResult<QDateTime>> result)
{
    if (result) {
        changeForm([&](ActivityDetailForm& f) { applyOptional(f.selectedEndDate, result); });
    }
}

void ActivityDetailPageState::applyTime(std::optional<PickerResult<QTime>> result)
{
    if (result) {
        changeForm([&](ActivityDetailForm& f) { applyOptional(f.selectedTime, result); });
    }
}

void ActivityDetailPageState::applyEndTime(std::optional<PickerResult<QTime>> result)
{
    if (result) {
        changeForm([&](ActivityDetailForm& f) { applyOptional(f.selectedEndTime, result); });
    }
}

void ActivityDetailPageState::applyTagIds(QStringList ids)
{
    // The list replaces the old one whole, since the picker starts from the form's ids and returns
    // the complete choice.
    changeForm([&](ActivityDetailForm& f) { f.tagIds = ids; });
}

void ActivityDetailPageState::applyKnowledgeItemIds(QStringList ids)
{
    changeForm([&](ActivityDetailForm& f) { f.knowledgeItemIds = ids; });
}

void ActivityDetailPageState::clearDateTime()
{
    // All four go in one change, so the views do not see a form with a date gone and its time
    // still there.
    changeForm([](ActivityDetailForm& f) {
        f.selectedDate.reset();
        f.selectedEndDate.reset();
        f.selectedTime.reset();
        f.selectedEndTime.reset();
    });
}

void ActivityDetailPageState::removeTag(const QString& id)
{
    changeForm([&](ActivityDetailForm& f) { f.tagIds.removeAll(id); });
}

void ActivityDetailPageState::removeKnowledgeItem(const QString& id)
{
    changeForm([&](ActivityDetailForm& f) { f.knowledgeItemIds.removeAll(id); });
}

// The pickers. Each result is applied only when the page is still there: a
// page closed while its picker is open ignores it.

template <typename Result>
QCoro::Task<> ActivityDetailPageState::applyWhenClosed(QCoro::Task<Result> picked,
    void (ActivityDetailPageState::*apply)(Result))
{
    // The guard is taken before the wait, while the page surely exists. Afterwards only the guard
    // may be used, because this can be dangling by then.
    QPointer<ActivityDetailPageState> self = guard();
    Result result = co_await std::move(picked);
    if (self) {
        (self.data()->*apply)(std::move(result));
    }
}

// Wraps a plain typed value as a chosen result, so typing and closing the sheet go through the
// same apply method. The returned function is kept by the sheet and may be called after the page
// has gone, hence the captured guard.
template <typename Value>
std::function<void(Value)> ActivityDetailPageState::liveApplier(
    void (ActivityDetailPageState::*apply)(std::optional<PickerResult<Value>>))
{
    return [self = guard(), apply](Value value) {
        if (self) {
            (self.data()->*apply)(PickerResult<Value>::chosen(std::move(value)));
        }
    };
}

// This and the other anchored pickers take the form's current value as the selection and write
// back when they close. The anchor is the place of the tap, or empty when none was recorded.
QCoro::Task<> ActivityDetailPageState::openTypePicker(std::optional<QPointF> anchor)
{
    if (OverlayHost* host = overlayHost()) {
        auto applied = applyWhenClosed(ActivityPickerSheets::showTypePicker(*host, anchor, m_form.type),
            &ActivityDetailPageState::applyType);
        co_await std::move(applied);
    }
}

QCoro::Task<> ActivityDetailPageState::openStatusPicker(std::optional<QPointF> anchor)
{
    if (OverlayHost* host = overlayHost()) {
        auto applied = applyWhenClosed(ActivityPickerSheets::showStatusPicker(*host, anchor, m_form.status),
            &ActivityDetailPageState::applyStatus);
        co_await std::move(applied);
    }
}

QCoro::Task<> ActivityDetailPageState::openPriorityPicker(std::optional<QPointF> anchor)
{
    if (OverlayHost* host = overlayHost()) {
        auto applied = applyWhenClosed(ActivityPickerSheets::showPriorityPicker(*host, anchor, m_form.priority),
            &ActivityDetailPageState::applyPriority);
        co_await std::move(applied);
    }
}

QCoro::Task<> ActivityDetailPageState::openPeriodicityPicker(std::optional<QPointF> anchor)
{
    if (OverlayHost* host = overlayHost()) {
        auto applied = applyWhenClosed(
            ActivityPickerSheets::showPeriodicityPicker(*host, anchor, m_form.periodicity),
            &ActivityDetailPageState::applyPeriodicity);
        co_await std::move(applied);
    }
}

QCoro::Task<> ActivityDetailPageState::openNotificationPicker(std::optional<QPointF> anchor)
{
    if (OverlayHost* host = overlayHost()) {
        // A reminder may be removed as well as changed, so the result is a PickerResult, which
        // separates a clearing from a dismissal.
        auto applied = applyWhenClosed(
            ActivityPickerSheets::showNotificationPicker(*host, anchor, m_form.notificationMinutesBefore),
            &ActivityDetailPageState::applyNotification);
        co_await std::move(applied);
    }
}

QCoro::Task<> ActivityDetailPageState::pickIcon()
{
    if (OverlayHost* host = overlayHost()) {
        // The form stores a name while the sheet works with icon data, so the table translates
        // here on the way in and in applyIcon on the way out.
        auto applied = applyWhenClosed(showIconMenuSheet(*host, AppIcons::iconFromName(m_form.iconName)),
            &ActivityDetailPageState::applyIcon);
        co_await std::move(applied);
    }
}

// The typed sheets also write every complete value typed at once, so the form
// follows the typing; a dismissal keeps the last of them.

QCoro::Task<> ActivityDetailPageState::selectDate()
{
    if (OverlayHost* host = overlayHost()) {
        // The sheet reaches applyDate twice over: through the live applier for values typed, and
        // through its final result. A final clearing thus undoes what typing wrote, and a
        // dismissal adds nothing.
        auto applied = applyWhenClosed(ActivityPickerSheets::showDateSheet(*host, clock(), true, m_form.selectedDate,
                                           liveApplier(&ActivityDetailPageState::applyDate), kStartDateTitle),
            &ActivityDetailPageState::applyDate);
        co_await std::move(applied);
    }
}

QCoro::Task<> ActivityDetailPageState::selectEndDate()
{
    if (OverlayHost* host = overlayHost()) {
        // The form's start date is passed along as it stands when the sheet opens.
        auto applied = applyWhenClosed(
            ActivityPickerSheets::showDateSheet(*host, clock(), false, m_form.selectedEndDate,
                liveApplier(&ActivityDetailPageState::applyEndDate), kEndDateTitle, m_form.selectedDate),
            &ActivityDetailPageState::applyEndDate);
        co_await std::move(applied);
    }
}

QCoro::Task<> ActivityDetailPageState::selectTime()
{
    if (OverlayHost* host = overlayHost()) {
        // Live values and the final result both end in applyTime, as with the dates.
        auto applied = applyWhenClosed(ActivityPickerSheets::showTimeSheet(*host, m_form.selectedTime,
                                           liveApplier(&ActivityDetailPageState::applyTime), kStartTimeTitle),
            &ActivityDetailPageState::applyTime);
        co_await std::move(applied);
    }
}

QCoro::Task<> ActivityDetailPageState::selectEndTime()
{
    if (OverlayHost* host = overlayHost()) {
        auto applied = applyWhenClosed(ActivityPickerSheets::showTimeSheet(*host, m_form.selectedEndTime,
                                           liveApplier(&ActivityDetailPageState::applyEndTime), kEndTimeTitle),
            &ActivityDetailPageState::applyEndTime);
        co_await std::move(applied);
    }
}

namespace {

// Opens a multi-picker over the host and waits until it closes, by any way.
QCoro::Task<QStringList> showLinkPicker(OverlayHost& host, QString title, QList<LinkPickerState::Candidate> candidates,
    QStringList chosen)
{
    // The layout is settled once, at opening. The host is used only before the wait below, so the
    // reference need not outlive it.
    const bool wide = host.isDesktop();
    auto* picker = new LinkPickerState(std::move(title), std::move(candidates), std::move(chosen), wide);
    OverlayEntry::Options options;
    if (wide) {
        options.kind = OverlayEntry::Dialog;
        options.barrierColor = QColor::fromRgbF(0, 0, 0, static_cast<float>(ActivityPickerSheets::kBarrierAlpha));
    } else {
        options.kind = OverlayEntry::Sheet;
        options.barrierColor = QColor::fromRgbF(0, 0, 0, 0.54f);
        options.maxHeightFraction = 1.0;
        options.topRadius = ActivityPickerSheets::kSheetTopRadius;
    }
    QPointer<OverlayEntry> entry = host.open(std::move(options), QUrl(QStringLiteral("qrc:/Orvane/LinkPickerSheet.qml")),
        {{QStringLiteral("picker"), QVariant::fromValue(picker)}});
    // From here the entry owns the picker and deletes it along with itself; until this line
    // nothing does.
    picker->setParent(entry);
    QPointer<LinkPickerState> alive(picker);
    // What the entry returns is not used. The choice is read from the picker itself, so ticks made
    // before a click outside count as much as a confirmed choice.
    auto closed = entry->waitForResult();
    co_await std::move(closed);
    // The entry and its picker outlive the close until the exit animation ends.
    QStringList result = alive ? alive->chosen() : QStringList();
    co_return result;
}

} // namespace

QCoro::Task<> ActivityDetailPageState::openTagPickerSheet()
{
    if (OverlayHost* host = overlayHost()) {
        // The candidates are a copy of the tags held now, so tags loaded while the sheet is open
        // do not appear in it.
        QList<LinkPickerState::Candidate> candidates;
        for (const Tag& tag : std::as_const(m_tags)) {
            candidates.append({tag.id, tag.name});
        }
        auto applied = applyWhenClosed(
            showLinkPicker(*host, LinkPickerState::kTagsTitle, candidates, m_form.tagIds),
            &ActivityDetailPageState::applyTagIds);
        co_await std::move(applied);
    }
}

QCoro::Task<> ActivityDetailPageState::openKnowledgePickerSheet()
{
    if (OverlayHost* host = overlayHost()) {
        QList<LinkPickerState::Candidate> candidates;
        // Items that have not loaded give an empty list of candidates, and the sheet still opens.
        for (const KnowledgeItem& item : m_knowledgeItems.value_or(QList<KnowledgeItem>())) {
            candidates.append({item.id, item.title});
        }
        auto applied = applyWhenClosed(
            showLinkPicker(*host, LinkPickerState::kKnowledgeTitle, candidates, m_form.knowledgeItemIds),
            &ActivityDetailPageState::applyKnowledgeItemIds);
        co_await std::move(applied);
    }
}

void ActivityDetailPageState::recordTap(QPointF scenePosition)
{
    m_lastTapPosition = scenePosition;
}

std::optional<QPointF> ActivityDetailPageState::takeTapPosition()
{
    // The position is handed out once and forgotten, so a row activated later without a tap is not
    // anchored to an old place.
    std::optional<QPointF> position = m_lastTapPosition;
    m_lastTapPosition.reset();
    return position;
}

void ActivityDetailPageState::tapPickerRow(int row)
{
    // Taken before the row is looked at, so it is used up even when the number matches no row.
    const std::optional<QPointF> anchor = takeTapPosition();
    switch (static_cast<PickerRow>(row)) {
    case TypeRow:
        // The task is not awaited here or in the other tap methods: it has already started and
        // runs on by itself until the picker closes.
        openTypePicker(anchor);
        break;
    case StatusRow:
        openStatusPicker(anchor);
        break;
    case PriorityRow:
        openPriorityPicker(anchor);
        break;
    case PeriodicityRow:
        openPeriodicityPicker(anchor);
        break;
    case NotificationRow:
        openNotificationPicker(anchor);
        break;
    }
}

void ActivityDetailPageState::tapIconRow()
{
    pickIcon();
}

void ActivityDetailPageState::tapStartDate()
{
    selectDate();
}

void ActivityDetailPageState::tapEndDate()
{
    selectEndDate();
}

void ActivityDetailPageState::tapStartTime()
{
    selectTime();
}

void ActivityDetailPageState::tapEndTime()
{
    selectEndTime();
}

void ActivityDetailPageState::tapTagsHeader()
{
    openTagPickerSheet();
}

void ActivityDetailPageState::tapKnowledgeHeader()
{
    openKnowledgePickerSheet();
}

void ActivityDetailPageState::openKnowledgeItem(const QString& id)
{
    // The item must be among those loaded, because the editor is handed the item itself and not
    // just its id. An unknown id opens nothing.
    if (!m_context || !m_context->router() || !m_knowledgeItems) {
        return;
    }
    for (const KnowledgeItem& item : std::as_const(*m_knowledgeItems)) {
        if (item.id != id) {
            continue;
        }
        m_context->router()->pushLocation(QStringLiteral("/knowledge/") + id,
                                          KnowledgeEditorActions::through(m_context->knowledgeBloc()).extraFor(item));
        return;
    }
}

// Replaces the two save actions and leaves deleting and dismissing as they were. An empty hook
// switches its action off: runSave then stops early and routePopped does nothing.
void ActivityDetailPageState::setSaveHooks(SaveHook save, ActionHook autoSave)
{
    m_save = std::move(save);
    m_autoSave = std::move(autoSave);
}

void ActivityDetailPageState::trySaveActivity()
{
    runSave();
}

QCoro::Task<> ActivityDetailPageState::runSave()
{
    QPointer<ActivityDetailPageState> self = guard();
    // A title that fails leaves its message on the page, and the hook is not called.
    if (!validate() || !m_save) {
        co_return;
    }
    auto saving = m_save(*this);
    const bool sent = co_await std::move(saving);
    // The page closes only when the hook says the save was sent; otherwise it stays with its
    // edits. The page may have gone during the wait, so it is tested first.
    if (self && sent) {
        self->close();
    }
}

void ActivityDetailPageState::closeDiscarding()
{
    close();
}

void ActivityDetailPageState::close()
{
    // Must come before closeRequested: closing leads to routePopped, which would otherwise save a
    // second time or save what was just discarded.
    m_skipAutoSave = true;
    emit closeRequested();
    // Set when the close began with the window, in closeWithWindow. Any other way out leaves the
    // window alone.
    if (m_closingWindow) {
        m_closingWindow = false;
        emit windowCloseReady();
        // The window is closed again once this close has run its course: a
        // pushed page is gone by then, its window stays (unless it went too).
        closeWindowSoon(overlayHost());
    }
}

void ActivityDetailPageState::deleteActivity()
{
    // A new activity is not stored yet, so there is nothing to delete.
    if (!isNew() && m_delete) {
        m_delete(*this);
    }
}

void ActivityDetailPageState::dismiss()
{
    if (m_dismissing) {
        return; // a second click outside while the first is being answered
    }
    // Without auto-save, after a close has begun, or with no hook, the page closes at once and the
    // edits are not sent from here.
    if (!m_autoSaveOnPop || m_skipAutoSave || !m_dismiss) {
        close();
        return;
    }
    runDismiss();
}

QCoro::Task<> ActivityDetailPageState::runDismiss()
{
    QPointer<ActivityDetailPageState> self = guard();
    // Set before the hook starts, because the hook may wait for an answer and dismiss can be
    // called again meanwhile.
    m_dismissing = true;
    auto dismissing = m_dismiss(*this);
    co_await std::move(dismissing);
    if (self) {
        // Reached with a live page also when the hook kept it open, and a later click outside must
        // then work again.
        self->m_dismissing = false;
    }
}

// True means the window may close now. False asks it to wait: if the save succeeds, close sees the
// flag and has the window closed again.
bool ActivityDetailPageState::closeWithWindow()
{
    return saveBeforeLeaving(&ActivityDetailPageState::m_closingWindow);
}

// As closeWithWindow, but with its own flag, so that close does not take the window along with the
// page.
bool ActivityDetailPageState::leaveByBack()
{
    return saveBeforeLeaving(&ActivityDetailPageState::m_leavingByBack);
}

// The pointer to member selects which of the two flags marks this way of leaving; the rest is the
// same for both.
bool ActivityDetailPageState::saveBeforeLeaving(bool ActivityDetailPageState::*leaving)
{
    // Nothing to save, or a close already under way, so leaving needs no question.
    if (m_skipAutoSave || !isEdited()) {
        return true;
    }
    if (m_closingWindow || m_leavingByBack || m_dismissing) {
        return false; // a question is open already: it is answered first
    }
    // Raised before the save starts, since the save may reach close, which reads m_closingWindow,
    // before control returns here.
    this->*leaving = true;
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement, long before the wait is over.
    [](QPointer<ActivityDetailPageState> self, bool ActivityDetailPageState::*leaving) -> QCoro::Task<> {
        // With auto-save the dismiss hook decides, as for a click outside; without it the ordinary
        // save runs, with its title check.
        auto saving = self->m_autoSaveOnPop && self->m_dismiss ? self->runDismiss() : self->runSave();
        co_await std::move(saving);
        // Still open: refused or cancelled, and the window or page stays.
        if (self) {
            self.data()->*leaving = false;
        }
    }(guard(), leaving);
    // False even if the save has finished already, because close then takes care of the leaving
    // itself.
    return false;
}

void ActivityDetailPageState::routePopped()
{
    // The last chance to save when the route went without close. After close the skip flag is set,
    // so the same edits are not sent twice. The hook is not awaited, as the page is already
    // leaving.
    if (m_autoSaveOnPop && !m_skipAutoSave && m_autoSave) {
        m_autoSave(*this);
    }
}

} // namespace orvane
