// The detail page over the program's own state holders and boxes in a
// temporary folder: an occurrence of a stored weekly series edited for that
// day or from that day on, a weekly rule and the custom rules made in the
// recurrence editor, the delete button's questions and the linked knowledge row. What was stored is
// read back from the boxes after the program's store has closed. Pictures
// of the form with the recurrence editor and the delete button go to
// <build>/ui-gallery/activity-detail-*.png.
#include "detail_window_test.h"

#include "core/utils/validators.h"
#include "core/widgets/snackbar_queue.h"
#include "core/widgets/date_picker.h"
#include "features/activities/presentation/timeline/timeline_day_index.h"
#include "features/activities/presentation/widgets/activity_day_list.h"
#include "support/program_over_store.h"

#include <QKeySequence>

namespace orvane {
namespace {

const QDate kTuesday(2026, 12, 15); // the fake clock's day
const QDate kSeriesStart(2026, 12, 1);

// A weekly series on Tuesdays at 09:00 to 10:00 from 1 December.
Activity weeklySeries()
{
    Activity a;
    a.id = QStringLiteral("w");
    a.title = QStringLiteral("Бассейн");
    a.type = ActivityType::habit;
    a.periodicity = ActivityPeriodicity::weekly;
    a.repeatDays = {2};
    a.dueDate = kSeriesStart.startOfDay();
    a.dueTime = QDateTime(kSeriesStart, QTime(9, 0));
    a.endTime = QDateTime(kSeriesStart, QTime(10, 0));
    a.createdAt = QDateTime(kSeriesStart.addDays(-1), QTime(8, 0));
    return a;
}

using Stored = test::StoredActivities;

class DetailOverStore : public test::DetailWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.open());
        DetailWindowTest::SetUp();
    }

    void TearDown() override
    {
        DetailWindowTest::TearDown();
        closeProgram();
    }

    AppContext::Parts contextParts() override { return m_program.parts(); }

    ActivitiesBloc& bloc() const { return m_program.activities(); }
    KnowledgeBloc& knowledge() const { return m_program.knowledge(); }
    const ActivitiesLoaded* loaded() const { return m_program.loaded(); }
    bool knowledgeLoaded() const { return std::holds_alternative<KnowledgeLoaded>(knowledge().state()); }

    // The holder has stopped working and `done` holds.
    void waitUntilIdle(const std::function<bool()>& done) { ASSERT_TRUE(m_program.idleWhen(done)); }

    // Stores the series through the holder, as the program would.
    void store(const Activity& activity)
    {
        bloc().add(AddActivityEvent{activity});
        waitUntilIdle([&] { return loaded() && loaded()->activities.size() == 1; });
    }

    // The occurrence of the stored series on the clock's day, as a timeline
    // opens it: the stored record and the day.
    void openOccurrence(int width, int height)
    {
        openWindow(width, height);
        showDetail({loaded()->activities.first(), std::nullopt, kTuesday.startOfDay()});
        ASSERT_EVENTUALLY(form() != nullptr);
        ASSERT_EVENTUALLY(settled(find(QStringLiteral("activityDetailPage"))));
    }

    void replaceTitle(const QString& title)
    {
        click(find(QStringLiteral("titleField")));
        ASSERT_EVENTUALLY(find(QStringLiteral("titleField"))->hasActiveFocus());
        QTest::keySequence(window.get(), QKeySequence::SelectAll);
        type(title);
        ASSERT_EVENTUALLY(form()->title() == title);
    }

    // Presses the button of the open question that reads `label`.
    void answer(const QString& label)
    {
        ASSERT_EVENTUALLY(find(QStringLiteral("questionDialog")) != nullptr);
        for (int i = 0; i < 3; ++i) {
            QQuickItem* button = find(QStringLiteral("questionButton%1").arg(i));
            const QQuickItem* text = button ? button->childItems().value(0) : nullptr;
            if (text != nullptr && text->property("text").toString() == label) {
                click(button);
                return;
            }
        }
        FAIL() << "no button " << label.toStdString();
    }

    // The page has closed and the holder has written what it was sent.
    void waitForClose()
    {
        ASSERT_EVENTUALLY(closed);
        waitUntilIdle([] { return true; });
    }

    // Closes the program's store, then reads its boxes afresh.
    Stored readBack()
    {
        closeProgram();
        return m_program.readBack();
    }

    void closeProgram()
    {
        closeWindow();
        context.reset();
        m_program.close();
    }

    void revealAndShoot(const QString& item, const QString& shot)
    {
        reveal(find(item));
        ASSERT_EVENTUALLY(overlaysSettled());
        shootBothThemes(shot);
    }

    test::ProgramOverStore m_program{clock};
};

