// The activity detail page in a window, offscreen: opened as the desktop
// dialog at 1000 px and as a pushed page at 599 px, the title typed, a
// status picked (the anchored menu on the desktop, the sheet when narrow)
// and a start date typed into the date sheet. A QML warning fails the test.
// Pictures of both forms, light and dark, go to
// <build>/ui-gallery/activity-detail-*.png for people to look at.
#include "detail_window_test.h"

#include "core/utils/colour_contrast.h"

#include <QFont>
#include <QtQml/qqml.h>
#include <QKeySequence>
#include <QQuickItem>
#include <QWheelEvent>

namespace orvane {
namespace {

using DetailPageView = test::DetailWindowTest;

TEST_F(DetailPageView, WideWindowsShowTheDialogAndItsAnchoredMenu)
{
    openWindow(1000, 760);
    showDetail();
    ASSERT_EVENTUALLY(find(QStringLiteral("activityDetailDialog")) != nullptr);
    QQuickItem* dialog = find(QStringLiteral("activityDetailDialog"));
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->autoSaveOnPop());
    EXPECT_TRUE(form()->isDesktop());
    EXPECT_TRUE(form()->isNew());
    EXPECT_DOUBLE_EQ(dialog->width(), 560);
    EXPECT_LE(dialog->height(), 760 * 0.65 + 0.5);
    // A little above the middle.
    const QPointF topLeft = dialog->mapToScene(QPointF(0, 0));
    EXPECT_DOUBLE_EQ(topLeft.x(), (1000 - 560) / 2.0);
    EXPECT_LT(topLeft.y() + dialog->height() / 2, 760 / 2.0);
    EXPECT_FALSE(find(QStringLiteral("notificationGroup"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("deleteButton"))->isVisible());
    EXPECT_TRUE(find(QStringLiteral("closeButton"))->isVisible());
    ASSERT_EVENTUALLY(settled(dialog));

    typeTitle();

    // Without a recorded press the desktop menu has nowhere to open.
    form()->tapPickerRow(ActivityDetailPageState::StatusRow);
    render();
    EXPECT_EQ(context->overlayHost()->entries()->rowCount(), 1); // the dialog alone
    EXPECT_EQ(form()->form().status, ActivityStatus::notStarted);

    click(find(QStringLiteral("statusField")));
    ASSERT_EVENTUALLY(find(QStringLiteral("menuRow3")) != nullptr);
    QQuickItem* menu = find(QStringLiteral("menuRow0"))->parentItem();
    const QPointF menuAt = menu->mapToScene(QPointF(0, 0));
    const QQuickItem* status = find(QStringLiteral("statusField"));
    const QPointF pressed = status->mapToScene(QPointF(status->width() / 2, status->height() / 2));
    EXPECT_NEAR(menuAt.y(), pressed.y(), 60); // opened at the press, not in the middle
    EXPECT_TRUE(find(QStringLiteral("menuCheck"))->isVisible()); // "Не начато" is the current one
    ASSERT_EVENTUALLY(overlaysSettled());
    saveShot(QStringLiteral("dialog-status-menu-light"));
    click(find(QStringLiteral("menuRow2")));
    ASSERT_EVENTUALLY(form()->form().status == ActivityStatus::completed);
    ASSERT_EVENTUALLY(find(QStringLiteral("menuRow0")) == nullptr);

    typeStartDate(QStringLiteral("dialog-date-sheet-light"));
    EXPECT_TRUE(find(QStringLiteral("whenCaption"))->property("buttonText").toString() == QStringLiteral("Очистить"));
    ASSERT_EVENTUALLY(settled(dialog));
    shootBothThemes(QStringLiteral("dialog"));

    // A click outside dismisses the dialog; showActivityDetailOverlay then
    // completes.
    EXPECT_FALSE(closed);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_EVENTUALLY(closed);
    ASSERT_EVENTUALLY(find(QStringLiteral("activityDetailDialog")) == nullptr);
}

TEST_F(DetailPageView, NarrowWindowsPushThePageAndUseSheets)
{
    openWindow(599, 900);
    showDetail({std::nullopt, ActivityType::event, std::nullopt});
    ASSERT_EVENTUALLY(form() != nullptr);
    EXPECT_EQ(find(QStringLiteral("activityDetailDialog")), nullptr);
    EXPECT_FALSE(form()->autoSaveOnPop());
    EXPECT_FALSE(form()->isDesktop());
    EXPECT_EQ(form()->form().type, ActivityType::event);
    QQuickItem* page = find(QStringLiteral("activityDetailPage"));
    ASSERT_EVENTUALLY(settled(page));

    typeTitle();

    click(find(QStringLiteral("statusField")));
    ASSERT_EVENTUALLY(find(QStringLiteral("optionRow3")) != nullptr);
    click(find(QStringLiteral("optionRow1")));
    ASSERT_EVENTUALLY(form()->form().status == ActivityStatus::inProgress);
    ASSERT_EVENTUALLY(find(QStringLiteral("optionRow0")) == nullptr);

    typeStartDate(QStringLiteral("page-date-sheet-light"));
    ASSERT_EVENTUALLY(settled(page));
    shootBothThemes(QStringLiteral("page"));

    // The reminder group comes with a start time; its sheet marks "no
    // reminder" until one is chosen, and choosing that row again clears it.
    EXPECT_FALSE(find(QStringLiteral("notificationGroup"))->isVisible());
    form()->applyTime(PickerResult<QTime>::chosen(QTime(7, 30)));
    render();
    ASSERT_TRUE(find(QStringLiteral("notificationGroup"))->isVisible());
    reveal(find(QStringLiteral("notificationField")));
    click(find(QStringLiteral("notificationField")));
    ASSERT_EVENTUALLY(find(QStringLiteral("optionRow8")) != nullptr);
    reveal(find(QStringLiteral("optionRow7")), QStringLiteral("optionList"));
    click(find(QStringLiteral("optionRow7")));
    ASSERT_EVENTUALLY(form()->form().notificationMinutesBefore == 120);
    ASSERT_EVENTUALLY(find(QStringLiteral("optionRow0")) == nullptr);
    click(find(QStringLiteral("notificationField")));
    ASSERT_EVENTUALLY(find(QStringLiteral("optionRow8")) != nullptr);
    click(find(QStringLiteral("optionRow0")));
    ASSERT_EVENTUALLY(!form()->form().notificationMinutesBefore);
    ASSERT_EVENTUALLY(find(QStringLiteral("optionRow0")) == nullptr);

    // "Готово" hands the form to the save hook; the page closes once the
    // hook has sent it.
    std::optional<ActivityDetailForm> saved;
    form()->setSaveHooks(
        [&saved](ActivityDetailPageState& page) -> QCoro::Task<bool> {
            saved = page.form();
            co_return true;
        },
        {});
    click(find(QStringLiteral("doneButton")));
    ASSERT_EVENTUALLY(closed);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->notificationMinutesBefore);
    EXPECT_EQ(saved->selectedTime, QTime(7, 30));
    ASSERT_EVENTUALLY(find(QStringLiteral("activityDetailPage")) == nullptr);
}

// A tag deleted while the tag picker is open: the choices are applied as
// made, the deleted tag's id stays linked without a row, nothing else moves.
TEST_F(DetailPageView, TheTagPickerKeepsItsChoicesWhenATagGoesMeanwhile)
{
    auto tag = [](const char* id, const char* name, qint64 color) {
        Tag t;
        t.id = QString::fromLatin1(id);
        t.name = QString::fromUtf8(name);
        t.color = color;
        return t;
    };
    Activity a;
    a.id = QStringLiteral("a1");
    a.title = QStringLiteral("Бег");
    a.tagIds = {QStringLiteral("gone"), QStringLiteral("t2")};
    openWindow(1000, 760);
    showDetail({a, std::nullopt, std::nullopt});
    ASSERT_EVENTUALLY(form() != nullptr);
    EXPECT_TRUE(find(QStringLiteral("deleteButton"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("closeButton"))->isVisible());
    form()->setTags({tag("t1", "<i>Дом</i>", 0xFF00C853), tag("t2", "Работа", 0xFFE53935),
        tag("t3", "Спорт", 0xFF3D7FC4)});

    click(find(QStringLiteral("tagsHeader")));
    ASSERT_EVENTUALLY(find(QStringLiteral("linkRow2")) != nullptr);
    click(find(QStringLiteral("linkRow2")));
    click(find(QStringLiteral("linkRow0")));
    form()->setTags({tag("t1", "<i>Дом</i>", 0xFF00C853), tag("t2", "Работа", 0xFFE53935)});
    click(find(QStringLiteral("linkPickerClose")));
    ASSERT_EVENTUALLY(find(QStringLiteral("linkPicker")) == nullptr);

    EXPECT_EQ(form()->form().tagIds,
        (QStringList{QStringLiteral("gone"), QStringLiteral("t2"), QStringLiteral("t3"), QStringLiteral("t1")}));
    render();
    QQuickItem* first = find(QStringLiteral("linkedTag"));
    ASSERT_NE(first, nullptr);
    QQuickItem* text = test::findItem(first, QStringLiteral("linkedText"));
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("<i>Дом</i>")); // the tag list's order
    EXPECT_EQ(text->property("textFormat").toInt(), static_cast<int>(Qt::PlainText)); // a name is never markup
    EXPECT_EQ(form()->linkedTags().size(), 2);
}

TEST_F(DetailPageView, TheSheetRefusesADayTheMonthLacks)
{
    openWindow(599, 900);
    showDetail();
    ASSERT_EVENTUALLY(form() != nullptr);
    click(find(QStringLiteral("startDateButton")));
    ASSERT_EVENTUALLY(find(QStringLiteral("dayField")) != nullptr);
    QQuickItem* day = find(QStringLiteral("dayField"))->property("input").value<QQuickItem*>();
    ASSERT_EVENTUALLY(day->hasActiveFocus());
    type(QStringLiteral("31022026"));
    click(find(QStringLiteral("sheetDoneButton")));
    ASSERT_EVENTUALLY(find(QStringLiteral("sheetError"))->property("text").toString() == QStringLiteral("Неверная дата"));
    EXPECT_FALSE(form()->form().selectedDate);
    click(find(QStringLiteral("clearSheetButton")));
    ASSERT_EVENTUALLY(find(QStringLiteral("dateSheet")) == nullptr);
    EXPECT_FALSE(form()->form().selectedDate);
}

// A start date of 31.12.2026 typed, then "Еженедельно" picked, in the dialog
// and on the narrow page: the date button reads that day, not "Сегодня",
// and opens its sheet on it; the end date button opens its own sheet.
TEST_F(DetailPageView, AWeeklySeriesShowsItsOwnStartDateAndItsDateButtonsOpen)
{
    const struct {
        const char* name;
        int width;
        const char* weeklyRow; // the desktop's anchored menu, the narrow sheet
    } forms[] = {{"dialog", 1000, "menuRow4"}, {"narrow page", 599, "optionRow4"}};
    const QDateTime newYearsEve = QDate(2026, 12, 31).startOfDay();
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        openWindow(f.width, 900);
        showDetail();
        ASSERT_EVENTUALLY(form() != nullptr);
        ASSERT_EVENTUALLY(settled(find(QStringLiteral("activityDetailPage"))));
        const auto digitsOf = [&](const char* field) {
            return find(QLatin1String(field))->property("text").toString();
        };
        click(find(QStringLiteral("startDateButton")));
        ASSERT_EVENTUALLY(find(QStringLiteral("dayField")) != nullptr);
        ASSERT_EVENTUALLY(find(QStringLiteral("dayField"))->property("input").value<QQuickItem*>()->hasActiveFocus());
        type(QStringLiteral("31122026"));
        ASSERT_EVENTUALLY(form()->form().selectedDate == newYearsEve);
        click(find(QStringLiteral("sheetDoneButton")));
        ASSERT_EVENTUALLY(find(QStringLiteral("dateSheet")) == nullptr);

        reveal(find(QStringLiteral("periodicityField")));
        click(find(QStringLiteral("periodicityField")));
        ASSERT_EVENTUALLY(find(QLatin1String(f.weeklyRow)) != nullptr);
        click(find(QLatin1String(f.weeklyRow)));
        ASSERT_EVENTUALLY(form()->form().periodicity == ActivityPeriodicity::weekly);
        ASSERT_EVENTUALLY(find(QLatin1String(f.weeklyRow)) == nullptr);
        EXPECT_EQ(form()->form().selectedDate, newYearsEve);

        reveal(find(QStringLiteral("startDateButton")));
        render();
        QQuickItem* startText = test::findItem(find(QStringLiteral("startDateButton")), QStringLiteral("buttonText"));
        QQuickItem* endText = test::findItem(find(QStringLiteral("endDateButton")), QStringLiteral("buttonText"));
        ASSERT_TRUE(startText && endText);
        EXPECT_EQ(startText->property("text").toString(), QStringLiteral("31.12.2026"));
        EXPECT_EQ(endText->property("text").toString(), QStringLiteral("Дата"));

        click(find(QStringLiteral("startDateButton")));
        ASSERT_EVENTUALLY(find(QStringLiteral("dayField")) != nullptr);
        EXPECT_EQ(digitsOf("dayField"), QStringLiteral("31"));
        EXPECT_EQ(digitsOf("monthField"), QStringLiteral("12"));
        EXPECT_EQ(digitsOf("yearField"), QStringLiteral("2026"));
        click(find(QStringLiteral("sheetDoneButton")));
        ASSERT_EVENTUALLY(find(QStringLiteral("dateSheet")) == nullptr);
        EXPECT_EQ(form()->form().selectedDate, newYearsEve);

        click(find(QStringLiteral("endDateButton")));
        ASSERT_EVENTUALLY(find(QStringLiteral("dateSheet")) != nullptr);
        EXPECT_FALSE(find(QStringLiteral("todayRow"))->isVisible()) << "the end date's sheet";
        click(find(QStringLiteral("clearSheetButton")));
        ASSERT_EVENTUALLY(find(QStringLiteral("dateSheet")) == nullptr);
        EXPECT_FALSE(form()->form().selectedEndDate);

        closeWindow();
        shown.reset();
        closed = false;
    }
}

