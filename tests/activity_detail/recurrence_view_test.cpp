// What the detail page's recurrence editor shows of the form and what its
// taps do: which rows a rule shows, chips named by their index, and the end
// date's picker over an overlay host without a window.
#include "core/widgets/date_picker.h"
#include "core/widgets/overlay_host.h"
#include "features/activities/presentation/detail/activity_detail_page_state.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The `selected` flags of a chip row, in order.
QList<bool> selection(const QVariantList& chips)
{
    QList<bool> flags;
    for (const QVariant& chip : chips) {
        // A chip map without the key counts as not selected, because an invalid QVariant turns
        // into false. The list is as long as the row, so comparing it also checks the number of
        // chips.
        flags.append(chip.toMap().value(QStringLiteral("selected")).toBool());
    }
    return flags;
}

// Picks the end date and tells when the picker has closed.
QCoro::Task<> pickEndDate(RecurrenceEditorView& view, bool& done)
{
    // The coroutine holds `view` and `done` by reference, so both must outlive the returned task.
    auto picking = view.pickEndDate();
    co_await std::move(picking);
    done = true;
}

class RecurrenceViewTest : public ::testing::Test {
protected:
    // Declaration order matters here: the page is built with the clock, and `view` is bound to an
    // object the page hands out.
    test::FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 41))};
    ActivityDetailPageState page{nullptr, clock, ActivityDetailArgs{}};
    RecurrenceEditorView& view = *page.recurrence();

    void choose(ActivityPeriodicity periodicity) { page.applyPeriodicity(periodicity); }
};

