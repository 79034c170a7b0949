/*
 * Runs the activity page's save, auto-save, dismissal and delete through the shared save rules.
 * Each entry point finds the activities bloc, wraps the page in a host, builds a rules object
 * around both and waits for it; saving also passes in a plain copy of the form. The rules ask
 * their questions through dialogs on the overlay host, and they close the page or show an error
 * only through the page host. A question can stay open for long, so whatever runs after a wait
 * must allow for the page being destroyed.
 */
#include "features/activities/presentation/detail/activity_detail_save_hooks.h"

#include "core/utils/id_generator.h"
#include "core/utils/snackbar_utils.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/presentation/detail/activity_detail_page_state.h"
#include "features/activities/presentation/editing/recurrence_editor.h"
#include "features/activities/presentation/editing/save_delete_mixin.h"
#include "features/activities/presentation/editing/save_delete_questions.h"

#include <QPointer>
#include <QUrl>

namespace orvane {

namespace {

using Mixin = SaveDeleteMixin;

const QUrl kQuestionDialog(QStringLiteral("qrc:/Orvane/QuestionDialog.qml"));

// The page as the save rules see it; it may go while they wait.
class PageHost final : public DetailPageHost {
public:
    explicit PageHost(ActivityDetailPageState& page) : m_page(&page) { }

    bool isMounted() const override { return !m_page.isNull(); }

    // Goes through close() so that the page's own close does not set off an auto-save of a form
    // the rules have just handled. Does nothing once the page is gone.
    void pop() override
    {
        if (m_page) {
            m_page->close();
        }
    }