// Where clicks, Tab and Enter land, in the dialog and in the narrow page.
struct InputForm {
    const char* name;
    int width;
    int height;
};

class DetailPageInput : public test::DetailWindowTest, public ::testing::WithParamInterface<InputForm> {
protected:
    void SetUp() override
    {
        test::DetailWindowTest::SetUp();
        openWindow(GetParam().width, GetParam().height);
        showDetail();
        ASSERT_EVENTUALLY(form() != nullptr);
        ASSERT_EVENTUALLY(settled(find(QStringLiteral("activityDetailPage"))));
        ASSERT_EVENTUALLY(overlaysSettled());
    }

    QQuickItem* field(const char* name) const { return find(QLatin1String(name)); }

    void clickAt(QQuickItem* item, QPointF at)
    {
        ASSERT_EVENTUALLY(overlaysSettled());
        render();
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
    }

    void key(Qt::Key key) { QTest::keyClick(window.get(), key); }

    // Replaces what a digit field of a typed sheet holds, once it has the
    // focus (the sheets move it on by themselves).
    void retype(const char* digitField, const QString& digits)
    {
        ASSERT_EVENTUALLY(field(digitField) != nullptr);
        QQuickItem* input = field(digitField)->property("input").value<QQuickItem*>();
        ASSERT_EVENTUALLY(input->hasActiveFocus());
        QTest::keySequence(window.get(), QKeySequence::SelectAll);
        type(digits);
    }

