// The detail page's form: how it is filled from the page's arguments, what
// the page shows of it, and what each picker's result does to it.
#include "core/widgets/app_icons.h"
#include "features/activities/presentation/detail/activity_detail_form.h"
#include "features/activities/presentation/detail/activity_detail_page_state.h"
#include "support/fake_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Midnight, local time. The form's dates are compared as whole QDateTime values, so a day in a
// fixture has to carry the same time of day as the expected one.
const QDateTime kMay12(QDate(2026, 5, 12), QTime(0, 0));

// Fills just the three fields the tag rows need and leaves the rest at their defaults. The colour
// is 64 bits wide because an opaque ARGB value such as 0xFFFF0000 (4294901760) does not fit a
// signed 32-bit integer.
Tag tag(const QString& id, const QString& name, qint64 color)
{
    Tag t;
    t.id = id;
    t.name = name;
    t.color = color;
    return t;
}

// A weekly habit whose values mostly differ from the defaults of a new form, so a field that
// fromArgs forgets to copy shows up as a mismatch. It sets no repeat count, repeat end date or
// override; tests that need those add them to their own copy.
Activity storedActivity()
{
    Activity a;
    a.id = QStringLiteral("a1");
    a.title = QStringLiteral("Бег");
    a.description = QStringLiteral("Утром");
    a.type = ActivityType::habit;
    a.status = ActivityStatus::inProgress;
    a.priority = ActivityPriority::high;
    a.periodicity = ActivityPeriodicity::weekly;
    a.dueDate = kMay12;
    a.endDate = kMay12.addDays(2);
    // The 15 seconds are there to be lost: the form is expected to hold 7:30 sharp, while the end
    // time below has no seconds to drop.
    a.dueTime = QDateTime(QDate(2026, 5, 12), QTime(7, 30, 15));
    a.endTime = QDateTime(QDate(2026, 5, 12), QTime(8, 15));
    a.iconName = QStringLiteral("fitness_center");
    // Deliberately not in alphabetical order, so a form that sorted the ids would fail the
    // comparison.
    a.tagIds = {QStringLiteral("t2"), QStringLiteral("t1")};
    a.knowledgeItemIds = {QStringLiteral("k1")};
    a.repeatDays = {1, 3};
    a.repeatInterval = 2;
    // A monthly pattern on a weekly activity: the form has to copy it as stored, whatever the
    // periodicity, and the negative week number with it.
    a.monthlyPattern = MonthlyPattern::weekOfMonth;
    a.weekOfMonth = -1;
    a.pinnedToTimeline = true;
    a.showOnTimeline = false;
    a.showInList = false;
    a.showInCategories = false;
    a.colorValue = 0xFF3D7FC4;
    a.notificationMinutesBefore = 15;
    return a;
}