// "Готово" on an occurrence whose title changed asks how far the change
// goes; each answer is read back from the boxes.
struct EditCase {
    const char* name;
    const char* answer;
    void (*check)(const Stored&);
};

class DetailOverStoreEdit : public DetailOverStore, public ::testing::WithParamInterface<EditCase> { };

TEST_P(DetailOverStoreEdit, AnEditedOccurrenceIsStoredForItsDayOrFromItOn)
{
    store(weeklySeries());
    openOccurrence(1000, 760);
    ASSERT_NE(find(QStringLiteral("activityDetailDialog")), nullptr);
    replaceTitle(QStringLiteral("Бассейн вечером"));
    click(find(QStringLiteral("doneButton")));
    answer(QString::fromUtf8(GetParam().answer));
    waitForClose();
    GetParam().check(readBack());
}

INSTANTIATE_TEST_SUITE_P(Answers, DetailOverStoreEdit,
    ::testing::Values(
        EditCase{"ThisOnly", "Только это",
            [](const Stored& s) {
                ASSERT_EQ(s.activities.size(), 1);
                const Activity& series = s.activities.first();
                EXPECT_EQ(series.title, QStringLiteral("Бассейн"));
                EXPECT_EQ(series.repeatEndDate, std::nullopt);
                EXPECT_EQ(series.repeatDays, QList<int>{2});
                ASSERT_EQ(s.exceptions.size(), 1);
                const ActivityException& e = s.exceptions.first();
                EXPECT_EQ(e.activityId, QStringLiteral("w"));
                EXPECT_EQ(e.originalDate, kTuesday.startOfDay());
                EXPECT_EQ(e.overrideTitle, QStringLiteral("Бассейн вечером"));
                EXPECT_EQ(e.overrideDueTime, std::nullopt);
                EXPECT_FALSE(e.isDeleted);
            }},
        EditCase{"ThisAndFollowing", "Это и последующие",
            [](const Stored& s) {
                ASSERT_EQ(s.activities.size(), 2);
                const Activity* old = s.find(QStringLiteral("w"));
                const Activity* next = s.other(QStringLiteral("w"));
                ASSERT_TRUE(old && next);
                EXPECT_EQ(old->title, QStringLiteral("Бассейн"));
                EXPECT_EQ(old->repeatEndDate, kTuesday.addDays(-1).startOfDay());
                EXPECT_EQ(next->title, QStringLiteral("Бассейн вечером"));
                EXPECT_EQ(next->dueDate, kTuesday.startOfDay());
                EXPECT_EQ(next->dueTime, QDateTime(kTuesday, QTime(9, 0)));
                EXPECT_EQ(next->periodicity, ActivityPeriodicity::weekly);
                EXPECT_EQ(next->repeatDays, QList<int>{2});
                EXPECT_EQ(next->repeatEndDate, std::nullopt);
                EXPECT_TRUE(s.exceptions.isEmpty());
            }}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A click beside the dialog, on its barrier.
void clickOutside(QQuickWindow* window)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
}

// Dismissed by a click beside it, the dialog keeps the occurrence's edit:
// the series question comes while the page is still there, and the answer
// is stored.
TEST_F(DetailOverStore, ADialogClosedByAClickOutsideStoresTheEditAfterTheQuestion)
{
    store(weeklySeries());
    openOccurrence(1000, 760);
    replaceTitle(QStringLiteral("Бассейн вечером"));
    ASSERT_EVENTUALLY(overlaysSettled());
    clickOutside(window.get());
    answer(QStringLiteral("Только это"));
    waitForClose();
    const Stored stored = readBack();
    ASSERT_EQ(stored.activities.size(), 1);
    EXPECT_EQ(stored.activities.first().title, QStringLiteral("Бассейн"));
    ASSERT_EQ(stored.exceptions.size(), 1);
    EXPECT_EQ(stored.exceptions.first().overrideTitle, QStringLiteral("Бассейн вечером"));
    EXPECT_EQ(stored.exceptions.first().originalDate, kTuesday.startOfDay());
}

// A title over 200 characters is refused whichever way the dialog is
// dismissed: the message shows, the dialog stays, nothing is stored.
TEST_F(DetailOverStore, ARefusedTitleKeepsTheDialogOpenWithItsMessage)
{
    store(weeklySeries());
    openOccurrence(1000, 760);
    replaceTitle(QString(201, QLatin1Char('a')));
    ASSERT_EVENTUALLY(overlaysSettled());
    const QString refused = Validators::validateTitle(form()->title()).value_or(QString());
    ASSERT_FALSE(refused.isEmpty());
    SnackbarQueue* messages = context->overlayHost()->snackbars();
    clickOutside(window.get());
    ASSERT_EVENTUALLY(messages->isVisible() && messages->message() == refused);
    const int queued = messages->pending();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_EVENTUALLY(messages->pending() == queued + 1);
    render();
    EXPECT_FALSE(closed);
    ASSERT_NE(find(QStringLiteral("activityDetailDialog")), nullptr);
    EXPECT_EQ(find(QStringLiteral("questionDialog")), nullptr);
    EXPECT_EQ(form()->title().size(), 201) << "what was typed is still there";
    const Stored stored = readBack();
    ASSERT_EQ(stored.activities.size(), 1);
    EXPECT_EQ(stored.activities.first().title, QStringLiteral("Бассейн"));
    EXPECT_TRUE(stored.exceptions.isEmpty());
}

// Closing the window with an occurrence's title changed asks how far the
// change goes while the window stays open; "Отмена" keeps both open, an
// answer is stored and the window then closes. In the dialog and in the
// narrow page.
struct WindowCloseCase {
    const char* name;
    int width;
    int height;
};

class DetailOverStoreWindowClose : public DetailOverStore, public ::testing::WithParamInterface<WindowCloseCase> { };

TEST_P(DetailOverStoreWindowClose, ClosingTheWindowAsksBeforeASeriesEditGoes)
{
    store(weeklySeries());
    openOccurrence(GetParam().width, GetParam().height);
    replaceTitle(QStringLiteral("Бассейн вечером"));

    window->close();
    answer(QStringLiteral("Отмена"));
    ASSERT_EVENTUALLY(find(QStringLiteral("questionDialog")) == nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->title(), QStringLiteral("Бассейн вечером"));

    window->close();
    answer(QStringLiteral("Только это"));
    ASSERT_EVENTUALLY(!window->isVisible());
    waitUntilIdle([&] { return loaded() && loaded()->exceptions.size() == 1; });
    const Stored stored = readBack();
    ASSERT_EQ(stored.activities.size(), 1);
    EXPECT_EQ(stored.activities.first().title, QStringLiteral("Бассейн"));
    ASSERT_EQ(stored.exceptions.size(), 1);
    EXPECT_EQ(stored.exceptions.first().originalDate, kTuesday.startOfDay());
    EXPECT_EQ(stored.exceptions.first().overrideTitle, QStringLiteral("Бассейн вечером"));
}

INSTANTIATE_TEST_SUITE_P(Forms, DetailOverStoreWindowClose,
    ::testing::Values(WindowCloseCase{"Dialog", 1000, 760}, WindowCloseCase{"NarrowPage", 599, 900}),
    [](const ::testing::TestParamInfo<WindowCloseCase>& info) { return std::string(info.param.name); });

// Nothing typed: the window closes at once and nothing is stored.
TEST_F(DetailOverStore, AnUntouchedFormLetsTheWindowClose)
{
    store(weeklySeries());
    openOccurrence(1000, 760);
    window->close();
    ASSERT_EVENTUALLY(!window->isVisible());
    EXPECT_EQ(find(QStringLiteral("questionDialog")), nullptr);
    EXPECT_TRUE(readBack().exceptions.isEmpty());
}

// On a full disk "Готово", a click outside and Escape each show why nothing
// was stored, and the dialog stays with what was typed; once there is room
// again, "Готово" stores it.
TEST_F(DetailOverStore, AFailedWriteIsShownAndTheDialogKeepsWhatWasTyped)
{
    openWindow(1000, 760);
    showDetail();
    ASSERT_EVENTUALLY(form() != nullptr);
    ASSERT_EVENTUALLY(settled(find(QStringLiteral("activityDetailDialog"))));
    typeTitle();
    ASSERT_EVENTUALLY(overlaysSettled());
    m_program.files().appendHalfBeforeFailing = true;
    m_program.files().failAppendsToBox = 1000;
    const QString failure = QStringLiteral("Не удалось добавить активность");
    SnackbarQueue* messages = context->overlayHost()->snackbars();
    click(find(QStringLiteral("doneButton")));
    ASSERT_EVENTUALLY(messages->isVisible() && messages->message() == failure);
    const int queued = messages->pending();
    clickOutside(window.get());
    ASSERT_EVENTUALLY(messages->pending() == queued + 1);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_EVENTUALLY(messages->pending() == queued + 2);
    waitUntilIdle([] { return true; });
    render();
    EXPECT_FALSE(closed);
    ASSERT_NE(find(QStringLiteral("activityDetailDialog")), nullptr);
    EXPECT_EQ(form()->title(), QStringLiteral("Пробежка <b>утром</b>"));

    m_program.files().failAppendsToBox = 0;
    click(find(QStringLiteral("doneButton")));
    waitForClose();
    const Stored stored = readBack();
    ASSERT_EQ(stored.activities.size(), 1);
    EXPECT_EQ(stored.activities.first().title, QStringLiteral("Пробежка <b>утром</b>"));
}

// An occurrence moved and resized on its day opens with that day's times;
// saved unchanged, the series keeps its own.
TEST_F(DetailOverStore, AnOccurrenceOpensWithItsOwnTimes)
{
    store(weeklySeries());
    ActivityException moved;
    moved.id = QStringLiteral("x");
    moved.activityId = QStringLiteral("w");
    moved.originalDate = kTuesday.startOfDay();
    moved.overrideDueTime = QDateTime(kTuesday, QTime(16, 0));
    moved.overrideEndTime = QDateTime(kTuesday, QTime(18, 0));
    moved.createdAt = clock.now();
    moved.updatedAt = clock.now();
    bloc().add(SaveActivityExceptionEvent{moved});
    waitUntilIdle([&] { return loaded() && loaded()->exceptions.size() == 1; });
    openOccurrence(1000, 760);
    EXPECT_EQ(form()->startTimeText(), QStringLiteral("16:00"));
    EXPECT_EQ(form()->endTimeText(), QStringLiteral("18:00"));
    click(find(QStringLiteral("doneButton")));
    waitForClose();
    const Stored stored = readBack();
    ASSERT_EQ(stored.activities.size(), 1);
    EXPECT_EQ(stored.activities.first().dueTime, QDateTime(kSeriesStart, QTime(9, 0)));
    EXPECT_EQ(stored.activities.first().endTime, QDateTime(kSeriesStart, QTime(10, 0)));
    ASSERT_EQ(stored.exceptions.size(), 1);
    EXPECT_EQ(stored.exceptions.first().overrideDueTime, QDateTime(kTuesday, QTime(16, 0)));
}

// A new activity made weekly on Monday and Friday, first until a picked
// day, then for seven times: the stored rule keeps the count only.
TEST_F(DetailOverStore, TheRecurrenceEditorWritesTheStoredRule)
{
    openWindow(1000, 760);
    showDetail();
    ASSERT_EVENTUALLY(form() != nullptr);
    ASSERT_EVENTUALLY(settled(find(QStringLiteral("activityDetailDialog"))));
    typeTitle();
    EXPECT_FALSE(find(QStringLiteral("recurrenceEditor"))->isVisible());

    click(find(QStringLiteral("periodicityField")));
    ASSERT_EVENTUALLY(find(QStringLiteral("menuRow4")) != nullptr);
    click(find(QStringLiteral("menuRow4"))); // "Еженедельно"
    ASSERT_EVENTUALLY(find(QStringLiteral("menuRow0")) == nullptr);
    ASSERT_TRUE(find(QStringLiteral("recurrenceEditor"))->isVisible());
    EXPECT_TRUE(find(QStringLiteral("weekdayChips"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("unitChips"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("patternChips"))->isVisible());
    EXPECT_EQ(form()->form().selectedDate, kTuesday.startOfDay());

    reveal(find(QStringLiteral("weekdayChips")));
    click(find(QStringLiteral("weekdayChip4"))); // "Пт"
    click(find(QStringLiteral("weekdayChip0"))); // "Пн"
    click(find(QStringLiteral("weekdayChip2"))); // "Ср"
    click(find(QStringLiteral("weekdayChip2"))); // and off again
    ASSERT_EVENTUALLY(form()->form().repeatDays == (QList<int>{1, 5}));
    EXPECT_TRUE(find(QStringLiteral("weekdayChip0"))->property("selected").toBool());
    EXPECT_FALSE(find(QStringLiteral("weekdayChip2"))->property("selected").toBool());

    // By date: the picker opens thirty days ahead, no earlier than the start.
    click(find(QStringLiteral("endModeChip1")));
    ASSERT_EVENTUALLY(find(QStringLiteral("endDateRow")) != nullptr && find(QStringLiteral("endDateRow"))->isVisible());
    EXPECT_EQ(find(QStringLiteral("endDateLabel"))->property("text").toString(), QStringLiteral("Выберите дату"));
    reveal(find(QStringLiteral("endDateRow")));
    click(find(QStringLiteral("endDateRow")));
    ASSERT_EVENTUALLY(find(QStringLiteral("dayGrid")) != nullptr);
    auto* entries = context->overlayHost()->entries();
    auto* grid = static_cast<OverlayEntry*>(entries->at(entries->count() - 1))->findChild<DatePicker*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->selectedDate(), kTuesday.addDays(30));
    EXPECT_EQ(grid->firstDate(), kTuesday);
    EXPECT_EQ(grid->lastDate(), QDate(2100, 1, 1));
    const int cell = static_cast<int>(DatePicker::firstCell(2027, 1).daysTo(QDate(2027, 1, 20)));
    click(find(QStringLiteral("dayCell_%1").arg(cell)));
    click(find(QStringLiteral("confirmButton")));
    ASSERT_EVENTUALLY(form()->form().repeatEndDate == QDate(2027, 1, 20).startOfDay());
    ASSERT_EVENTUALLY(find(QStringLiteral("dayGrid")) == nullptr);
    EXPECT_EQ(find(QStringLiteral("endDateLabel"))->property("text").toString(), form()->recurrence()->endDateLabel());
    EXPECT_TRUE(find(QStringLiteral("endDateClear"))->isVisible());

    // After a count: the end date goes, the typed count stays.
    click(find(QStringLiteral("endModeChip2")));
    ASSERT_EVENTUALLY(find(QStringLiteral("countStepper"))->isVisible());
    EXPECT_EQ(form()->form().repeatCount, 10);
    EXPECT_FALSE(form()->form().repeatEndDate);
    QQuickItem* count = find(QStringLiteral("countStepper"))->property("input").value<QQuickItem*>();
    click(count);
    ASSERT_EVENTUALLY(count->hasActiveFocus());
    QTest::keySequence(window.get(), QKeySequence::SelectAll);
    type(QStringLiteral("7"));
    ASSERT_EVENTUALLY(form()->form().repeatCount == 7);
    EXPECT_EQ(count->property("text").toString(), QStringLiteral("7"));
    revealAndShoot(QStringLiteral("recurrenceEditor"), QStringLiteral("dialog-recurrence"));

    click(find(QStringLiteral("doneButton")));
    waitForClose();
    const Stored stored = readBack();
    ASSERT_EQ(stored.activities.size(), 1);
    const Activity& saved = stored.activities.first();
    EXPECT_EQ(saved.periodicity, ActivityPeriodicity::weekly);
    EXPECT_EQ(saved.repeatDays, (QList<int>{1, 5}));
    EXPECT_EQ(saved.repeatInterval, 1);
    EXPECT_EQ(saved.repeatCount, 7);
    EXPECT_EQ(saved.repeatEndDate, std::nullopt);
    EXPECT_EQ(saved.dueDate, kTuesday.startOfDay());
}

// "Особое" in each unit, made on the page and read back from the boxes: the
// stored rule puts the activity on the days the editor said, in the
// timelines and the day list alike.
struct CustomCase {
    const char* name;
    int unitChip;
    int plusPresses;
    std::optional<int> weekdayChip;
    ActivityPeriodicity stored;
    QList<QDate> onDays;
    QList<QDate> offDays;
};

class DetailOverStoreCustom : public DetailOverStore, public ::testing::WithParamInterface<CustomCase> { };

TEST_P(DetailOverStoreCustom, ACustomRuleShowsOnTheDaysOfItsUnit)
{
    const CustomCase& c = GetParam();
    openWindow(1000, 760);
    showDetail();
    ASSERT_EVENTUALLY(form() != nullptr);
    ASSERT_EVENTUALLY(settled(find(QStringLiteral("activityDetailDialog"))));
    typeTitle();
    click(find(QStringLiteral("periodicityField")));
    ASSERT_EVENTUALLY(find(QStringLiteral("menuRow7")) != nullptr);
    click(find(QStringLiteral("menuRow7"))); // "Особое"
    ASSERT_EVENTUALLY(find(QStringLiteral("menuRow0")) == nullptr);
    reveal(find(QStringLiteral("unitChips")));
    click(find(QStringLiteral("unitChip%1").arg(c.unitChip)));
    ASSERT_EVENTUALLY(static_cast<int>(form()->form().customUnit) == c.unitChip);
    QQuickItem* plus = test::findItem(find(QStringLiteral("intervalStepper")), QStringLiteral("plusButton"));
    for (int i = 0; i < c.plusPresses; ++i) {
        click(plus);
    }
    ASSERT_EVENTUALLY(form()->form().repeatInterval == 1 + c.plusPresses);
    if (c.weekdayChip) {
        reveal(find(QStringLiteral("weekdayChips")));
        click(find(QStringLiteral("weekdayChip%1").arg(*c.weekdayChip)));
        ASSERT_EVENTUALLY(form()->form().repeatDays == QList<int>{*c.weekdayChip + 1});
    }
    click(find(QStringLiteral("doneButton")));
    waitForClose();

    const Stored stored = readBack();
    ASSERT_EQ(stored.activities.size(), 1);
    const Activity& saved = stored.activities.first();
    EXPECT_EQ(saved.periodicity, c.stored);
    EXPECT_EQ(saved.repeatInterval, 1 + c.plusPresses);
    EXPECT_EQ(saved.dueDate, kTuesday.startOfDay());
    const TimelineDayIndex timeline(stored.activities, stored.exceptions);
    const auto shows = [&](const QDate& day) {
        const bool onTimeline = timeline.activitiesForDay(day).size() == 1;
        const bool listed = ActivityDayList::group(stored.activities, stored.exceptions, day).thisDay.size() == 1;
        EXPECT_EQ(onTimeline, listed) << day.toString(Qt::ISODate).toStdString();
        return onTimeline;
    };
    for (const QDate& day : c.onDays) {
        EXPECT_TRUE(shows(day)) << day.toString(Qt::ISODate).toStdString();
    }
    for (const QDate& day : c.offDays) {
        EXPECT_FALSE(shows(day)) << day.toString(Qt::ISODate).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Units, DetailOverStoreCustom,
    ::testing::Values(
        CustomCase{"EveryTwoDays", 0, 1, std::nullopt, ActivityPeriodicity::daily,
            {kTuesday, kTuesday.addDays(2), kTuesday.addDays(4), kTuesday.addDays(40)},
            {kTuesday.addDays(1), kTuesday.addDays(3), kTuesday.addDays(-2)}},
        CustomCase{"EveryMonth", 2, 0, std::nullopt, ActivityPeriodicity::monthly,
            {kTuesday, QDate(2027, 1, 15), QDate(2027, 2, 15)},
            {kTuesday.addDays(1), QDate(2027, 1, 14), QDate(2027, 1, 16)}},
        CustomCase{"EveryOtherWeekOnWednesday", 1, 1, 2, ActivityPeriodicity::custom,
            {QDate(2026, 12, 16), QDate(2026, 12, 30)},
            {kTuesday, QDate(2026, 12, 23), QDate(2026, 12, 17)}}),
    [](const ::testing::TestParamInfo<CustomCase>& info) { return std::string(info.param.name); });

// The delete button of an occurrence asks which part goes; of a one-off
// activity, whether it goes. "Отмена" first leaves everything; the form's
// unsaved edits are never stored.
struct DeleteCase {
    const char* name;
    ActivityPeriodicity periodicity;
    int width;
    std::vector<const char*> answers; // the last one is taken
    void (*check)(const Stored&);
};

class DetailOverStoreDelete : public DetailOverStore, public ::testing::WithParamInterface<DeleteCase> { };

TEST_P(DetailOverStoreDelete, TheDeleteButtonAsksThenRemovesWhatWasChosen)
{
    Activity activity = weeklySeries();
    activity.periodicity = GetParam().periodicity;
    if (activity.periodicity == ActivityPeriodicity::none) {
        activity.repeatDays.clear();
    }
    store(activity);
    const bool narrow = GetParam().width < 600;
    openOccurrence(GetParam().width, narrow ? 900 : 760);
    replaceTitle(QStringLiteral("Не сохранять"));
    QQuickItem* button = find(QStringLiteral("deleteButton"));
    ASSERT_TRUE(button->isVisible());
    if (narrow) {
        revealAndShoot(QStringLiteral("recurrenceEditor"), QStringLiteral("page-recurrence"));
        revealAndShoot(QStringLiteral("deleteButton"), QStringLiteral("page-delete"));
    }
    for (const char* label : GetParam().answers) {
        reveal(button);
        click(button);
        answer(QString::fromUtf8(label));
        ASSERT_EVENTUALLY(find(QStringLiteral("questionDialog")) == nullptr);
    }
    waitForClose();
    GetParam().check(readBack());
}

INSTANTIATE_TEST_SUITE_P(Answers, DetailOverStoreDelete,
    ::testing::Values(
        DeleteCase{"SeriesFromThisDayOn", ActivityPeriodicity::weekly, 599, {"Отмена", "Это и последующие"},
            [](const Stored& s) {
                ASSERT_EQ(s.activities.size(), 1);
                EXPECT_EQ(s.activities.first().title, QStringLiteral("Бассейн"));
                EXPECT_EQ(s.activities.first().repeatEndDate, kTuesday.addDays(-1).startOfDay());
            }},
        DeleteCase{"OneOccurrence", ActivityPeriodicity::weekly, 1000, {"Только это"},
            [](const Stored& s) {
                ASSERT_EQ(s.activities.size(), 1);
                EXPECT_EQ(s.activities.first().title, QStringLiteral("Бассейн"));
                EXPECT_EQ(s.activities.first().repeatEndDate, std::nullopt);
                ASSERT_EQ(s.exceptions.size(), 1);
                EXPECT_TRUE(s.exceptions.first().isDeleted);
                EXPECT_EQ(s.exceptions.first().originalDate, kTuesday.startOfDay());
            }},
        DeleteCase{"OneOff", ActivityPeriodicity::none, 1000, {"Отмена", "Удалить"},
            [](const Stored& s) { EXPECT_TRUE(s.activities.isEmpty()); }}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// Opening a linked item pushes the knowledge editor with both callbacks,
// which reach the knowledge holder.
TEST_F(DetailOverStore, TheLinkedKnowledgeRowOpensTheEditorWithSaveAndDelete)
{
    KnowledgeItem item;
    item.id = QStringLiteral("k1");
    item.title = QStringLiteral("Техника кроля");
    item.createdAt = clock.now();
    knowledge().add(AddKnowledgeItemEvent{item});
    auto holds = [this](const QString& title) {
        const auto* items = std::get_if<KnowledgeLoaded>(&knowledge().state());
        return items != nullptr && std::any_of(items->items.begin(), items->items.end(), [&](const KnowledgeItem& i) {
            return i.id == QStringLiteral("k1") && (title.isEmpty() || i.title == title);
        });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return holds(item.title); }, 5000));
    Activity linked = weeklySeries();
    linked.knowledgeItemIds = {QStringLiteral("k1")};
    store(linked);
    openOccurrence(1000, 760);
    revealAndShoot(QStringLiteral("deleteButton"), QStringLiteral("dialog-delete"));

    reveal(find(QStringLiteral("linkedKnowledgeItem")));
    click(find(QStringLiteral("linkedKnowledgeItem")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_program.router().depth() == 2 && m_program.router().pendingNavigations() == 0; }, 5000));
    EXPECT_EQ(m_program.router().current()->name, AppRouter::kKnowledgeEditor);
    const KnowledgeEditorArgs args = AppRouter::knowledgeEditorArgs(m_program.router().current()->extra);
    ASSERT_TRUE(args.item && args.onSave && args.onDelete);
    EXPECT_EQ(args.item->id, QStringLiteral("k1"));
    EXPECT_FALSE(closed) << "the detail page stays open under the editor";

    KnowledgeItem edited = *args.item;
    edited.title = QStringLiteral("Техника брасса");
    args.onSave(edited);
    ASSERT_TRUE(QTest::qWaitFor([&] { return holds(edited.title); }, 5000));
    args.onDelete(QStringLiteral("k1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return knowledgeLoaded() && !holds(QString()); }, 5000));
}

} // namespace
} // namespace orvane