    void typeTime(const char* button, const QString& hour, const QString& minute, Qt::Key confirm = Qt::Key_Return)
    {
        click(field(button));
        retype("hourField", hour);
        retype("minuteField", minute);
        key(confirm);
        ASSERT_EVENTUALLY(field("timeSheet") == nullptr);
    }

    void typeDate(const QString& day, const QString& month, const QString& year, Qt::Key confirm = Qt::Key_Return)
    {
        click(field("startDateButton"));
        retype("dayField", day);
        retype("monthField", month);
        retype("yearField", year);
        key(confirm);
    }
};

TEST_P(DetailPageInput, AClickLowInTheDescriptionBoxPutsTheCaretThere)
{
    click(field("titleField"));
    ASSERT_EVENTUALLY(field("titleField")->hasActiveFocus());
    type(QStringLiteral("Run"));
    QQuickItem* box = field("descriptionBox");
    ASSERT_NE(box, nullptr);
    // Well below the first line, near the box's bottom.
    clickAt(box, QPointF(box->width() / 2, box->height() - 8));
    ASSERT_EVENTUALLY(field("descriptionField")->hasActiveFocus());
    type(QStringLiteral("park"));
    EXPECT_EQ(form()->title(), QStringLiteral("Run"));
    EXPECT_EQ(form()->description(), QStringLiteral("park"));
}