// The form is checked twice. Comparing it with a default form shows that the arguments touch
// nothing but type and date; the literal checks after it pin the defaults themselves, which the
// first comparison cannot do because a changed default would change both sides alike.
TEST(DetailFormTest, NewActivitiesStartFromTheirArguments)
{
    struct Case {
        const char* name;
        ActivityDetailArgs args;
        ActivityType type;
        std::optional<QDateTime> date;
    };
    // The arguments are given in the order activity, initial type, initial date. With a date alone
    // the type falls back to task, and the date still arrives.
    const QList<Case> cases{
        {"no arguments", {}, ActivityType::task, std::nullopt},
        {"event on a day", {std::nullopt, ActivityType::event, kMay12}, ActivityType::event, kMay12},
        {"day only", {std::nullopt, std::nullopt, kMay12}, ActivityType::task, kMay12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ActivityDetailForm form = ActivityDetailForm::fromArgs(c.args);
        ActivityDetailForm expected;
        expected.type = c.type;
        expected.selectedDate = c.date;
        EXPECT_EQ(form, expected);
        EXPECT_EQ(form.status, ActivityStatus::notStarted);
        EXPECT_EQ(form.priority, ActivityPriority::medium);
        EXPECT_EQ(form.periodicity, ActivityPeriodicity::none);
        // Joined with "or", so one set optional is enough to fail the line: a new form has neither
        // times nor an end date.
        EXPECT_FALSE(form.selectedTime || form.selectedEndTime || form.selectedEndDate);
        EXPECT_FALSE(form.iconName || form.colorValue || form.notificationMinutesBefore);
        EXPECT_TRUE(form.showOnTimeline && form.showInList && form.showInCategories);
        EXPECT_FALSE(form.pinnedToTimeline);
        // Both text fields start filled although nothing repeats yet, so a user who then picks a
        // repeat finds usable numbers in them.
        EXPECT_EQ(form.intervalText, QStringLiteral("1"));
        EXPECT_EQ(form.repeatCountText, QStringLiteral("10"));
        EXPECT_EQ(form.customUnit, CustomUnit::weeks);
        EXPECT_EQ(form.endMode, EndMode::never);
    }
}

// The stored activity wins over the other two arguments. They are given conflicting values on
// purpose, so a form that let either of them through would fail on the type or on the start date.
TEST(DetailFormTest, AnExistingActivityFillsEveryField)
{
    const Activity a = storedActivity();
    // Event contradicts the stored habit, and the day passed is 21 May against a stored start of
    // 12 May.
    const ActivityDetailForm form = ActivityDetailForm::fromArgs({a, ActivityType::event, kMay12.addDays(9)});
    EXPECT_EQ(form.title, a.title);
    EXPECT_EQ(form.description, a.description);
    EXPECT_EQ(form.type, ActivityType::habit); // initialType is for new activities only
    EXPECT_EQ(form.status, ActivityStatus::inProgress);
    EXPECT_EQ(form.priority, ActivityPriority::high);
    EXPECT_EQ(form.periodicity, ActivityPeriodicity::weekly);
    EXPECT_EQ(form.repeatDays, (QList<int>{1, 3}));
    EXPECT_EQ(form.repeatInterval, 2);
    // The text is derived from the stored interval, 2 becoming "2". The count text has no stored
    // count to follow and keeps the new form's "10".
    EXPECT_EQ(form.intervalText, QStringLiteral("2"));
    EXPECT_EQ(form.repeatCountText, QStringLiteral("10"));
    EXPECT_EQ(form.monthlyPattern, MonthlyPattern::weekOfMonth);
    EXPECT_EQ(form.weekOfMonth, -1);
    EXPECT_EQ(form.customUnit, CustomUnit::weeks);
    EXPECT_EQ(form.selectedDate, kMay12); // the stored start, not the occurrence's day
    EXPECT_EQ(form.selectedEndDate, kMay12.addDays(2));
    EXPECT_EQ(form.selectedTime, QTime(7, 30)); // seconds dropped
    EXPECT_EQ(form.selectedEndTime, QTime(8, 15));
    // List equality includes the order, so t2 has to stay ahead of t1.
    EXPECT_EQ(form.tagIds, a.tagIds);
    EXPECT_EQ(form.knowledgeItemIds, a.knowledgeItemIds);
    EXPECT_EQ(form.iconName, QStringLiteral("fitness_center"));
    EXPECT_EQ(form.colorValue, 0xFF3D7FC4);
    EXPECT_TRUE(form.pinnedToTimeline);
    EXPECT_FALSE(form.showOnTimeline || form.showInList || form.showInCategories);
    EXPECT_EQ(form.notificationMinutesBefore, 15);
}

// Two groups of overrides are set at once. The times, the icon and the reminder replace the stored
// values; the title, description, priority and tags are set as well, but the form has to go on
// showing the series' own.
TEST(DetailFormTest, AnOccurrencePrefersItsOverridesForTimesIconAndReminderOnly)
{
    Activity a = storedActivity();
    // The overrides lie on 19 May, a week after the series' start. The form takes the time of day
    // from them, 18:05 and 19:00.
    a.overrideDueTime = QDateTime(QDate(2026, 5, 19), QTime(18, 5));
    a.overrideEndTime = QDateTime(QDate(2026, 5, 19), QTime(19, 0));
    a.overrideIconName = QStringLiteral("music_note");
    // Zero is a real reminder, at the moment of the start. Testing the number for truth instead of
    // testing whether the optional is set would fall back to the stored 15.
    a.overrideNotificationMinutesBefore = 0;
    a.overrideTitle = QStringLiteral("Вечерний бег");
    a.overrideDescription = QStringLiteral("Вечером");
    a.overridePriority = ActivityPriority::low;
    a.overrideTagIds = QStringList{QStringLiteral("t9")};
    const ActivityDetailForm form = ActivityDetailForm::fromArgs({a, std::nullopt, std::nullopt});
    EXPECT_EQ(form.selectedTime, QTime(18, 5));
    EXPECT_EQ(form.selectedEndTime, QTime(19, 0));
    EXPECT_EQ(form.iconName, QStringLiteral("music_note"));
    EXPECT_EQ(form.notificationMinutesBefore, 0);
    // From here on the expected values are the stored ones, although an override exists for each
    // of these fields.
    EXPECT_EQ(form.title, QStringLiteral("Бег"));
    EXPECT_EQ(form.description, QStringLiteral("Утром"));
    EXPECT_EQ(form.priority, ActivityPriority::high);
    EXPECT_EQ(form.tagIds, a.tagIds);
}

// A name the icon table does not know leaves the form's icon empty, as if none had been stored,
// instead of carrying a name that cannot be drawn.
TEST(DetailFormTest, AnIconOutsideTheTableReadsAsNone)
{
    Activity a = storedActivity();
    a.iconName = QStringLiteral("no_such_icon");
    EXPECT_FALSE(ActivityDetailForm::fromArgs({a, std::nullopt, std::nullopt}).iconName);
}

// The end mode is not stored but worked out: a repeat count gives afterCount, otherwise an end
// date gives byDate, otherwise it is never. The count text follows the stored count and falls back
// to "10".
TEST(DetailFormTest, EndModeFollowsCountThenDate)
{
    struct Case {
        std::optional<int> count;
        std::optional<QDateTime> endDate;
        EndMode mode;
        QString countText;
    };
    // The last row settles the order. With a count of 7 and an end date both present, the count
    // decides the mode.
    const QList<Case> cases{
        {std::nullopt, std::nullopt, EndMode::never, QStringLiteral("10")},
        {std::nullopt, kMay12, EndMode::byDate, QStringLiteral("10")},
        {4, std::nullopt, EndMode::afterCount, QStringLiteral("4")},
        {7, kMay12, EndMode::afterCount, QStringLiteral("7")},
    };
    for (const Case& c : cases) {
        Activity a = storedActivity();
        a.repeatCount = c.count;
        a.repeatEndDate = c.endDate;
        const ActivityDetailForm form = ActivityDetailForm::fromArgs({a, std::nullopt, std::nullopt});
        EXPECT_EQ(form.endMode, c.mode);
        EXPECT_EQ(form.repeatCountText, c.countText);
        // The end date is copied whichever mode was chosen, so in the last case the form holds 12
        // May while its mode is afterCount.
        EXPECT_EQ(form.repeatEndDate, c.endDate);
    }
}

// The route "/activities/:id" hands the page its extra map; an empty map and
// a map without any key open a new task.
TEST(DetailPageStateTest, TheExtraMapFillsTheFormWhenThePageIsComplete)
{
    test::FakeClock clock;
    struct Case {
        const char* name;
        QVariant extra;
        bool isNew;
        ActivityType type;
    };
    // The enum and the activity are wrapped with fromValue, so the map carries them as their own
    // types. An invalid variant and an empty map are separate cases that have to end in the same
    // new task.
    const QList<Case> cases{
        {"no map", QVariant(), true, ActivityType::task},
        {"empty map", QVariantMap(), true, ActivityType::task},
        {"event", QVariantMap{{QStringLiteral("initialType"), QVariant::fromValue(ActivityType::event)}}, true,
            ActivityType::event},
        {"activity", QVariantMap{{QStringLiteral("activity"), QVariant::fromValue(storedActivity())}}, false,
            ActivityType::habit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityDetailPageState state;
        // The order matters: the extra map is handed over first and the form is read after
        // completion, the way QML sets an object's properties before it reports the component
        // complete.
        state.setExtra(c.extra);
        state.componentComplete();
        EXPECT_EQ(state.isNew(), c.isNew);
        EXPECT_EQ(state.form().type, c.type);
    }
}

// Gives the page a fixed "today", 15 December 2026 at 9:41, so results that depend on the current
// day can be compared exactly. The clock belongs to the fixture and therefore outlives the pages
// created inside a test body.
class DetailPageStateFixture : public ::testing::Test {
protected:
    test::FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 41))};

    // Builds a page without a host and without an initial type or date, so its form comes from the
    // given activity or from the defaults. The caller owns the page.
    std::unique_ptr<ActivityDetailPageState> page(std::optional<Activity> activity = std::nullopt)
    {
        return std::make_unique<ActivityDetailPageState>(nullptr, clock,
            ActivityDetailArgs{std::move(activity), std::nullopt, std::nullopt});
    }
};

