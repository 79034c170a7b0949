/*
 * Saves a series edit through the mixin, the bloc, the use cases and the repository, then checks
 * the records read back from a reopened store. SetUp opens the store and waits until the bloc has
 * loaded, store() adds the starting records through events, and saveWith() saves with a fixed
 * series answer, lets the writes finish, then closes and reopens the store. The tests afterwards
 * read from the new repository, so they see what was written and not what was held in memory.
 */
#include "editing_support.h"
#include "features/activities/data/repositories/activities_repository_impl.h"
#include "features/activities/presentation/editing/save_delete_mixin.h"
#include "services/fake_notification_platform.h"
#include "services/store_test.h"
#include "support/activity_use_case_set.h"

#include <QCoreApplication>

namespace orvane {
namespace {

using namespace test;
using Mixin = SaveDeleteMixin;

// Reports itself as mounted throughout and drops form errors: the forms here are valid, and a
// failed save already shows in the result of trySaveActivity().
class FakePage final : public DetailPageHost {
public:
    int pops = 0;
    bool isMounted() const override { return true; }
    void pop() override { ++pops; }
    void showFormError(const QString&) override { }
};

// The captured value lives in the function object, not in the coroutine's frame. That is enough
// here, because the coroutine finishes without suspending while the function object still exists.
template <typename T>
std::function<QCoro::Task<T>()> answering(T value)
{
    return [value]() -> QCoro::Task<T> { co_return value; };
}

// The detail page's rules over the real holder, use cases, repository and
// boxes; what was stored is read back after the store is reopened.
class EditingSaveOverStore : public ServicesStoreTest {
protected:
    void SetUp() override
    {
        ServicesStoreTest::SetUp();
        openStore();
        // Both watches are needed, one for the activities and one for the exceptions. The wait
        // makes sure that loaded() has a state to read when a test starts.
        bloc->add(WatchActivitiesEvent{});
        bloc->add(WatchActivityExceptionsEvent{});
        waitFor([&] { return bloc->isLoaded(); });
    }
    void TearDown() override
    {
        closeStore();
        ServicesStoreTest::TearDown();
    }

    // Built from the bottom up, as each layer works on the one before it. Before a second call,
    // closeStore() has to take the old bloc down, since it uses the objects replaced here.
    void openStore()
    {
        repository = std::make_unique<ActivitiesRepositoryImpl>(
            open<ActivityModel>(BoxNames::kActivities), open<ActivityExceptionModel>(BoxNames::kActivityExceptions),
            clock);
        useCases = std::make_unique<test::ActivityUseCaseSet>(*repository, notifications, clock);
        bloc = std::make_unique<ActivitiesBloc>(useCases->refs());
    }
    void closeStore()
    {
        if (bloc) {
            // The condition holds at once, so this just waits for running handlers to finish;
            // closing earlier could cut off their writes. The bloc then goes before the repository
            // it works on.
            waitFor([] { return true; });
            bloc->close();
        }
        bloc.reset();
        repository.reset();
    }