TEST_P(DetailPageInput, TabGoesFromTheTitleToTheDescriptionAndShiftTabBack)
{
    click(field("titleField"));
    ASSERT_EVENTUALLY(field("titleField")->hasActiveFocus());
    type(QStringLiteral("Run"));
    key(Qt::Key_Tab);
    ASSERT_EVENTUALLY(field("descriptionField")->hasActiveFocus());
    type(QStringLiteral("park"));
    EXPECT_EQ(form()->title(), QStringLiteral("Run"));
    EXPECT_EQ(form()->description(), QStringLiteral("park"));
    key(Qt::Key_Backtab);
    ASSERT_EVENTUALLY(field("titleField")->hasActiveFocus());
}

// A sheet opened on a time or date the form holds already takes new digits
// typed straight away: each field's digits are replaced, not kept.
TEST_P(DetailPageInput, DigitsTypedOverASetTimeOrDateReplaceIt)
{
    typeTime("startTimeButton", QStringLiteral("09"), QStringLiteral("30"));
    ASSERT_EQ(form()->form().selectedTime, QTime(9, 30));
    click(field("startTimeButton"));
    ASSERT_EVENTUALLY(field("hourField") != nullptr);
    ASSERT_EVENTUALLY(field("hourField")->property("input").value<QQuickItem*>()->hasActiveFocus());
    type(QStringLiteral("1745"));
    ASSERT_EVENTUALLY(form()->form().selectedTime == QTime(17, 45));
    key(Qt::Key_Return);
    ASSERT_EVENTUALLY(field("timeSheet") == nullptr);
    EXPECT_EQ(form()->form().selectedTime, QTime(17, 45));

    typeDate(QStringLiteral("05"), QStringLiteral("03"), QStringLiteral("2026"));
    ASSERT_EVENTUALLY(field("dateSheet") == nullptr);
    click(field("startDateButton"));
    ASSERT_EVENTUALLY(field("dayField") != nullptr);
    ASSERT_EVENTUALLY(field("dayField")->property("input").value<QQuickItem*>()->hasActiveFocus());
    type(QStringLiteral("07042027"));
    ASSERT_EVENTUALLY(form()->form().selectedDate == QDate(2027, 4, 7).startOfDay());
    key(Qt::Key_Return);
    ASSERT_EVENTUALLY(field("dateSheet") == nullptr);
    EXPECT_EQ(form()->form().selectedDate, QDate(2027, 4, 7).startOfDay());
}

