// The activity detail page in a window, offscreen: opened as the desktop
// dialog at 1000 px and as a pushed page at 599 px, the title typed, a
// status picked (the anchored menu on the desktop, the sheet when narrow)
// and a start date typed into the date sheet. A QML warning fails the test.
// Pictures of both forms, light and dark, go to
// <build>/ui-gallery/activity-detail-*.png for people to look at.
#include "detail_window_test.h"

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

} // namespace
} // namespace orvane
