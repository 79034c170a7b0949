/*
 * Feeds filled-in forms to SaveDeleteMixin and compares the commands it sends, the questions it
 * asks and what it does to the page with expected values. The main fixture surrounds the mixin
 * with fakes: questions answered from fixture fields, a holder port that appends commands to
 * `sent` and reads from `held`, a clock set by the test and counted ids. A test sets the answers
 * and `held`, calls open() for a new mixin, edits a form from formOf(), then awaits a save,
 * auto-save, dismiss or delete. Two smaller suites check how a holder state becomes a snapshot and
 * how dialog buttons become choices.
 */
#include "editing_support.h"
#include "features/activities/presentation/editing/save_delete_mixin.h"
#include "services/gate.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

namespace orvane {
namespace {

using namespace test;
using Mixin = SaveDeleteMixin;

// Starts the fixture's clock, so created and updated stamps can be compared exactly. It is 15
// December at 09:00, while the occurrences opened below mostly fall on the 4th, 10th or 12th; that
// difference shows whether a result used today or the occurrence's day.
const QDateTime kNow = at(12, 15, 9);

// The form as the page fills it for an existing activity.
ActivityFormValues formOf(const Activity& a)
{
    // An override hides the base value, so the form holds what the occurrence shows. The icon and
    // the reminder below follow the same order.
    const auto start = a.overrideDueTime ? a.overrideDueTime : a.dueTime;
    const auto end = a.overrideEndTime ? a.overrideEndTime : a.endTime;
    return ActivityFormValues{
        .title = a.title,
        .description = a.description,
        .type = a.type,
        .status = a.status,
        .priority = a.priority,
        .periodicity = a.periodicity,
        .selectedDate = a.dueDate,
        .selectedEndDate = a.endDate,
        .selectedTime = start ? std::optional<QTime>(start->time()) : std::nullopt,
        .selectedEndTime = end ? std::optional<QTime>(end->time()) : std::nullopt,
        .iconName = a.overrideIconName ? a.overrideIconName : a.iconName,
        .tagIds = a.tagIds,
        .knowledgeItemIds = a.knowledgeItemIds,
        .repeatDays = a.repeatDays,
        .repeatInterval = a.repeatInterval,
        .repeatEndDate = a.repeatEndDate,
        .repeatCount = a.repeatCount,
        .monthlyPattern = a.monthlyPattern,
        .weekOfMonth = a.weekOfMonth,
        .pinnedToTimeline = a.pinnedToTimeline,
        .showOnTimeline = a.showOnTimeline,
        .showInList = a.showInList,
        .showInCategories = a.showInCategories,
        .colorValue = a.colorValue,
        .notificationMinutesBefore =
            a.overrideNotificationMinutesBefore ? a.overrideNotificationMinutesBefore : a.notificationMinutesBefore,
    };
}

// The mixin gets this object by reference, since the host is an abstract class. Tests therefore
// reset it by assigning FakePage{} to the same object. Turning `mounted` off imitates a page that
// went away while a question was open.
class FakePage final : public DetailPageHost {
public:
    bool mounted = true;
    int pops = 0;
    QStringList errors;
    bool isMounted() const override { return mounted; }
    void pop() override { ++pops; }
    void showFormError(const QString& message) override { errors << message; }
};

// Holds the state that the fakes share for one test. The sent commands, asked questions and page
// counters pile up across calls to open(), so loops that open several mixins clear the ones they
// check.
class EditingSaveDelete : public ::testing::Test {
protected:
    // Every question answers with these; a set gate holds the answer back
    // until the test opens it.
    std::optional<Mixin::RecurringCompleteChoice> completeAnswer;
    // An empty answer plays a cancelled question: the save then returns false and sends nothing.
    // The completion answer above works the same way.
    std::optional<Mixin::SeriesEditChoice> seriesAnswer;
    bool confirmAnswer = false;
    std::optional<Mixin::RecurringDeleteChoice> deleteAnswer;
    // Names of the questions in the order they were asked. The order is compared too, for example
    // "complete" before "series".
    QStringList asked;
    // Takes effect after the gate and before the answer is returned, so the mixin wakes up with a
    // valid choice but a page that is no longer mounted.
    bool unmountWhileAsking = false;
    // Not owned. Null means that questions answer at once; otherwise the gate has to outlive the
    // question that waits on it.
    Gate* gate = nullptr;