// The form is first given values that differ from the expected ones in the fields to be reset;
// otherwise a reset that did nothing would pass. The start date is no repeat field and has to
// survive.
TEST_F(DetailPageStateFixture, ChoosingNoneAsPeriodicityEmptiesTheRepeatFields)
{
    Activity a = storedActivity();
    a.repeatCount = 5;
    a.repeatEndDate = kMay12.addDays(30);
    auto state = page(a);
    // A copy of the form is edited and handed back with setForm, which stands in for typing into
    // the interval and count fields.
    ActivityDetailForm edited = state->form();
    edited.intervalText = QStringLiteral("3");
    edited.repeatCountText = QStringLiteral("5");
    state->setForm(edited);

    state->applyPeriodicity(ActivityPeriodicity::none);
    const ActivityDetailForm& form = state->form();
    EXPECT_EQ(form.periodicity, ActivityPeriodicity::none);
    EXPECT_TRUE(form.repeatDays.isEmpty());
    // Number and text go back together, from 2 and "3" to 1 and "1". Resetting one alone would
    // leave the field showing an interval that the form does not hold.
    EXPECT_EQ(form.repeatInterval, 1);
    EXPECT_EQ(form.intervalText, QStringLiteral("1"));
    EXPECT_FALSE(form.repeatEndDate || form.repeatCount || form.monthlyPattern || form.weekOfMonth);
    // The end mode and the count field keep their values.
    EXPECT_EQ(form.endMode, EndMode::afterCount);
    EXPECT_EQ(form.repeatCountText, QStringLiteral("5"));
    EXPECT_EQ(form.selectedDate, kMay12);
    EXPECT_FALSE(state->showsRecurrenceDetails());
    EXPECT_EQ(state->startDateText(), QStringLiteral("12.05.2026"));
}