    // Runs the event loop until the holder is idle and `done` holds; box
    // writes come back through queued events, so this never sleeps.
    void waitFor(const std::function<bool()>& done)
    {
        // The condition is tested first, so nothing is processed when it already holds. Otherwise
        // the loop sleeps until an event arrives; a condition that is never met keeps the test
        // hanging.
        while (!(done() && bloc->runningHandlers() == 0)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        settle();
    }

    // std::get throws unless the bloc is in the loaded state, so call this after a wait for
    // loading.
    const ActivitiesLoaded& loaded() const { return std::get<ActivitiesLoaded>(bloc->state()); }

    // Stores the records through the holder, as the app would.
    void store(const Activity& activity, const QList<ActivityException>& exceptions)
    {
        bloc->add(AddActivityEvent{activity});
        for (const auto& e : exceptions) {
            bloc->add(SaveActivityExceptionEvent{e});
        }
        // Expects exactly one activity, so this works once per test, on an empty store.
        waitFor([&] { return loaded().activities.size() == 1 && loaded().exceptions.size() == exceptions.size(); });
    }

    // Saves the form through the page's rules, then reopens the store.
    void saveWith(Mixin::SeriesEditChoice choice, const QDateTime& day, const ActivityFormValues& form)
    {
        // The completion question is answered as cancelled, so a form that completes the series
        // would not be saved here. Use it for edits that lead to the series question.
        Mixin::Questions questions{answering(std::optional<Mixin::RecurringCompleteChoice>{}),
                                   answering(std::optional(choice)), answering(false),
                                   answering(std::optional<Mixin::RecurringDeleteChoice>{})};
        Mixin mixin({loaded().activities.first(), day, false}, page, std::move(questions),
                    ActivitiesHolderPort::of(*bloc), clock, CountingIds{});
        ASSERT_TRUE(QCoro::waitFor(mixin.trySaveActivity(form)));
        // The save is done once its commands are sent; the bloc may still be handling them.
        // Closing the store has to wait for that.
        waitFor([] { return true; });
        closeStore();
        makeEngine();
        // The new bloc gets no watch events, so the tests read the repository from here on and not
        // loaded().
        openStore();
    }

    // Needs a start and an end time, as both are read without a check. Fields not listed keep the
    // form's defaults.
    ActivityFormValues formOf(const Activity& a) const
    {
        return {.title = a.title, .description = a.description, .type = a.type, .status = a.status,
                .priority = a.priority, .periodicity = a.periodicity, .selectedDate = a.dueDate,
                .selectedTime = a.dueTime->time(), .selectedEndTime = a.endTime->time(),
                .repeatInterval = a.repeatInterval};
    }

    FakeClock clock{at(12, 15, 9)};
    FakeNotificationPlatform platform;
    NotificationService notifications{platform, clock};
    FakePage page;
    std::unique_ptr<ActivitiesRepositoryImpl> repository;
    std::unique_ptr<test::ActivityUseCaseSet> useCases;
    // Declared last so that it is destroyed before the use cases, the repository and the clock.
    std::unique_ptr<ActivitiesBloc> bloc;
};

TEST_F(EditingSaveOverStore, ThisOnlyStoresOneExceptionAndLeavesTheSeries)
{
    const Activity series = dailySeries();
    store(series, {});
    ActivityFormValues form = formOf(series);
    form.title = "Бег 12";
    saveWith(Mixin::SeriesEditChoice::thisOnly, at(12, 12), form);

    const auto activities = repository->liveActivities();
    ASSERT_EQ(activities.size(), 1);
    EXPECT_EQ(activities[0].title, "Бег");
    EXPECT_EQ(activities[0].repeatEndDate, std::nullopt);
    const auto exceptions = repository->exceptionList();
    ASSERT_EQ(exceptions.size(), 1);
    EXPECT_EQ(exceptions[0].id, "id-1");
    EXPECT_EQ(exceptions[0].activityId, "s");
    EXPECT_EQ(exceptions[0].originalDate, midnight(12, 12));
    EXPECT_EQ(exceptions[0].overrideTitle, "Бег 12");
    // Just the title differed from the series, so the times stay empty and go on following the
    // series.
    EXPECT_EQ(exceptions[0].overrideDueTime, std::nullopt);
    EXPECT_FALSE(exceptions[0].isDeleted);
    EXPECT_EQ(page.pops, 1);
}

TEST_F(EditingSaveOverStore, ThisAndFollowingStoresTheEndedSeriesAndTheNewOne)
{
    Activity series = dailySeries();
    // One completed day lies on each side of the split on 10 December, and so do the two
    // exceptions below. The 3rd has to stay with the old series, the 12th and the 14th have to
    // move.
    series.completedDates = {midnight(12, 3), midnight(12, 12)};
    series.lastCompletedOn = midnight(12, 12);
    store(series, {exceptionOf("x1", "s", midnight(12, 3)), exceptionOf("x2", "s", midnight(12, 14))});
    ActivityFormValues form = formOf(series);
    form.title = "Бег 2";
    form.selectedTime = QTime(7, 0);
    saveWith(Mixin::SeriesEditChoice::thisAndFuture, at(12, 10), form);

    const auto activities = repository->liveActivities();
    ASSERT_EQ(activities.size(), 2);
    // Found by id, so the test does not depend on the order in which the repository lists them.
    const auto old = std::find_if(activities.begin(), activities.end(), [](const Activity& a) { return a.id == "s"; });
    const auto next =
        std::find_if(activities.begin(), activities.end(), [](const Activity& a) { return a.id == "id-1"; });
    ASSERT_NE(old, activities.end());
    ASSERT_NE(next, activities.end());
    EXPECT_EQ(old->title, "Бег");
    EXPECT_EQ(old->dueTime, at(12, 1, 9));
    EXPECT_EQ(old->repeatEndDate, midnight(12, 9));
    EXPECT_EQ(old->completedDates, QList<QDateTime>{midnight(12, 3)});
    EXPECT_EQ(next->title, "Бег 2");
    EXPECT_EQ(next->dueDate, midnight(12, 10));
    EXPECT_EQ(next->dueTime, at(12, 10, 7));
    EXPECT_EQ(next->periodicity, ActivityPeriodicity::daily);
    EXPECT_EQ(next->completedDates, QList<QDateTime>{midnight(12, 12)});
    // The second half is a series in its own right, without a link back to the one it was split
    // from.
    EXPECT_EQ(next->rootSeriesId, std::nullopt);

    // The 3rd's override stays with the old series, the 14th's goes over to
    // the new one.
    const auto exceptions = repository->exceptionList();
    ASSERT_EQ(exceptions.size(), 2);
    for (const auto& e : exceptions) {
        EXPECT_EQ(e.activityId, e.id == "x1" ? QString("s") : QString("id-1")) << e.id.toStdString();
    }
}

} // namespace
} // namespace orvane