    FakeClock clock{kNow};
    FakePage page;
    // What the mixin sees as the stored state. It is separate from the activity given to open(),
    // so the page's copy and the stored series can differ. Commands in `sent` are not applied
    // here; a test that builds on an earlier save puts the result in itself.
    ActivitiesSnapshot held{{dailySeries()}, {}};
    ActivitiesCommands sent;
    // Declared last and so destroyed first, while the page, the clock and the fields reached by
    // its callbacks still exist.
    std::unique_ptr<Mixin> mixin;

    // Both parameters are taken by value and live in the coroutine's frame, so the answer is fixed
    // when the question is asked; changing the fixture field while the gate is closed has no
    // effect on it.
    template <typename T>
    QCoro::Task<T> answer(QString question, T value)
    {
        // Recorded before the wait, so a test can see that a question is open while its answer is
        // held back.
        asked << question;
        if (gate) {
            co_await *gate;
        }
        if (unmountWhileAsking) {
            page.mounted = false;
        }
        co_return value;
    }

    // Replaces the previous mixin, which makes a reference returned earlier invalid. The id
    // counter starts over as well, so the first new record of a mixin is "id-1". `day` is the
    // occurrence the page was opened on; without it the mixin works the day out from the activity.
    Mixin& open(std::optional<Activity> activity, std::optional<QDateTime> day = std::nullopt,
                bool autoSaveOnPop = false)
    {
        Mixin::Questions questions{
            [this] { return answer(QStringLiteral("complete"), completeAnswer); },
            [this] { return answer(QStringLiteral("series"), seriesAnswer); },
            [this] { return answer(QStringLiteral("confirm"), confirmAnswer); },
            [this] { return answer(QStringLiteral("delete"), deleteAnswer); },
        };
        // The read side copies `held` when it is called, so it reflects what the test has put
        // there by then.
        ActivitiesHolderPort holder{[this](const ActivitiesCommand& c) { sent.append(c); }, [this] { return held; }};
        mixin = std::make_unique<Mixin>(DetailPageInput{std::move(activity), day, autoSaveOnPop}, page,
                                        std::move(questions), holder, clock, CountingIds{});
        return *mixin;
    }