// Daily selects days and monthly selects months; the other repeats select weeks, yearly included.
// A series needs a start, so a page without a date gets today's.
TEST_F(DetailPageStateFixture, ChoosingARepeatSetsTheUnitAndAStartDate)
{
    struct Case {
        ActivityPeriodicity periodicity;
        CustomUnit unit;
    };
    const QList<Case> cases{
        {ActivityPeriodicity::daily, CustomUnit::days},
        {ActivityPeriodicity::weekdays, CustomUnit::weeks},
        {ActivityPeriodicity::weekends, CustomUnit::weeks},
        {ActivityPeriodicity::weekly, CustomUnit::weeks},
        {ActivityPeriodicity::monthly, CustomUnit::months},
        {ActivityPeriodicity::yearly, CustomUnit::weeks},
        {ActivityPeriodicity::custom, CustomUnit::weeks},
    };
    for (const Case& c : cases) {
        // A new page for each case. On a shared one the first repeat would already have filled the
        // start date, and the later cases would prove nothing about it.
        auto state = page();
        state->applyPeriodicity(c.periodicity);
        EXPECT_EQ(state->form().periodicity, c.periodicity);
        EXPECT_EQ(state->form().customUnit, c.unit);
        // The clock stands at 9:41, but the date filled in is midnight of that day.
        EXPECT_EQ(state->form().selectedDate, QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
        EXPECT_TRUE(state->showsRecurrenceDetails());
        // The series' own days, not a word for another one.
        EXPECT_EQ(state->startDateText(), QStringLiteral("15.12.2026"));
        // The end date is not filled along with the start, so its row still shows the placeholder.
        EXPECT_EQ(state->endDateText(), QStringLiteral("Дата"));
    }
    // A start date already there stays.
    auto dated = page(storedActivity());
    dated->applyPeriodicity(ActivityPeriodicity::monthly);
    EXPECT_EQ(dated->form().selectedDate, kMay12);
}

// Follows the reminder group and the clear button through a whole cycle: hidden on an empty page,
// shown once a start time is chosen, hidden again when the dates and times are cleared.
TEST_F(DetailPageStateFixture, ClearingTheTimesRemovesTheReminderGroupAndTheClearButton)
{
    auto state = page();
    EXPECT_FALSE(state->showsClearDateTime());
    EXPECT_FALSE(state->showsNotificationGroup());

    // A start time without a date is enough to bring up both the group and the button.
    state->applyTime(PickerResult<QTime>::chosen(QTime(9, 30)));
    EXPECT_TRUE(state->showsNotificationGroup());
    EXPECT_TRUE(state->showsClearDateTime());
    state->applyNotification(PickerResult<int>::chosen(90));
    // 90 minutes are split into 1 hour and 30 minutes.
    EXPECT_EQ(state->notificationLook().value(QStringLiteral("label")).toString(), QStringLiteral("За 1 ч 30 мин"));

    state->applyDate(PickerResult<QDateTime>::chosen(kMay12));
    state->applyEndDate(PickerResult<QDateTime>::chosen(kMay12));
    state->applyEndTime(PickerResult<QTime>::chosen(QTime(10, 0)));
    // The spy is attached after the picks above, so it counts the signals of the clearing alone.
    QSignalSpy changes(state.get(), &ActivityDetailPageState::formChanged);
    // Called by name through the meta-object, as QML would do it. The method has to stay invokable
    // under this name, and the compiler does not notice if it no longer is.
    ASSERT_TRUE(QMetaObject::invokeMethod(state.get(), "clearDateTime"));
    EXPECT_EQ(changes.count(), 1); // one redraw
    // Four separate values go in one step. A start time left behind would keep the reminder group
    // on the page.
    EXPECT_FALSE(state->form().selectedDate || state->form().selectedEndDate || state->form().selectedTime
        || state->form().selectedEndTime);
    EXPECT_FALSE(state->showsNotificationGroup());
    EXPECT_FALSE(state->showsClearDateTime());
    EXPECT_EQ(state->startDateText(), QStringLiteral("Дата"));
    EXPECT_EQ(state->startTimeText(), QStringLiteral("Время"));
}

// Picker results have three outcomes: no result means the picker was dismissed and the field
// stays, a chosen result replaces the value, and a cleared one empties the field. Mixing up the
// first and the last would wipe a field whenever a sheet is closed without a choice.
TEST_F(DetailPageStateFixture, PickerResultsSetClearOrKeepTheirField)
{
    auto state = page(storedActivity());
    // A dismissed picker keeps every value.
    const ActivityDetailForm before = state->form();
    state->applyType(std::nullopt);
    state->applyStatus(std::nullopt);
    state->applyPriority(std::nullopt);
    state->applyPeriodicity(std::nullopt);
    state->applyNotification(std::nullopt);
    state->applyIcon(std::nullopt);
    state->applyDate(std::nullopt);
    state->applyTime(std::nullopt);
    state->applyEndTime(std::nullopt);
    // Comparing the whole form also catches a dismissal that changes some other field than the
    // picker's own.
    EXPECT_EQ(state->form(), before);

    state->applyType(ActivityType::event);
    state->applyStatus(ActivityStatus::cancelled);
    state->applyPriority(ActivityPriority::critical);
    state->applyNotification(PickerResult<int>::chosen(120));
    state->applyTime(PickerResult<QTime>::chosen(QTime(6, 0)));
    // The stored activity ends on 14 May, so there is a value to remove here.
    state->applyEndDate(PickerResult<QDateTime>::clearedResult());
    // The picker hands over an icon, while the form keeps its name; the name is what is compared
    // below.
    state->applyIcon(AppIcons::iconFromName(QStringLiteral("music_note")));
    EXPECT_EQ(state->form().type, ActivityType::event);
    EXPECT_EQ(state->form().status, ActivityStatus::cancelled);
    EXPECT_EQ(state->form().priority, ActivityPriority::critical);
    EXPECT_EQ(state->form().notificationMinutesBefore, 120);
    EXPECT_EQ(state->form().selectedTime, QTime(6, 0));
    EXPECT_FALSE(state->form().selectedEndDate);
    EXPECT_EQ(state->form().iconName, QStringLiteral("music_note"));

    // No reminder is an empty optional, which is different from a chosen 0.
    state->applyNotification(PickerResult<int>::clearedResult());
    EXPECT_FALSE(state->form().notificationMinutesBefore);
    state->clearIcon();
    EXPECT_FALSE(state->hasIcon());
    EXPECT_EQ(state->iconLook().value(QStringLiteral("label")).toString(), QStringLiteral("Выберите иконку"));
    // Minus one stands for "no colour" and empties the optional instead of being stored as a
    // number.
    state->setColor(-1);
    EXPECT_FALSE(state->form().colorValue);
    state->setColor(0xFFE53935);
    EXPECT_EQ(state->colorValueOrNone(), 0xFFE53935);
}

// A tag or knowledge item deleted while its picker was open: the picked
// list is applied as it stands, ids that match nothing stay and get no row,
// and the other links are untouched.
TEST_F(DetailPageStateFixture, LinksThatMatchNothingStaySavedWithoutARow)
{
    // Each list links one id that exists in the data below and one that does not, so a row and a
    // missing row are tested side by side.
    Activity a = storedActivity();
    a.tagIds = {QStringLiteral("gone"), QStringLiteral("t2")};
    a.knowledgeItemIds = {QStringLiteral("k2"), QStringLiteral("k-missing")};
    auto state = page(a);
    state->setTags({tag(QStringLiteral("t1"), QStringLiteral("Дом"), 0xFF00FF00),
        tag(QStringLiteral("t2"), QStringLiteral("Работа"), 0xFFFF0000),
        tag(QStringLiteral("t3"), QStringLiteral("Спорт"), 0xFF0000FF)});
    KnowledgeItem k1;
    k1.id = QStringLiteral("k1");
    k1.title = QStringLiteral("Заметка");
    KnowledgeItem k2;
    k2.id = QStringLiteral("k2");
    k2.title = QStringLiteral("План");
    EXPECT_TRUE(state->linkedKnowledgeItems().isEmpty()); // not loaded yet
    // The form's ids were there from the start; the row appears once the items to match them
    // arrive. k1 is loaded but not linked, so it gets no row.
    state->setKnowledgeItems(QList<KnowledgeItem>{k1, k2});

    // Reads one key out of each row's map, keeping the order of the rows, so that a whole list can
    // be compared at once.
    auto names = [](const QVariantList& rows, const char* key) {
        QStringList out;
        for (const QVariant& row : rows) {
            out.append(row.toMap().value(QString::fromLatin1(key)).toString());
        }
        return out;
    };
    EXPECT_EQ(names(state->linkedTags(), "name"), QStringList{QStringLiteral("Работа")});
    EXPECT_EQ(names(state->linkedKnowledgeItems(), "title"), QStringList{QStringLiteral("План")});

    // The picker's working set: t3 and t1 added in that order; t3 is then
    // deleted from the tag list before the picker closes.
    state->applyTagIds({QStringLiteral("gone"), QStringLiteral("t2"), QStringLiteral("t3"), QStringLiteral("t1")});
    state->setTags({tag(QStringLiteral("t1"), QStringLiteral("Дом"), 0xFF00FF00),
        tag(QStringLiteral("t2"), QStringLiteral("Работа"), 0xFFFF0000)});
    // Replacing the tag list does not touch the form: t3 is no longer in the list, yet its id
    // stays among the linked ones.
    EXPECT_EQ(state->form().tagIds,
        (QStringList{QStringLiteral("gone"), QStringLiteral("t2"), QStringLiteral("t3"), QStringLiteral("t1")}));
    // Rows follow the tag list's order, not the order of linking.
    EXPECT_EQ(names(state->linkedTags(), "name"), (QStringList{QStringLiteral("Дом"), QStringLiteral("Работа")}));
    EXPECT_EQ(state->form().knowledgeItemIds, a.knowledgeItemIds);

    // Removing takes out the one id and keeps the order of the rest, among them the ids that have
    // no row.
    state->removeTag(QStringLiteral("t2"));
    EXPECT_EQ(state->form().tagIds, (QStringList{QStringLiteral("gone"), QStringLiteral("t3"), QStringLiteral("t1")}));
    state->removeKnowledgeItem(QStringLiteral("k2"));
    EXPECT_EQ(state->form().knowledgeItemIds, QStringList{QStringLiteral("k-missing")});
}

// Both limits belong to the wider layout: two columns start at exactly 600 and the large window at
// exactly 1024.
TEST_F(DetailPageStateFixture, TheLayoutFollowsTheWindowWidth)
{
    auto state = page();
    struct Case {
        double width;
        bool twoColumns;
        bool large;
    };
    // One width just below and one exactly on each limit, so a "greater than" in place of "at
    // least" fails. A single page runs through them, which also shows that the layout follows
    // later changes.
    for (const Case& c : QList<Case>{{599, false, false}, {600, true, false}, {1023, true, false}, {1024, true, true}}) {
        state->setWindowWidth(c.width);
        EXPECT_EQ(state->isDesktop(), c.twoColumns) << c.width;
        EXPECT_EQ(state->isLargeWindow(), c.large) << c.width;
    }
}

// The press is recorded first and used up by the row tapped next, even if that row opens nothing.
// Were it kept, a later row opened without a press of its own would get an old position.
TEST_F(DetailPageStateFixture, ARowTakesTheLastPressOnce)
{
    auto state = page();
    state->recordTap(QPointF(120, 40));
    EXPECT_EQ(state->lastTapPosition(), QPointF(120, 40));
    state->tapPickerRow(ActivityDetailPageState::StatusRow); // no host: nothing opens
    EXPECT_FALSE(state->lastTapPosition());
}

// An empty title stops before the save hook and leaves the page open. Once the title passes, the
// hook runs, its true result closes the page, and the flag set on the way keeps the route's pop
// from saving a second time.
TEST_F(DetailPageStateFixture, DoneValidatesTheTitleThenClosesThroughTheSaveHook)
{
    auto state = page();
    int saves = 0;
    int autoSaves = 0;
    // The hooks are coroutines without a suspension point, and a QCoro task starts at once, so
    // each has finished when its call returns and the test needs no event loop. A lambda's
    // captures live in the lambda, not in the coroutine, so the stored hook has to outlive its
    // task.
    state->setSaveHooks(
        [&saves](ActivityDetailPageState&) -> QCoro::Task<bool> {
            ++saves;
            co_return true;
        },
        [&autoSaves](ActivityDetailPageState&) -> QCoro::Task<> {
            ++autoSaves;
            co_return;
        });
    QSignalSpy closes(state.get(), &ActivityDetailPageState::closeRequested);

    state->trySaveActivity();
    EXPECT_EQ(state->titleError(), QStringLiteral("Введите название"));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(closes.count(), 0);

    state->setTitle(QStringLiteral(" "));
    EXPECT_TRUE(state->titleError().isEmpty()); // a blank passes this check
    state->trySaveActivity();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(closes.count(), 1);
    EXPECT_TRUE(state->skipAutoSave());
    // The pop that follows a close. It reaches the page after the save and must not run the
    // auto-save hook.
    state->routePopped();
    EXPECT_EQ(autoSaves, 0);
}

// A pop without a preceding close runs the auto-save hook when the page was built with
// autoSaveOnPop, and does nothing otherwise. Closing with discard switches the saving off even
// then.
TEST_F(DetailPageStateFixture, OnlyTheDialogSavesWhenDismissedFromOutside)
{
    for (const bool autoSaveOnPop : {false, true}) {
        ActivityDetailPageState state(nullptr, clock, {}, autoSaveOnPop);
        int autoSaves = 0;
        // There is no save hook because a pop goes straight to the auto-save hook.
        state.setSaveHooks(nullptr, [&autoSaves](ActivityDetailPageState&) -> QCoro::Task<> {
            ++autoSaves;
            co_return;
        });
        state.routePopped();
        EXPECT_EQ(autoSaves, autoSaveOnPop ? 1 : 0);
    }
    ActivityDetailPageState closed(nullptr, clock, {}, true);
    int autoSaves = 0;
    closed.setSaveHooks(nullptr, [&autoSaves](ActivityDetailPageState&) -> QCoro::Task<> {
        ++autoSaves;
        co_return;
    });
    // Discarding has to come before the pop. This page was built to save on a pop, so without this
    // call the count would be 1.
    closed.closeDiscarding();
    closed.routePopped();
    EXPECT_EQ(autoSaves, 0);
}

} // namespace
} // namespace orvane