    void showFormError(const QString& message) override
    {
        // Without an overlay host there is nowhere to show the message, so it is dropped.
        if (m_page && m_page->overlayHost()) {
            SnackbarUtils::showError(*m_page->overlayHost(), message);
        }
    }

private:
    QPointer<ActivityDetailPageState> m_page;
};

// The index of the button pressed, -1 when there is no host or the
// question was closed another way.
QCoro::Task<int> ask(QPointer<OverlayHost> host, QuestionTexts texts)
{
    // The host is used only up to showing the dialog, so it may vanish while the question is open.
    if (!host) {
        co_return -1;
    }
    QVariantMap properties{
        {QStringLiteral("title"), texts.title},
        {QStringLiteral("content"), texts.content},
        {QStringLiteral("buttons"), texts.buttons},
        {QStringLiteral("errorColouredButton"), texts.errorColouredButton},
    };
    auto shown = host->showPremiumDialog(kQuestionDialog, std::move(properties));
    const QVariant result = co_await std::move(shown);
    co_return result.isValid() ? result.toInt() : -1;
}

QCoro::Task<std::optional<Mixin::RecurringCompleteChoice>> askRecurringComplete(QPointer<OverlayHost> host)
{
    auto asking = ask(host, SaveDeleteQuestions::kRecurringComplete);
    const int button = co_await std::move(asking);
    // A question closed without a button arrives here as -1, so the mapping must accept it as well
    // as real button indexes.
    co_return Mixin::recurringCompleteChoiceOf(button);
}

QCoro::Task<std::optional<Mixin::SeriesEditChoice>> askSeriesEdit(QPointer<OverlayHost> host)
{
    auto asking = ask(host, SaveDeleteQuestions::kSeriesEdit);
    const int button = co_await std::move(asking);
    co_return Mixin::seriesEditChoiceOf(button);
}

QCoro::Task<bool> askDeleteConfirmation(QPointer<OverlayHost> host)
{
    auto asking = ask(host, SaveDeleteQuestions::kDeleteConfirmation);
    const int button = co_await std::move(asking);
    co_return Mixin::deleteConfirmedBy(button);
}

QCoro::Task<std::optional<Mixin::RecurringDeleteChoice>> askRecurringDelete(QPointer<OverlayHost> host)
{
    auto asking = ask(host, SaveDeleteQuestions::kRecurringDelete);
    const int button = co_await std::move(asking);
    co_return Mixin::recurringDeleteChoiceOf(button);
}

// Each lambda holds a guarded pointer, so the host is checked when a question is asked, not when
// the rules are built. The lambdas are not coroutines themselves: they copy the pointer into one,
// which therefore does not depend on the lambda's captures while it waits.
Mixin::Questions questionsOn(OverlayHost* overlayHost)
{
    const QPointer<OverlayHost> host(overlayHost);
    return Mixin::Questions{
        .recurringComplete = [host] { return askRecurringComplete(host); },
        .seriesEdit = [host] { return askSeriesEdit(host); },
        .deleteConfirmation = [host] { return askDeleteConfirmation(host); },
        .recurringDelete = [host] { return askRecurringDelete(host); },
    };
}

// Copies the form by value, so typing while a question is open does not change what is being
// saved. A field added to the form reaches the save rules only if it is copied here too.
ActivityFormValues valuesOf(const ActivityDetailForm& form)
{
    ActivityFormValues values;
    values.title = form.title;
    values.description = form.description;
    values.type = form.type;
    values.status = form.status;
    values.priority = form.priority;
    // The one value not copied as it stands: it is worked out from the whole form.
    values.periodicity = RecurrenceEditor::storedPeriodicity(form);
    values.selectedDate = form.selectedDate;
    values.selectedEndDate = form.selectedEndDate;
    values.selectedTime = form.selectedTime;
    values.selectedEndTime = form.selectedEndTime;
    values.iconName = form.iconName;
    values.tagIds = form.tagIds;
    values.knowledgeItemIds = form.knowledgeItemIds;
    values.repeatDays = form.repeatDays;
    values.repeatInterval = form.repeatInterval;
    values.repeatEndDate = form.repeatEndDate;
    values.repeatCount = form.repeatCount;
    values.monthlyPattern = form.monthlyPattern;
    values.weekOfMonth = form.weekOfMonth;
    values.pinnedToTimeline = form.pinnedToTimeline;
    values.showOnTimeline = form.showOnTimeline;
    values.showInList = form.showInList;
    values.showInCategories = form.showInCategories;
    values.colorValue = form.colorValue;
    values.notificationMinutesBefore = form.notificationMinutesBefore;
    return values;
}

ActivitiesBloc* blocOf(const ActivityDetailPageState& page)
{
    return page.context() ? page.context()->activitiesBloc() : nullptr;
}

// The rules take the host by reference, so callers declare the host first; locals are destroyed in
// reverse order and the host outlives the rules. An empty activity means the page is creating a
// new one.
Mixin rulesFor(ActivityDetailPageState& page, PageHost& host, ActivitiesBloc& bloc)
{
    return Mixin(DetailPageInput{page.activity(), page.arguments().initialDueDate, page.autoSaveOnPop()}, host,
                 questionsOn(page.overlayHost()), ActivitiesHolderPort::of(bloc), page.clock(),
                 [] { return IdGenerator::newUuid(); });
}

} // namespace

// The result is false on both paths, so it does not tell the caller whether anything was saved.
QCoro::Task<bool> saveActivityDetail(ActivityDetailPageState& page)
{
    ActivitiesBloc* bloc = blocOf(page);
    if (bloc == nullptr) {
        co_return false;
    }
    PageHost host(page);
    Mixin rules = rulesFor(page, host, *bloc);
    auto saving = rules.trySaveActivity(valuesOf(page.form()));
    co_await std::move(saving);
    // The rules close the page themselves once something was sent.
    co_return false;
}

QCoro::Task<> autoSaveActivityDetail(ActivityDetailPageState& page)
{
    ActivitiesBloc* bloc = blocOf(page);
    if (bloc == nullptr) {
        co_return;
    }
    PageHost host(page);
    Mixin rules = rulesFor(page, host, *bloc);
    auto saving = rules.autoSave(valuesOf(page.form()));
    co_await std::move(saving);
}

QCoro::Task<> dismissActivityDetail(ActivityDetailPageState& page)
{
    ActivitiesBloc* bloc = blocOf(page);
    if (bloc == nullptr) {
        // With no bloc there is nothing to save to, and the dialog would otherwise stay open.
        page.close();
        co_return;
    }
    // Taken before the wait, because the `page` reference may dangle after it.
    QPointer<ActivityDetailPageState> self(&page);
    PageHost host(page);
    Mixin rules = rulesFor(page, host, *bloc);
    // Both the values and the edited flag are read before the wait begins.
    auto dismissing = rules.dismiss(valuesOf(page.form()), page.isEdited());
    const bool closed = co_await std::move(dismissing);
    if (!closed && self) {
        self->validate(); // the title field shows its message too
    }
}

// Passes no form values: the rules work from the activity the page was opened with, so unsaved
// edits play no part.
QCoro::Task<> deleteActivityDetail(ActivityDetailPageState& page)
{
    ActivitiesBloc* bloc = blocOf(page);
    if (bloc == nullptr) {
        co_return;
    }
    PageHost host(page);
    Mixin rules = rulesFor(page, host, *bloc);
    auto deleting = rules.deleteActivity();
    co_await std::move(deleting);
}

} // namespace orvane