// Return and the keypad's Enter each confirm a typed sheet as "Готово" does.
TEST_P(DetailPageInput, EnterConfirmsTheDateAndTimeSheets)
{
    for (const Qt::Key confirm : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(confirm == Qt::Key_Return ? "Return" : "Enter");
        const bool first = confirm == Qt::Key_Return;
        typeTime("startTimeButton", first ? QStringLiteral("09") : QStringLiteral("17"),
                 first ? QStringLiteral("30") : QStringLiteral("45"), confirm);
        EXPECT_EQ(form()->form().selectedTime, first ? QTime(9, 30) : QTime(17, 45));

        typeDate(first ? QStringLiteral("05") : QStringLiteral("06"), QStringLiteral("03"), QStringLiteral("2026"),
                 confirm);
        ASSERT_EVENTUALLY(field("dateSheet") == nullptr);
        EXPECT_EQ(form()->form().selectedDate, QDate(2026, 3, confirm == Qt::Key_Return ? 5 : 6).startOfDay());
    }
    // A date the month lacks: Enter shows the message and the sheet stays.
    typeDate(QStringLiteral("31"), QStringLiteral("02"), QStringLiteral("2026"));
    ASSERT_EVENTUALLY(field("sheetError")->property("text").toString() == QStringLiteral("Неверная дата"));
    EXPECT_NE(field("dateSheet"), nullptr);
    // The last valid date typed on the way (the 31st, still in March) stays.
    EXPECT_EQ(form()->form().selectedDate, QDate(2026, 3, 31).startOfDay());
}

