/*
 * Turns the detail page's form, or a request to delete, into planner commands. A save anchors the
 * form's times, uses the stored activity and the changed groups to decide which questions to ask,
 * lets the planner build commands for the chosen scope and hands them to commit(), which sends
 * them or waits for the writes. The page may go away during a question, so isMounted() is tested
 * again before anything is planned. close() sets m_skipAutoSave, which tells the pop handler not
 * to save again.
 */
#include "features/activities/presentation/editing/save_delete_mixin.h"

#include "features/activities/domain/entities/activity_occurrence.h"
#include "features/activities/domain/entities/day_math.h"

namespace orvane {

using namespace ActivityFormMapping;

// The planner's id source captures this and calls m_newId on demand, so the object must stay at
// one address. The host and clock are held by reference and must outlive it.
SaveDeleteMixin::SaveDeleteMixin(DetailPageInput page, DetailPageHost& host, Questions questions,
                                 ActivitiesHolderPort holder, const Clock& clock, IdSource newId)
    : m_page(std::move(page)), m_host(host), m_questions(std::move(questions)), m_holder(std::move(holder)),
      m_clock(clock), m_newId(std::move(newId)), m_planner(clock, [this] { return m_newId(); })
{
}

namespace {

// Buttons after "Отмена", left to right.
template <typename Choice>
std::optional<Choice> choiceOf(int button, std::initializer_list<Choice> choices)
{
    // Button 0 is "Отмена", so choices count from 1: with two choices, 1 gives the first, 2 the
    // second, and -1, 0 or 3 none.
    if (button < 1 || button > static_cast<int>(choices.size())) {
        return std::nullopt;
    }
    return *(choices.begin() + (button - 1));
}

} // namespace

std::optional<SaveDeleteMixin::RecurringCompleteChoice> SaveDeleteMixin::recurringCompleteChoiceOf(int button)
{
    return choiceOf(button, {RecurringCompleteChoice::todayOnly, RecurringCompleteChoice::stopSeries});
}

std::optional<SaveDeleteMixin::SeriesEditChoice> SaveDeleteMixin::seriesEditChoiceOf(int button)
{
    return choiceOf(button, {SeriesEditChoice::thisOnly, SeriesEditChoice::thisAndFuture});
}

bool SaveDeleteMixin::deleteConfirmedBy(int button)
{
    return button == 1;
}

std::optional<SaveDeleteMixin::RecurringDeleteChoice> SaveDeleteMixin::recurringDeleteChoiceOf(int button)
{
    return choiceOf(button, {RecurringDeleteChoice::thisOnly, RecurringDeleteChoice::thisAndFuture});
}

QDate SaveDeleteMixin::occurrenceDay() const
{
    // The day the page was opened for comes first, because the activity's own start is the first
    // day of the series and not the occurrence being edited.
    if (m_page.initialDueDate) {
        return DayMath::dayOf(*m_page.initialDueDate);
    }
    if (m_page.activity && m_page.activity->dueTime) {
        return DayMath::dayOf(*m_page.activity->dueTime);
    }
    if (m_page.activity && m_page.activity->dueDate) {
        return DayMath::dayOf(*m_page.activity->dueDate);
    }
    return DayMath::dayOf(m_clock.now());
}

SeriesTarget SaveDeleteMixin::target() const
{
    // The snapshot is taken at each call, and callers build the target after the dialogs, so the
    // planner sees the holder's state at the time of the answer.
    return {m_page.activity.value_or(Activity{}), occurrenceDay(), m_holder.snapshot()};
}

QCoro::Task<SaveDeleteMixin::Outcome> SaveDeleteMixin::commit(ActivitiesCommands commands)
{
    // Without waiting, sent means only that the commands were handed over; a later write failure
    // does not come back here.
    if (!m_awaitWrites) {
        m_holder.sendAll(commands);
        co_return Outcome::sent;
    }
    auto writing = m_holder.writeAll(std::move(commands));
    const std::optional<QString> failure = co_await writing;
    if (failure) {
        // The page may have gone while the writes ran. The outcome is failed either way, but the
        // message needs a page to show it.
        if (m_host.isMounted()) {
            m_host.showFormError(*failure);
        }
        co_return Outcome::failed;
    }
    co_return Outcome::sent;
}

void SaveDeleteMixin::close()
{
    if (!m_host.isMounted()) {
        return;
    }
    // Set before pop(), so a handler that asks wantsAutoSaveOnPop() during the pop already gets
    // false.
    m_skipAutoSave = true;
    m_host.pop();
}

QCoro::Task<std::optional<SaveDeleteMixin::RecurringCompleteChoice>> SaveDeleteMixin::showRecurringCompleteDialog()
{
    // An unset question counts as a cancelled one, so save() ends with nothing sent.
    if (!m_questions.recurringComplete) {
        co_return std::nullopt;
    }
    auto asking = m_questions.recurringComplete();
    const auto choice = co_await asking;
    co_return choice;
}

QCoro::Task<std::optional<SaveDeleteMixin::SeriesEditChoice>> SaveDeleteMixin::showSeriesEditDialog()
{
    if (!m_questions.seriesEdit) {
        co_return std::nullopt;
    }
    auto asking = m_questions.seriesEdit();
    const auto choice = co_await asking;
    co_return choice;
}

// Takes the form by value so the coroutine owns it across its suspensions. New activities and
// those outside a series are committed without a question; a series may ask about completion first
// and then about the scope of the edit.
QCoro::Task<SaveDeleteMixin::Outcome> SaveDeleteMixin::save(ActivityFormValues form, bool askCompletion)
{
    const auto times = anchorTimes(form, m_page.activity, m_clock.now());
    if (!m_host.isMounted()) {
        co_return Outcome::cancelled;
    }
    if (!m_page.activity) {
        auto committing = commit({AddActivityEvent{newActivity(form, times, m_newId(), m_clock.now())}});
        co_return co_await committing;
    }
    const Activity& activity = *m_page.activity;
    // One split off a series no longer recurs: no series question, no
    // exception of the series for it.
    if (!ActivityOccurrence::isInSeries(activity) || ActivityOccurrence::isDetached(activity)) {
        auto committing =
            commit(m_planner.save(target(), SeriesScope::wholeSeries, {wholeFormChanges(form, times, m_clock.now()), {}}));
        co_return co_await committing;
    }

    const OccurrenceChange change = changedGroups(effectiveValues(activity), form, times);
    // Asked only when this edit turns the status to completed; a series already completed goes
    // straight on.
    if (askCompletion && form.status == ActivityStatus::completed && activity.status != ActivityStatus::completed) {
        auto asking = showRecurringCompleteDialog();
        const auto choice = co_await asking;
        if (!m_host.isMounted() || !choice) {
            co_return Outcome::cancelled;
        }
        if (*choice == RecurringCompleteChoice::todayOnly) {
            // Today is done; the series keeps the status it had.
            const QDateTime now = m_clock.now();
            // This path returns before the series question, so other edits made in the same form
            // go to the planner as series changes. The completed day is the clock's today, not
            // occurrenceDay(): a page opened for Friday and saved on Wednesday completes
            // Wednesday.
            ActivityChanges changes = seriesChanges(form, times, change, activity, now);
            changes.status.reset();
            auto committing = commit(m_planner.completeOnDay(target(), changes, DayMath::dayOf(now)));
            co_return co_await committing;
        }
        // stopSeries: the completed status goes on like any other edit.
    }

    // Status and the repeat rule have no group in OccurrenceChange. An edit of those alone cannot
    // belong to one occurrence, so it goes to the whole series unasked.
    if (!change.any()) {
        auto committing = commit(m_planner.save(target(), SeriesScope::wholeSeries,
                                                {seriesChanges(form, times, change, activity, m_clock.now()), {}}));
        co_return co_await committing;
    }
    if (!m_host.isMounted()) {
        co_return Outcome::cancelled;
    }
    auto asking = showSeriesEditDialog();
    const auto choice = co_await asking;
    if (!m_host.isMounted() || !choice) {
        co_return Outcome::cancelled;
    }
    auto committing = commit(*choice == SeriesEditChoice::thisOnly
                                 ? occurrenceOverride(form, times, change)
                                 : changesToSeriesAndFutureInstances(form, times, change));
    co_return co_await committing;
}

// Passes empty series changes and only the changed groups, so edits outside those groups, such as
// the repeat rule, are not part of a thisOnly save.
ActivitiesCommands SaveDeleteMixin::occurrenceOverride(const ActivityFormValues&, const AnchoredTimes& times,
                                                      const OccurrenceChange& change)
{
    const QDate day = occurrenceDay();
    OccurrenceChange onOccurrence = change;
    if (onOccurrence.times) {
        // The override's times belong to the occurrence's day, not the
        // series' first day.
        const AnchoredTimes moved = onDay(times, day);
        // If the times are anchored to 1 June, 09:00 to 10:00, and the page edits 3 June, the
        // override holds 3 June, 09:00 to 10:00.
        onOccurrence.times = OccurrenceChange::Times{moved.start, moved.end};
    }
    return m_planner.save(target(), SeriesScope::thisOnly, {{}, onOccurrence});
}

ActivitiesCommands SaveDeleteMixin::changesToSeriesAndFutureInstances(const ActivityFormValues& form,
                                                                      const AnchoredTimes& times,
                                                                      const OccurrenceChange& change)
{
    const ActivityChanges changes = seriesChanges(form, times, change, *m_page.activity, m_clock.now());
    return m_planner.save(target(), SeriesScope::thisAndFollowing, {changes, {}});
}

QCoro::Task<bool> SaveDeleteMixin::saveAndClose(ActivityFormValues form, bool askCompletion)
{
    // Validation runs before save(), so no question is asked about a form that would be refused.
    if (auto message = validate(form)) {
        m_host.showFormError(*message);
        co_return false;
    }
    auto saving = save(std::move(form), askCompletion);
    const Outcome outcome = co_await saving;
    // A cancelled question and a failed write both keep the page open; only the failure has shown
    // a message.
    if (outcome != Outcome::sent) {
        co_return false;
    }
    close();
    co_return true;
}

QCoro::Task<bool> SaveDeleteMixin::trySaveActivity(ActivityFormValues form)
{
    // Of the entry points, this one alone turns the completion question on.
    auto saving = saveAndClose(std::move(form), true);
    const bool closed = co_await saving;
    co_return closed;
}

QCoro::Task<> SaveDeleteMixin::autoSave(ActivityFormValues form)
{
    // The use cases would refuse an invalid form; nobody would see why.
    if (!m_host.isMounted() || form.title.trimmed().isEmpty() || validate(form)) {
        co_return;
    }
    // The page is going: nothing could stay open to show a failure here.
    m_awaitWrites = false;
    // False turns off the completion question only; a changed group in a series still leads to the
    // series question. Nothing sets m_awaitWrites back, so later commits of this object do not
    // wait either.
    auto saving = save(std::move(form), false);
    co_await saving;
}

QCoro::Task<bool> SaveDeleteMixin::dismiss(ActivityFormValues form, bool edited)
{
    // What the user typed is kept or refused with a message, never dropped.
    const bool nothingToKeep = !m_page.activity && !edited && form.title.trimmed().isEmpty();
    // A title of spaces counts as blank for a new activity. An existing activity with its title
    // erased is not covered by nothingToKeep and goes through validation below.
    if (!m_page.autoSaveOnPop || m_skipAutoSave || nothingToKeep) {
        close();
        co_return true;
    }
    auto saving = saveAndClose(std::move(form), false);
    const bool closed = co_await saving;
    co_return closed;
}

QCoro::Task<> SaveDeleteMixin::deleteActivity()
{
    if (!m_page.activity) {
        co_return;
    }
    // By periodicity alone: a split-off occurrence is deleted as a one-off.
    if (m_page.activity->periodicity == ActivityPeriodicity::none) {
        auto deleting = deleteSimpleActivity();
        co_await deleting;
    } else {
        auto deleting = deleteRecurringActivity();
        co_await deleting;
    }
}

QCoro::Task<> SaveDeleteMixin::deleteSimpleActivity()
{
    // Without a way to ask, nothing is deleted.
    if (!m_questions.deleteConfirmation) {
        co_return;
    }
    auto asking = m_questions.deleteConfirmation();
    const bool confirmed = co_await asking;
    if (!confirmed || !m_host.isMounted()) {
        co_return;
    }
    auto committing = commit(m_planner.remove(target(), SeriesScope::wholeSeries));
    const Outcome outcome = co_await committing;
    if (outcome == Outcome::sent) {
        close();
    }
}

QCoro::Task<> SaveDeleteMixin::deleteRecurringActivity()
{
    if (!m_questions.recurringDelete) {
        co_return;
    }
    auto asking = m_questions.recurringDelete();
    const auto choice = co_await asking;
    if (!choice || !m_host.isMounted()) {
        co_return;
    }
    // The question offers no removal of the whole series: anything but thisOnly becomes
    // thisAndFollowing, with occurrenceDay() as the target's day.
    const auto scope =
        *choice == RecurringDeleteChoice::thisOnly ? SeriesScope::thisOnly : SeriesScope::thisAndFollowing;
    auto committing = commit(m_planner.remove(target(), scope));
    const Outcome outcome = co_await committing;
    if (outcome == Outcome::sent) {
        close();
    }
}

} // namespace orvane