TEST_F(RecurrenceViewTest, EachRuleShowsItsOwnRows)
{
    struct Case {
        const char* name;
        ActivityPeriodicity periodicity;
        std::optional<int> unitChip;
        std::optional<int> patternChip;
        bool units, weekdays, patterns, weeks;
        const char* unit;
    };
    // The cases share one form, so their order counts. "custom in weeks" expects weeks without
    // tapping a unit chip and therefore stands before the rows that tap chips 0 and 2; plain
    // "monthly" likewise comes before the row that taps pattern chip 1.
    const QList<Case> cases{
        {"daily", ActivityPeriodicity::daily, {}, {}, false, false, false, false, "дн."},
        {"weekdays", ActivityPeriodicity::weekdays, {}, {}, false, false, false, false, ""},
        {"weekly", ActivityPeriodicity::weekly, {}, {}, false, true, false, false, "нед."},
        {"monthly", ActivityPeriodicity::monthly, {}, {}, false, false, true, false, "мес."},
        {"monthly by week", ActivityPeriodicity::monthly, {}, 1, false, false, true, true, "мес."},
        {"yearly", ActivityPeriodicity::yearly, {}, {}, false, false, false, false, "лет"},
        {"custom in weeks", ActivityPeriodicity::custom, {}, {}, true, true, false, false, "нед."},
        {"custom in days", ActivityPeriodicity::custom, 0, {}, true, false, false, false, "дн."},
        {"custom in months", ActivityPeriodicity::custom, 2, {}, true, false, false, false, "мес."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(c.periodicity);
        // This tests whether an index is present, not its value, so chip 0 of "custom in days" is
        // tapped too.
        if (c.unitChip) {
            view.selectUnit(*c.unitChip);
        }
        if (c.patternChip) {
            view.selectPattern(*c.patternChip);
        }
        EXPECT_TRUE(view.isVisible());
        EXPECT_EQ(view.showsUnitChips(), c.units);
        EXPECT_EQ(view.showsWeekdayChips(), c.weekdays);
        EXPECT_EQ(view.showsPatternChips(), c.patterns);
        EXPECT_EQ(view.showsWeekChips(), c.weeks);
        EXPECT_EQ(view.intervalUnit(), QString::fromUtf8(c.unit));
    }
    choose(ActivityPeriodicity::none);
    EXPECT_FALSE(view.isVisible());
}

TEST_F(RecurrenceViewTest, ChipsAreNamedByTheirPlaceInTheRow)
{
    QSignalSpy changed(&view, &RecurrenceEditorView::changed);
    choose(ActivityPeriodicity::weekly);
    // Chip indexes count from 0 and stored weekdays from 1, so chips 4 and 0 become days 5 and 1.
    // The form lists them in ascending order, not in the order of the taps.
    view.toggleWeekday(4);
    view.toggleWeekday(0);
    view.toggleWeekday(7); // no eighth day
    view.toggleWeekday(-1);
    EXPECT_EQ(page.form().repeatDays, (QList<int>{1, 5}));
    EXPECT_EQ(selection(view.weekdayChips()), (QList<bool>{true, false, false, false, true, false, false}));
    EXPECT_GT(changed.count(), 0);

    choose(ActivityPeriodicity::monthly);
    EXPECT_EQ(selection(view.patternChips()), (QList<bool>{true, false, false})); // "День месяца" by default
    view.selectPattern(1);
    EXPECT_EQ(selection(view.weekChips()), (QList<bool>{true, false, false, false, false})); // "1-я"
    // The last of the five chips is stored as -1, not as week 5. Index 5 is past the row and
    // leaves that value alone.
    view.selectWeek(4);
    EXPECT_EQ(page.form().weekOfMonth, -1); // "Последняя"
    view.selectWeek(5);
    EXPECT_EQ(page.form().weekOfMonth, -1);

    EXPECT_EQ(selection(view.endModeChips()), (QList<bool>{true, false, false}));
    view.selectEndMode(2);
    EXPECT_TRUE(view.showsCountRow());
    EXPECT_FALSE(view.showsEndDateRow());
    EXPECT_EQ(view.countText(), QStringLiteral("10"));
    view.stepCount(+1);
    EXPECT_EQ(page.form().repeatCount, 11);
    // The field and the form part ways here: the typed "0" stays visible, while the form keeps 11,
    // the last count it accepted.
    view.editCountText(QStringLiteral("0"));
    EXPECT_EQ(view.countText(), QStringLiteral("0"));
    EXPECT_EQ(page.form().repeatCount, 11);
    // The interval starts at 1, and a step down leaves it there.
    view.stepInterval(-1);
    EXPECT_EQ(view.intervalText(), QStringLiteral("1"));
    view.editIntervalText(QStringLiteral("150"));
    EXPECT_EQ(page.form().repeatInterval, 150);
    view.selectEndMode(3);
    EXPECT_EQ(page.form().endMode, EndMode::afterCount);
}

// The picker opens from the start date (or today) up to 1 January 2100, on a
// day inside that range; a dismissal keeps the end date.
TEST_F(RecurrenceViewTest, TheEndDatePickerOpensInsideItsRange)
{
    OverlayHost host;
    host.setSize({1000, 700});
    page.setOverlayHost(&host);
    choose(ActivityPeriodicity::daily);
    ActivityDetailForm form = page.form();
    // Thirty days after the clock's 15 December 2026 is 14 January 2027, which lies before this
    // start date, so the picker has to open on 1 June instead.
    form.selectedDate = QDate(2027, 6, 1).startOfDay(); // more than thirty days ahead
    page.setForm(form);
    view.selectEndMode(1);
    EXPECT_EQ(view.endDateLabel(), QStringLiteral("Выберите дату"));

    bool picked = false;
    // A QCoro task starts running at once, so the picker's entry is already in the host when this
    // call returns and can be inspected without waiting.
    QCoro::Task<> picking = pickEndDate(view, picked);
    ASSERT_EQ(host.entries()->count(), 1);
    auto* entry = static_cast<OverlayEntry*>(host.entries()->at(0));
    auto* grid = entry->findChild<DatePicker*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->firstDate(), QDate(2027, 6, 1));
    EXPECT_EQ(grid->lastDate(), QDate(2100, 1, 1));
    EXPECT_EQ(grid->selectedDate(), QDate(2027, 6, 1));
    grid->setInitialDate(QDate(2027, 7, 4));
    // The chosen day travels back as the entry's text result, and the form then holds it as the
    // start of 4 July.
    entry->close(grid->resultText());
    ASSERT_TRUE(QTest::qWaitFor([&] { return picked; }));
    EXPECT_EQ(page.form().repeatEndDate, QDate(2027, 7, 4).startOfDay());
    EXPECT_TRUE(view.hasEndDate());

    bool dismissed = false;
    QCoro::Task<> dismissing = pickEndDate(view, dismissed);
    auto* second = static_cast<OverlayEntry*>(host.entries()->at(host.entries()->count() - 1));
    EXPECT_EQ(second->findChild<DatePicker*>()->selectedDate(), QDate(2027, 7, 4));
    second->barrierTapped();
    // Waiting for the coroutine to finish gives the unchanged date below its meaning; checked
    // earlier, it would pass before the dismissal had been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed; }));
    EXPECT_EQ(page.form().repeatEndDate, QDate(2027, 7, 4).startOfDay());

    // Clearing drops only the date. The end mode stays by date, so its row remains visible.
    view.clearEndDate();
    EXPECT_FALSE(view.hasEndDate());
    EXPECT_TRUE(view.showsEndDateRow());
}

} // namespace
} // namespace orvane