// An end not after the start lies on the next day, as the timelines place
// it; the form says so under the end row instead of showing the two times
// alone.
TEST_P(DetailPageInput, AnEndNotAfterTheStartIsShownOnTheNextDay)
{
    const auto note = [&] {
        render();
        QQuickItem* item = field("endTimeNote");
        return item != nullptr && item->isVisible() ? item->property("text").toString() : QString();
    };
    const QString nextDay = QStringLiteral("Окончание на следующий день");
    typeTime("endTimeButton", QStringLiteral("11"), QStringLiteral("00"));
    EXPECT_EQ(note(), QString()) << "an end alone";
    const struct {
        const char* start;
        const char* end;
        bool nextDay;
    } cases[] = {{"1200", nullptr, true}, {"1200", "1200", true}, {"1200", "1300", false}, {"2200", "0100", true},
                 {"0800", "0930", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + (c.end ? c.end : "-"));
        const QString start = QString::fromLatin1(c.start);
        typeTime("startTimeButton", start.left(2), start.mid(2));
        if (c.end) {
            const QString end = QString::fromLatin1(c.end);
            typeTime("endTimeButton", end.left(2), end.mid(2));
        }
        EXPECT_EQ(note(), c.nextDay ? nextDay : QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DetailPageInput,
    ::testing::Values(InputForm{"Dialog", 1000, 760}, InputForm{"NarrowPage", 599, 900}),
    [](const ::testing::TestParamInfo<InputForm>& info) { return std::string(info.param.name); });

// A turn of the mouse wheel over the dialog, or over the barrier around it,
// scrolls at most the form: what lies behind stays where it was.
// A filled date sheet opened again has the day's digits selected, so that
// what is typed replaces them: in every theme the selected "31" reads on its
// selection, a tint of the accent laid over the field.
TEST_F(DetailPageView, SelectedDigitsReadOnTheirSelectionInEveryTheme)
{
    QObject* theme = engine.singletonInstance<QObject*>(qmlTypeId("Orvane", 1, 0, "Theme"));
    ASSERT_NE(theme, nullptr);
    openWindow(599, 900);
    showDetail();
    ASSERT_EVENTUALLY(form() != nullptr);
    click(find(QStringLiteral("startDateButton")));
    ASSERT_EVENTUALLY(find(QStringLiteral("dayField")) != nullptr);
    ASSERT_EVENTUALLY(find(QStringLiteral("dayField"))->property("input").value<QQuickItem*>()->hasActiveFocus());
    type(QStringLiteral("31122026"));
    ASSERT_EVENTUALLY(form()->form().selectedDate == QDate(2026, 12, 31).startOfDay());
    click(find(QStringLiteral("sheetDoneButton")));
    ASSERT_EVENTUALLY(find(QStringLiteral("dateSheet")) == nullptr);

    const struct {
        const char* name;
        int mode; // UiTheme::Mode
    } themes[] = {{"light", 0}, {"dark", 1}, {"black", 2}};
    for (const auto& t : themes) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(theme->setProperty("mode", t.mode));
        ASSERT_TRUE(QMetaObject::invokeMethod(theme, "finishAnimation"));
        click(find(QStringLiteral("startDateButton")));
        ASSERT_EVENTUALLY(find(QStringLiteral("dayField")) != nullptr);
        QQuickItem* field = find(QStringLiteral("dayField"));
        auto* day = field->property("input").value<QQuickItem*>();
        ASSERT_EVENTUALLY(day->hasActiveFocus());
        ASSERT_EVENTUALLY(overlaysSettled());
        render();
        EXPECT_EQ(day->property("selectedText").toString(), QStringLiteral("31"));
        const QColor ground = field->property("color").value<QColor>();
        ASSERT_EQ(ground.alpha(), 255);
        const QColor tint = day->property("selectionColor").value<QColor>();
        const double a = tint.alphaF();
        const QColor selection = QColor::fromRgbF(tint.redF() * a + ground.redF() * (1 - a),
                                                  tint.greenF() * a + ground.greenF() * (1 - a),
                                                  tint.blueF() * a + ground.blueF() * (1 - a));
        const QColor text = day->property("selectedTextColor").value<QColor>();
        EXPECT_EQ(text.alpha(), 255);
        EXPECT_GE(contrastRatio(text, selection), 4.5) << text.name().toStdString() << " on " << selection.name().toStdString();
        click(find(QStringLiteral("sheetDoneButton")));
        ASSERT_EVENTUALLY(find(QStringLiteral("dateSheet")) == nullptr);
    }
}

TEST_F(DetailPageView, TheWheelOverTheDialogLeavesWhatIsBehindIt)
{
    openWindow(1000, 760);
    QQuickItem* behind = find(QStringLiteral("behindDialog"));
    ASSERT_NE(behind, nullptr);
    const auto turn = [&](QPointF at) {
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &wheel);
    };
    // Without the dialog the wheel reaches it.
    turn(QPointF(500, 380));
    const auto contentY = [](QQuickItem* flick) { return flick->property("contentY").toDouble(); };
    const auto moving = [](QQuickItem* flick) { return flick->property("moving").toBool(); };
    ASSERT_EVENTUALLY(contentY(behind) > 0 || moving(behind));
    QMetaObject::invokeMethod(behind, "cancelFlick");
    behind->setProperty("contentY", 0);

    showDetail();
    ASSERT_EVENTUALLY(form() != nullptr);
    QQuickItem* dialog = find(QStringLiteral("activityDetailDialog"));
    ASSERT_EVENTUALLY(settled(dialog));
    ASSERT_EVENTUALLY(overlaysSettled());
    const QRectF rect = dialog->mapRectToScene(QRectF(0, 0, dialog->width(), dialog->height()));
    for (int i = 0; i < 20; ++i) {
        turn(rect.center());
    }
    turn(QPointF(20, 20));
    // Frames drawn: a scroll started by the wheel would be under way.
    render();
    render();
    EXPECT_FALSE(moving(behind));
    EXPECT_EQ(contentY(behind), 0);
    // The form itself scrolled to its end.
    QQuickItem* formFlick = find(QStringLiteral("detailForm"));
    ASSERT_NE(formFlick, nullptr);
    ASSERT_EVENTUALLY(contentY(formFlick) > 0);
}