    // Runs an event loop until the save has finished. With a closed gate it would not return,
    // which is why the gated test keeps the task and opens the gate before waiting.
    bool trySave(const ActivityFormValues& form) { return QCoro::waitFor(mixin->trySaveActivity(form)); }
};

// The form has a time but no date, so the day comes from the clock: 09:30 becomes 15 December
// 09:30. The title is stored trimmed.
TEST_F(EditingSaveDelete, ANewActivityAnchorsOnTodayAndIsNeverPinnedWithoutAStart)
{
    open(std::nullopt);
    ActivityFormValues form{.title = "  Позвонить  ", .selectedTime = QTime(9, 30), .pinnedToTimeline = true};
    ASSERT_TRUE(trySave(form));
    const Activity expected{.id = "id-1", .title = "Позвонить", .type = ActivityType::task,
                            .priority = ActivityPriority::medium, .dueTime = at(12, 15, 9, 30),
                            .createdAt = kNow, .pinnedToTimeline = true};
    EXPECT_EQ(sent, ActivitiesCommands{AddActivityEvent{expected}});
    EXPECT_EQ(page.pops, 1);
    // Set by the successful save, so the pop it causes does not lead to an auto-save of the same
    // form.
    EXPECT_TRUE(mixin->skipAutoSave());

    sent.clear();
    open(std::nullopt);
    // The form still asks for pinning. Without a start time the flag is dropped and the activity
    // is saved all the same.
    form.selectedTime = std::nullopt;
    ASSERT_TRUE(trySave(form));
    EXPECT_FALSE(std::get<AddActivityEvent>(sent.at(0)).activity.pinnedToTimeline);
}

TEST_F(EditingSaveDelete, AFailingFormSendsNothingAndStaysOpenWithTheMessage)
{
    struct Case {
        QString title;
        QString description;
        std::optional<QString> error;
    };
    // Both limits are inclusive. A title of 204 characters with two spaces at each end trims to
    // 200 and passes, while 201 letters fail; a description of 5002 characters trims to 5000 and
    // passes. A title of blanks counts as empty.
    const std::vector<Case> cases{
        {" \t ", "", QString("Название не может быть пустым")},
        {QString(201, 'a'), "", QString("Название должно содержать максимум 200 символов")},
        {"  " + QString(200, 'a') + "  ", "", std::nullopt}, // counted after trimming
        {"Дело", QString(5001, 'b'), QString("Описание должно содержать максимум 5000 символов")},
        {"Дело", " " + QString(5000, 'b') + " ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.left(10).toStdString());
        sent.clear();
        // Clears the pops and errors of the previous row, as both are compared with exact values
        // below.
        page = FakePage{};
        open(std::nullopt);
        const bool saved = trySave({.title = c.title, .description = c.description});
        EXPECT_EQ(saved, !c.error);
        EXPECT_EQ(sent.size(), c.error ? 0 : 1);
        EXPECT_EQ(page.pops, c.error ? 0 : 1);
        EXPECT_EQ(page.errors, c.error ? QStringList{*c.error} : QStringList{});
    }
}

// The stored activity has a start time but no date, so the form has no selected date either. The
// new time 10:15 is put on the day of the stored start, 10 December, although the clock says the
// 15th.
TEST_F(EditingSaveDelete, AOneOffKeepsTheDateOfItsStartAndClearsWhatTheFormCleared)
{
    const Activity stored{.id = "o", .title = "Письмо", .dueTime = at(12, 10, 9), .createdAt = at(12, 1, 8),
                          .colorValue = 0xFF112233, .notificationMinutesBefore = 10};
    held = {{stored}, {}};
    open(stored);
    ActivityFormValues form = formOf(stored);
    form.selectedTime = QTime(10, 15);
    // An empty form field removes the stored value; it does not mean "unchanged". The reminder
    // keeps its 10 minutes because formOf() carried it into the form.
    form.colorValue = std::nullopt;
    ASSERT_TRUE(trySave(form));
    Activity expected = stored;
    expected.dueTime = at(12, 10, 10, 15); // not moved to today
    expected.colorValue = std::nullopt;
    expected.updatedAt = kNow;
    EXPECT_EQ(sent, ActivitiesCommands{UpdateActivityEvent{expected}});
    EXPECT_TRUE(asked.isEmpty());
}

// What counts as changed is measured against the activity the page was opened with, but the update
// is built on the series in `held`. That is why the copy's title reaches the stored series without
// having been edited.
TEST_F(EditingSaveDelete, ASeriesChangeOutsideTheComparedGroupsGoesToTheStoredSeriesWithoutAQuestion)
{
    // Opened with an occurrence copy whose base title is the occurrence's.
    Activity copy = dailySeries();
    copy.title = "Бег вечером";
    open(copy, at(12, 10));
    // Filled from the copy, so its title equals the opened one and does not count as a change,
    // even though the stored series is still called "Бег".
    ActivityFormValues form = formOf(copy);
    // The interval and the list flag do not raise the series question. The series answer is empty
    // here, so a question would have cancelled the save.
    form.repeatInterval = 2;
    form.showInList = false;
    ASSERT_TRUE(trySave(form));
    Activity expected = dailySeries();
    expected.title = "Бег вечером"; // the form's title, written over the stored series
    expected.repeatInterval = 2;
    expected.showInList = false;
    expected.updatedAt = kNow;
    EXPECT_EQ(sent, ActivitiesCommands{UpdateActivityEvent{expected}});
    EXPECT_TRUE(asked.isEmpty());
}

// An occurrence that has become a record of its own is edited like any single activity: its
// changes go into the base fields of that record, and neither the series nor its exception for 4
// December is touched.
TEST_F(EditingSaveDelete, AnOccurrenceSplitOffASeriesIsSavedAsAOneOff)
{
    // As the store hands it back: its own times also sit in the overrides.
    Activity member = splitOffDailySeries(QDate(2026, 12, 4));
    member.overrideDueTime = member.dueTime;
    member.overrideEndTime = member.endTime;
    held = {{dailySeries(), member}, {exceptionOf("e", "s", midnight(12, 4))}};

    struct Case {
        const char* name;
        std::function<void(ActivityFormValues&)> edit;
        std::function<void(Activity&)> expect;
    };
    const std::vector<Case> cases{
        {"a new time and title",
         [](ActivityFormValues& f) {
             f.title = "Бег утром";
             f.selectedTime = QTime(7, 0);
             f.selectedEndTime = QTime(8, 0);
         },
         [](Activity& a) {
             a.title = "Бег утром";
             a.dueTime = at(12, 4, 7);
             a.endTime = at(12, 4, 8);
         }},
        {"a cleared end time", [](ActivityFormValues& f) { f.selectedEndTime = std::nullopt; },
         [](Activity& a) { a.endTime = std::nullopt; }},
        {"nothing but the status",
         [](ActivityFormValues& f) { f.status = ActivityStatus::completed; },
         [](Activity& a) { a.status = ActivityStatus::completed; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Saving by hand and auto-saving must send the same command for each row.
        for (const bool viaAutoSave : {false, true}) {
            sent.clear();
            asked.clear();
            page = FakePage{};
            // Both questions get a usable answer, so one asked by mistake would go through and
            // show up in `asked` instead of just cancelling the save.
            seriesAnswer = Mixin::SeriesEditChoice::thisOnly;
            completeAnswer = Mixin::RecurringCompleteChoice::todayOnly;
            open(member, at(12, 4), viaAutoSave);
            ActivityFormValues form = formOf(member);
            c.edit(form);
            if (viaAutoSave) {
                QCoro::waitFor(mixin->autoSave(form));
            } else {
                ASSERT_TRUE(trySave(form));
            }
            Activity expected = member;
            // The save folds the times into the base fields and clears both overrides. An override
            // left behind would keep hiding an edited time: with the start moved to 07:00, the old
            // override would still win.
            expected.overrideDueTime = std::nullopt;
            expected.overrideEndTime = std::nullopt;
            expected.updatedAt = kNow;
            // Applied last, on top of what the rows have in common, so a row names just the fields
            // its edit changes.
            c.expect(expected);
            EXPECT_TRUE(asked.isEmpty()) << asked.join(", ").toStdString();
            EXPECT_EQ(sent, ActivitiesCommands{UpdateActivityEvent{expected}});
        }
    }
}

// Setting a series to completed first asks whether that means today or the whole series.
// Cancelling there ends the save before the series question; a changed title leads on to that
// second question.
TEST_F(EditingSaveDelete, CompletingASeries)
{
    struct Case {
        const char* name;
        std::optional<Mixin::RecurringCompleteChoice> complete;
        std::optional<Mixin::SeriesEditChoice> series;
        bool titleChanged;
        QStringList asked;
        bool saved;
    };
    const std::vector<Case> cases{
        {"cancelled: nothing", std::nullopt, std::nullopt, false, {"complete"}, false},
        {"stop series: the status goes to the series", Mixin::RecurringCompleteChoice::stopSeries, std::nullopt,
         false, {"complete"}, true},
        {"stop series with a changed title asks the series question too",
         Mixin::RecurringCompleteChoice::stopSeries, Mixin::SeriesEditChoice::thisOnly, true,
         {"complete", "series"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        asked.clear();
        completeAnswer = c.complete;
        seriesAnswer = c.series;
        open(dailySeries(), at(12, 12));
        ActivityFormValues form = formOf(dailySeries());
        form.status = ActivityStatus::completed;
        if (c.titleChanged) {
            form.title = "Бег 12";
        }
        EXPECT_EQ(trySave(form), c.saved);
        EXPECT_EQ(asked, c.asked);
        // A row that saves sends a single command, even when two questions were answered on the
        // way.
        EXPECT_EQ(sent.size(), c.saved ? 1 : 0);
    }

    // Today only: the series keeps its status, today is marked, the rest of
    // the form is saved.
    sent.clear();
    // The series answer is still thisOnly from the last row, yet the new description is expected
    // on the series itself and not in an exception.
    completeAnswer = Mixin::RecurringCompleteChoice::todayOnly;
    open(dailySeries(), at(12, 12));
    ActivityFormValues form = formOf(dailySeries());
    form.status = ActivityStatus::completed;
    form.description = "по лесу";
    ASSERT_TRUE(trySave(form));
    Activity expected = dailySeries();
    expected.description = "по лесу";
    // The mark goes on the clock's day, 15 December, and not on the 12th the page was opened on.
    // Days are stored as midnight. The status stays as it was in the series, because completing it
    // would end more than today.
    expected.completedDates = {midnight(12, 15)};
    expected.lastCompletedOn = midnight(12, 15);
    expected.updatedAt = kNow;
    EXPECT_EQ(sent, ActivitiesCommands{UpdateActivityEvent{expected}});
}

// The page is opened on 12 December at 15:00, but the exception is filed under midnight of that
// day; the hour plays no part in finding it again.
TEST_F(EditingSaveDelete, OneOccurrenceOverridesOnTheOccurrenceDay)
{
    seriesAnswer = Mixin::SeriesEditChoice::thisOnly;
    open(dailySeries(), at(12, 12, 15));
    ActivityFormValues form = formOf(dailySeries());
    form.title = " Бег 12 ";
    form.selectedTime = QTime(7, 0);
    ASSERT_TRUE(trySave(form));
    ActivityException expected = exceptionOf("id-1", "s", midnight(12, 12));
    expected.overrideTitle = "Бег 12";
    expected.overrideDueTime = at(12, 12, 7);
    // The end was not edited and still reads 10:00 in the form. It is stored because the start
    // changed: the two times are overridden together, both placed on the occurrence's day.
    expected.overrideEndTime = at(12, 12, 10);
    expected.createdAt = kNow;
    expected.updatedAt = kNow;
    EXPECT_EQ(sent, ActivitiesCommands{SaveActivityExceptionEvent{expected}});
    EXPECT_EQ(asked, QStringList{"series"});
    EXPECT_EQ(page.pops, 1);

    // The same edit again changes that exception and adds none.
    sent.clear();
    // Gives the mixin the result of the first save, so it finds an exception for this series and
    // day.
    held.exceptions = {expected};
    clock.advanceMs(60'000);
    open(dailySeries(), at(12, 12));
    form.tagIds = {"t2", "t1"};
    ASSERT_TRUE(trySave(form));
    // The unchanged createdAt shows that the exception was reused, since the clock has moved on by
    // a minute. The id alone would not tell, because a new mixin starts again at "id-1". Tags keep
    // the order of the form.
    ActivityException again = expected;
    again.overrideTagIds = QStringList{"t2", "t1"};
    again.updatedAt = kNow.addMSecs(60'000);
    EXPECT_EQ(sent, ActivitiesCommands{SaveActivityExceptionEvent{again}});
}

// The three sources carry different dates, so the result shows which one was used: the day passed
// in gives the 20th, the start time the 3rd and the start date the 1st. At 23:59 the day is still
// the 20th; just the date part counts.
TEST_F(EditingSaveDelete, TheOccurrenceDayFallsBackToTheStartTimeThenTheStartDate)
{
    Activity s = dailySeries();
    s.dueTime = at(12, 3, 9);
    open(s);
    EXPECT_EQ(mixin->occurrenceDay(), QDate(2026, 12, 3));
    s.dueTime = std::nullopt;
    open(s);
    EXPECT_EQ(mixin->occurrenceDay(), QDate(2026, 12, 1));
    open(s, at(12, 20, 23, 59));
    EXPECT_EQ(mixin->occurrenceDay(), QDate(2026, 12, 20));
}

// A split sends two commands in a fixed order: first the old series, ended on the day before the
// occurrence, then the new one. Opened on 10 December, the old series ends on the 9th and the new
// one starts on the 10th, keeping its 09:00.
TEST_F(EditingSaveDelete, ThisAndFollowingSplitsAtTheOccurrenceDay)
{
    seriesAnswer = Mixin::SeriesEditChoice::thisAndFuture;
    open(dailySeries(), at(12, 10));
    ActivityFormValues form = formOf(dailySeries());
    form.title = "Бег 2";
    ASSERT_TRUE(trySave(form));
    ASSERT_EQ(sent.size(), 2);
    const Activity& old = std::get<UpdateActivityEvent>(sent[0]).activity;
    const Activity& next = std::get<AddActivityEvent>(sent[1]).activity;
    EXPECT_EQ(old.title, "Бег");
    EXPECT_EQ(old.repeatEndDate, midnight(12, 9));
    EXPECT_EQ(next.id, "id-1");
    EXPECT_EQ(next.title, "Бег 2");
    EXPECT_EQ(next.dueTime, at(12, 10, 9));
    EXPECT_EQ(page.pops, 1);
}

TEST_F(EditingSaveDelete, ASeriesQuestionWithoutAnAnswerOrAPageGoneSendsNothing)
{
    for (const bool unmount : {false, true}) {
        SCOPED_TRACE(unmount ? "page gone while asking" : "cancelled");
        sent.clear();
        page = FakePage{};
        unmountWhileAsking = unmount;
        // In the second round the answer is a valid choice, so the save can stop just because the
        // page is gone. The mixin has to look at the page again after waiting for an answer.
        seriesAnswer = unmount ? std::optional(Mixin::SeriesEditChoice::thisOnly) : std::nullopt;
        open(dailySeries(), at(12, 10));
        ActivityFormValues form = formOf(dailySeries());
        form.priority = ActivityPriority::high;
        EXPECT_FALSE(trySave(form));
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_EQ(page.pops, 0);
    }
}

TEST_F(EditingSaveDelete, AutoSave)
{
    // A blank title saves nothing; a new activity is added without the
    // form's messages; a series asks its question and the page stays.
    open(std::nullopt, std::nullopt, true);
    // The same mixin is used for the next call, so skipping a blank title does not switch
    // auto-saving off.
    QCoro::waitFor(mixin->autoSave({.title = "   "}));
    EXPECT_TRUE(sent.isEmpty());
    QCoro::waitFor(mixin->autoSave({.title = "Купить хлеб"}));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(std::get<AddActivityEvent>(sent[0]).activity.title, "Купить хлеб");

    sent.clear();
    seriesAnswer = Mixin::SeriesEditChoice::thisOnly;
    open(dailySeries(), at(12, 12), true);
    ActivityFormValues form = formOf(dailySeries());
    form.status = ActivityStatus::completed; // no completion question here
    form.title = "Бег 12";
    QCoro::waitFor(mixin->autoSave(form));
    EXPECT_EQ(asked, QStringList{"series"});
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(std::get<SaveActivityExceptionEvent>(sent[0]).exception.overrideTitle, "Бег 12");
    EXPECT_EQ(page.pops, 0);
}

TEST_F(EditingSaveDelete, DismissingTheDialogWaitsForTheSeriesAnswerBeforeClosing)
{
    // Lives on the test's stack while the fixture holds a bare pointer to it, so questions must be
    // finished before the test body ends.
    Gate answered;
    gate = &answered;
    seriesAnswer = Mixin::SeriesEditChoice::thisOnly;
    open(dailySeries(), at(12, 12), true);
    ActivityFormValues form = formOf(dailySeries());
    form.title = "Бег 12";
    // A QCoro task starts running when it is called, so dismiss() has already reached the question
    // when this line is done. The task is kept in a variable to look at the state in between.
    auto dismissing = mixin->dismiss(form);
    EXPECT_EQ(asked, QStringList{"series"});
    EXPECT_EQ(page.pops, 0); // still there while the question is open
    EXPECT_TRUE(sent.isEmpty());
    // Has to come before the wait below, which would otherwise block on a question that nobody
    // answers.
    answered.open();
    EXPECT_TRUE(QCoro::waitFor(std::move(dismissing)));
    EXPECT_EQ(sent.size(), 1);
    EXPECT_EQ(page.pops, 1);
    // dismiss() has saved and closed the page itself; with the flag still set, the pop would ask
    // for another save.
    EXPECT_FALSE(mixin->wantsAutoSaveOnPop());
}

TEST_F(EditingSaveDelete, DismissingKeepsThePageOpenOnCancelAndOnAFailingForm)
{
    struct Case {
        const char* name;
        QString title;
        bool closes;
        int errors;
    };
    // A cancelled question leaves no message, as the user chose it; a failing form shows one. A
    // blank title is an error here, whereas autoSave() passes over it in silence.
    const std::vector<Case> cases{
        {"question cancelled", "Бег 12", false, 0},
        {"title too long", QString(201, 'a'), false, 1},
        {"a blank title shows why and keeps the page", "  ", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        page = FakePage{};
        seriesAnswer = std::nullopt;
        open(dailySeries(), at(12, 12), true);
        ActivityFormValues form = formOf(dailySeries());
        form.title = c.title;
        EXPECT_EQ(QCoro::waitFor(mixin->dismiss(form)), c.closes);
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_EQ(page.pops, c.closes ? 1 : 0);
        EXPECT_EQ(page.errors.size(), c.errors);
    }
}

// A single activity gets a yes or no question and is deleted outright. A series gets a choice
// instead: one day becomes an exception marked as deleted, and "this and following" ends the
// series on the day before, the 9th for an occurrence on the 10th, without creating a new series
// as a save would.
TEST_F(EditingSaveDelete, DeleteChoosesByPeriodicity)
{
    struct Case {
        const char* name;
        Activity activity;
        bool confirm;
        std::optional<Mixin::RecurringDeleteChoice> choice;
        QStringList asked;
        std::function<ActivitiesCommands()> expected;
    };
    // It belongs to series "s" by its root id but does not repeat, so it is deleted as a one-off.
    // The periodicity decides, not the link to a series.
    const Activity member{.id = "m", .title = "Бег", .dueDate = midnight(12, 4), .createdAt = at(12, 3, 8),
                          .rootSeriesId = QString("s")};
    const std::vector<Case> cases{
        {"a one-off confirmed", member, true, std::nullopt, {"confirm"},
         [] { return ActivitiesCommands{DeleteActivityEvent{"m"}}; }},
        {"a one-off not confirmed", member, false, std::nullopt, {"confirm"}, [] { return ActivitiesCommands{}; }},
        {"a series, only this", dailySeries(), false, Mixin::RecurringDeleteChoice::thisOnly, {"delete"},
         [] {
             ActivityException e = exceptionOf("id-1", "s", midnight(12, 10));
             e.isDeleted = true;
             e.createdAt = kNow;
             e.updatedAt = kNow;
             return ActivitiesCommands{SaveActivityExceptionEvent{e}};
         }},
        {"a series, this and following", dailySeries(), false, Mixin::RecurringDeleteChoice::thisAndFuture,
         {"delete"},
         [] {
             Activity s = dailySeries();
             s.repeatEndDate = midnight(12, 9);
             s.updatedAt = kNow;
             return ActivitiesCommands{UpdateActivityEvent{s}};
         }},
        {"a series, no choice", dailySeries(), false, std::nullopt, {"delete"},
         [] { return ActivitiesCommands{}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        asked.clear();
        page = FakePage{};
        confirmAnswer = c.confirm;
        deleteAnswer = c.choice;
        open(c.activity, at(12, 10), true);
        QCoro::waitFor(mixin->deleteActivity());
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(sent, c.expected());
        EXPECT_EQ(page.pops, sent.isEmpty() ? 0 : 1);
        // After a deletion the closing page must not save the form, which could bring the activity
        // back. When the question is cancelled, auto-save stays on.
        EXPECT_EQ(mixin->wantsAutoSaveOnPop(), sent.isEmpty());
    }

    asked.clear();
    // A new activity has nothing stored to delete, so no question is asked.
    open(std::nullopt);
    QCoro::waitFor(mixin->deleteActivity());
    EXPECT_TRUE(asked.isEmpty());
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

// The mixin sees the holder through this snapshot. A loading state has no exceptions to offer,
// while a failed one passes on those it was given.
TEST(EditingHolderSnapshot, ReadsTheListsOfEachState)
{
    const ActivityException kept = test::exceptionOf("x1", "s", test::midnight(12, 3));
    const Activity series = test::dailySeries();
    const ActivitiesSnapshot loaded = snapshotOf(ActivitiesLoaded{{series}, {series}, {kept}});
    EXPECT_EQ(loaded.activities, QList<Activity>{series});
    EXPECT_EQ(loaded.exceptions, QList<ActivityException>{kept});
    // After a failure the overrides are still known, the activities are not.
    const ActivitiesSnapshot failed = snapshotOf(ActivitiesError{"Ошибка", {kept}});
    EXPECT_TRUE(failed.activities.isEmpty());
    EXPECT_EQ(failed.exceptions, QList<ActivityException>{kept});
    EXPECT_TRUE(snapshotOf(ActivitiesLoading{}).exceptions.isEmpty());
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

// Button 1 is the narrow choice and button 2 the wide one in the three choice dialogs. The plain
// confirmation accepts 1 alone, so 2 does not confirm. Numbers outside the buttons, such as -1 and
// 3, count as cancelled. Reordering the buttons of a dialog means changing these mappings with it.
TEST(EditingQuestions, ButtonsGiveTheirChoicesAndCancelGivesNone)
{
    using M = SaveDeleteMixin;
    struct Case {
        int button;
        std::optional<M::RecurringCompleteChoice> complete;
        std::optional<M::SeriesEditChoice> series;
        bool confirmed;
        std::optional<M::RecurringDeleteChoice> recurringDelete;
    };
    const std::vector<Case> cases{
        {-1, std::nullopt, std::nullopt, false, std::nullopt},
        {0, std::nullopt, std::nullopt, false, std::nullopt},
        {1, M::RecurringCompleteChoice::todayOnly, M::SeriesEditChoice::thisOnly, true,
         M::RecurringDeleteChoice::thisOnly},
        {2, M::RecurringCompleteChoice::stopSeries, M::SeriesEditChoice::thisAndFuture, false,
         M::RecurringDeleteChoice::thisAndFuture},
        {3, std::nullopt, std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(M::recurringCompleteChoiceOf(c.button), c.complete);
        EXPECT_EQ(M::seriesEditChoiceOf(c.button), c.series);
        EXPECT_EQ(M::deleteConfirmedBy(c.button), c.confirmed);
        EXPECT_EQ(M::recurringDeleteChoiceOf(c.button), c.recurringDelete);
    }
}

} // namespace
} // namespace orvane