// A chip's caption reads whole: not elided, and drawn inside its chip.
void expectWholeCaption(QQuickItem* chip, const QString& name)
{
    QQuickItem* caption = test::findItem(chip, QStringLiteral("chipCaption"));
    ASSERT_NE(caption, nullptr) << name.toStdString();
    const std::string text = caption->property("text").toString().toStdString();
    EXPECT_FALSE(caption->property("truncated").toBool())
        << name.toStdString() << " reads " << text << " cut to " << caption->width() << " of " << caption->implicitWidth();
    EXPECT_LE(caption->property("contentWidth").toDouble(), caption->width() + 0.5) << name.toStdString() << " " << text;
    EXPECT_LE(caption->width(), chip->width()) << name.toStdString() << " " << text;
}

// The recurrence chips read their whole captions, in the dialog and on the
// page, at 1000 and 1400 px and at the narrow widths, where the form's
// columns are narrowest: the seven weekdays on one line, and the three end
// modes in equal widths across the row with any of them selected (a
// selected caption is bolder, so wider), at a readable size clear of their
// borders: on one line where that holds them so, else on two.
TEST_F(DetailPageView, TheRecurrenceChipsReadTheirWholeCaptions)
{
    Activity weekly;
    weekly.id = QStringLiteral("w");
    weekly.title = QStringLiteral("Бассейн");
    weekly.periodicity = ActivityPeriodicity::weekly;
    weekly.repeatDays = {1, 3};
    weekly.dueDate = QDate(2026, 12, 1).startOfDay();
    const struct {
        const char* name;
        int width;
        bool pushed; // the page pushed on the stack, as a route shows it
        int endModeLines;
    } forms[] = {{"dialog", 1000, false, 2}, {"dialog", 1400, false, 2}, {"page", 1000, true, 2},
        {"narrow page", 599, false, 1}, {"page", 1400, true, 2}, {"narrow page", 480, false, 1}};
    for (const auto& f : forms) {
        SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.width));
        openWindow(f.width, f.width == 1000 && !f.pushed ? 700 : 900);
        showDetailAs(f.pushed, {weekly, std::nullopt, std::nullopt});
        ASSERT_EVENTUALLY(form() != nullptr);
        ASSERT_EVENTUALLY(find(QStringLiteral("weekdayChip6")) != nullptr);
        ASSERT_EVENTUALLY(overlaysSettled());
        reveal(find(QStringLiteral("weekdayChips")));
        render();
        const double rowY = find(QStringLiteral("weekdayChip0"))->y();
        for (int i = 0; i < 7; ++i) {
            const QString name = QStringLiteral("weekdayChip%1").arg(i);
            EXPECT_EQ(find(name)->y(), rowY) << name.toStdString() << " wrapped";
            expectWholeCaption(find(name), name);
        }
        if (f.width == 1000 && f.pushed) {
            saveShot(QStringLiteral("page-1000-weekdays-light"));
        }

        QQuickItem* endModes = find(QStringLiteral("endModeChips"));
        ASSERT_NE(endModes, nullptr);
        reveal(endModes);
        for (int selected = 2; selected >= 0; --selected) {
            SCOPED_TRACE("end mode " + std::to_string(selected) + " selected");
            click(find(QStringLiteral("endModeChip%1").arg(selected)));
            ASSERT_EVENTUALLY(find(QStringLiteral("endModeChip%1").arg(selected))->property("selected").toBool());
            render();
            QQuickItem* first = find(QStringLiteral("endModeChip0"));
            // The last chip of the first line.
            QQuickItem* lineEnd = f.endModeLines == 1 ? find(QStringLiteral("endModeChip2"))
                                                      : find(QStringLiteral("endModeChip1"));
            EXPECT_NEAR(first->mapToItem(endModes, QPointF()).x(), 0, 0.5) << "the row starts at the left";
            EXPECT_NEAR(lineEnd->mapToItem(endModes, QPointF(lineEnd->width(), 0)).x(), endModes->width(), 0.5)
                << "the row ends at the right";
            for (int i = 0; i < 3; ++i) {
                const QString name = QStringLiteral("endModeChip%1").arg(i);
                QQuickItem* chip = find(name);
                const bool secondLine = f.endModeLines == 2 && i == 2;
                if (secondLine) {
                    EXPECT_GE(chip->y(), first->y() + first->height()) << name.toStdString() << " on the first line";
                    EXPECT_NEAR(chip->mapToItem(endModes, QPointF()).x(), 0, 0.5) << name.toStdString();
                } else {
                    EXPECT_EQ(chip->y(), first->y()) << name.toStdString() << " wrapped";
                }
                EXPECT_DOUBLE_EQ(chip->width(), first->width()) << name.toStdString();
                expectWholeCaption(chip, name);
                // Readable, and clear of the border on both sides.
                QQuickItem* caption = test::findItem(chip, QStringLiteral("chipCaption"));
                ASSERT_NE(caption, nullptr);
                EXPECT_GE(caption->property("font").value<QFont>().pixelSize(), 11) << name.toStdString();
                const double drawn = caption->property("contentWidth").toDouble();
                const double left = caption->mapToItem(chip, QPointF((caption->width() - drawn) / 2, 0)).x();
                EXPECT_GE(left, 8) << name.toStdString() << " touches its border";
                EXPECT_LE(left + drawn, chip->width() - 8) << name.toStdString() << " touches its border";
            }
            EXPECT_LE(endModes->height(), (first->height() + 6) * f.endModeLines) << "more lines than need be";
        }
        if (f.width == 1000 && !f.pushed) {
            saveShot(QStringLiteral("dialog-1000-end-modes-light"));
        }
        if (f.width == 480) {
            saveShot(QStringLiteral("narrow-480-end-modes-light"));
        }
        closeWindow();
        shown.reset();
        closed = false;
    }
}

// The date and time buttons and the delete row read their whole texts on
// the two-column form, whose columns are narrowest on the pushed page (480
// px at full text size), and in the dialog and the single column too.
TEST_F(DetailPageView, TheDateButtonsAndTheDeleteRowReadTheirWholeTexts)
{
    Activity dated;
    dated.id = QStringLiteral("d");
    dated.title = QStringLiteral("Бассейн");
    dated.dueDate = QDate(2026, 12, 17).startOfDay();
    const struct {
        const char* name;
        int width;
        bool pushed;
    } forms[] = {{"dialog", 1000, false}, {"page", 1000, true}, {"page", 1400, true}, {"narrow page", 599, false}};
    const QStringList buttons{QStringLiteral("startDateButton"), QStringLiteral("startTimeButton"),
        QStringLiteral("endDateButton"), QStringLiteral("endTimeButton")};
    for (const auto& f : forms) {
        SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.width));
        openWindow(f.width, 900);
        showDetailAs(f.pushed, {dated, std::nullopt, std::nullopt});
        ASSERT_EVENTUALLY(form() != nullptr);
        ASSERT_EVENTUALLY(find(QStringLiteral("deleteButton")) != nullptr);
        ASSERT_EVENTUALLY(overlaysSettled());
        render();
        QList<QQuickItem*> texts;
        for (const QString& button : buttons) {
            texts.append(test::findItem(find(button), QStringLiteral("buttonText")));
        }
        texts.append(find(QStringLiteral("deleteLabel")));
        for (QQuickItem* text : texts) {
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->property("truncated").toBool())
                << text->property("text").toString().toStdString() << " cut to " << text->width() << " of "
                << text->implicitWidth();
        }
        closeWindow();
        shown.reset();
        closed = false;
    }
}

} // namespace
} // namespace orvane
