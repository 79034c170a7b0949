// The activity detail page in a window, offscreen: opened as the desktop
// dialog at 1000 px and as a pushed page at 599 px, the title typed, a
// status picked (the anchored menu on the desktop, the sheet when narrow)
// and a start date typed into the date sheet. A QML warning fails the test.
// Pictures of both forms, light and dark, go to
// <build>/ui-gallery/activity-detail-*.png for people to look at.
#include "app/shell/app_context.h"
#include "app/ui/qml_module.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"
#include "features/activities/presentation/detail/activity_detail_overlay.h"
#include "features/activities/presentation/detail/activity_detail_page_state.h"
#include "features/tags/domain/entities/tag.h"
#include "support/fake_clock.h"
#include "support/quick_test_support.h"
#include "support/warning_counter.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

// Waits, handling events, until the condition holds; fails the test when it
// does not within 5 s.
#define ASSERT_EVENTUALLY(condition) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, 5000)) << #condition

namespace orvane {
namespace {

// A window like the program's: the page stack under the overlay layer.
constexpr char kHostQml[] = R"(
import QtQuick
import Orvane

Window {
    id: window

    property alias pages: stack
    property alias overlays: layer

    visible: true
    color: Theme.theme.scaffoldBackground

    function useTheme(dark) {
        Theme.mode = dark ? Theme.Dark : Theme.Light
        Theme.finishAnimation()
    }

    // What a card without a colour of its own is filled with now.
    function cardFill() {
        return PremiumCardStyle.fillFor(undefined, Theme.colors)
    }

    Component.onCompleted: window.useTheme(false)

    PageStackView {
        id: stack
        anchors.fill: parent
    }

    OverlayLayer {
        id: layer
        anchors.fill: parent
    }
}
)";

class DetailPageView : public ::testing::Test {
protected:
    test::FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 41))};
    QQmlEngine engine;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QQuickWindow> window;
    std::optional<QCoro::Task<>> shown;
    bool closed = false;

    void SetUp() override
    {
        test::useSoftwareRendererWhenOffscreen();
        m_warnings.emplace();
        prepareEngine(engine);
        context = std::make_unique<AppContext>(AppContext::Parts{.clock = &clock});
        AppContext::install(engine, *context);
    }

    void TearDown() override
    {
        if (window) {
            window->close();
            window.reset();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(m_warnings->count(), 0);
        m_warnings.reset();
    }

    void openWindow(int width, int height)
    {
        QQmlComponent component(&engine);
        component.setData(QByteArray(kHostQml), QUrl(QStringLiteral("qrc:/activity_detail_host.qml")));
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        QObject* object = component.createWithInitialProperties(
            {{QStringLiteral("width"), width}, {QStringLiteral("height"), height}});
        window.reset(qobject_cast<QQuickWindow*>(object));
        ASSERT_TRUE(window);
        context->setWindowHosts(window->property("overlays").value<OverlayHost*>(),
            window->property("pages").value<PageStack*>());
        ASSERT_NE(context->overlayHost(), nullptr);
        ASSERT_NE(context->pageStack(), nullptr);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // showActivityDetailOverlay, remembered until the page has closed.
    void showDetail(ActivityDetailArgs args = {})
    {
        shown.emplace(runShow(*context, std::move(args), &closed));
    }

    static QCoro::Task<> runShow(AppContext& ctx, ActivityDetailArgs args, bool* done)
    {
        auto task = showActivityDetailOverlay(ctx, std::move(args));
        co_await std::move(task);
        *done = true;
    }

    QQuickItem* find(const QString& name) const { return test::findItem(window->contentItem(), name); }

    ActivityDetailPageState* form() const
    {
        QQuickItem* page = find(QStringLiteral("activityDetailPage"));
        return page ? page->property("form").value<ActivityDetailPageState*>() : nullptr;
    }

    // Fully faded and scaled in: no ancestor still animating.
    static bool settled(QQuickItem* item)
    {
        for (QQuickItem* i = item; i != nullptr; i = i->parentItem()) {
            if (!qFuzzyCompare(i->opacity(), 1.0) || !qFuzzyCompare(i->scale(), 1.0)) {
                return false;
            }
        }
        return true;
    }

    // One more frame drawn: positioners and layouts have run.
    void render()
    {
        QSignalSpy frames(window.get(), &QQuickWindow::frameSwapped);
        window->update();
        ASSERT_TRUE(frames.wait(5000));
    }

    // Every dialog, sheet and menu has finished coming in.
    bool overlaysSettled() const
    {
        auto* layer = window->property("overlays").value<QQuickItem*>();
        for (QQuickItem* slot : layer->childItems()) {
            if (slot->objectName() == QLatin1String("overlayEntry") && slot->property("progress").toDouble() < 1.0) {
                return false;
            }
        }
        return true;
    }

    // Scrolls the form, or a sheet's list, so that the item sits in its
    // middle.
    void reveal(QQuickItem* item, const QString& scroller = QStringLiteral("detailForm"))
    {
        ASSERT_NE(item, nullptr);
        QQuickItem* flick = find(scroller);
        ASSERT_NE(flick, nullptr);
        auto* content = flick->property("contentItem").value<QQuickItem*>();
        const double top = item->mapToItem(content, QPointF(0, 0)).y();
        const double maxY = std::max(0.0, flick->property("contentHeight").toDouble() - flick->height());
        flick->setProperty("contentY", std::clamp(top - flick->height() / 2, 0.0, maxY));
    }

    void click(QQuickItem* item)
    {
        ASSERT_EVENTUALLY(overlaysSettled());
        render();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    void type(const QString& text) { test::typeText(window.get(), text); }

    // Switches the theme and waits until the cards' colour change has run.
    void useTheme(bool dark)
    {
        QMetaObject::invokeMethod(window.get(), "useTheme", Q_ARG(QVariant, dark));
        ASSERT_EVENTUALLY(find(QStringLiteral("frame"))->property("color") == cardFill());
    }

    QVariant cardFill() const
    {
        QVariant fill;
        QMetaObject::invokeMethod(window.get(), "cardFill", Q_RETURN_ARG(QVariant, fill));
        return fill;
    }

    void saveShot(const QString& name)
    {
        render();
        const QString dir = QStringLiteral(ORVANE_GALLERY_DIR);
        QDir().mkpath(dir);
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        const QString path = QStringLiteral("%1/activity-detail-%2.png").arg(dir, name);
        EXPECT_TRUE(image.save(path)) << qPrintable(path);
    }

    void shootBothThemes(const QString& form)
    {
        saveShot(form + QStringLiteral("-light"));
        useTheme(true);
        saveShot(form + QStringLiteral("-dark"));
        useTheme(false);
    }

    void typeTitle()
    {
        click(find(QStringLiteral("titleField")));
        ASSERT_EVENTUALLY(find(QStringLiteral("titleField"))->hasActiveFocus());
        type(QStringLiteral("Пробежка <b>утром</b>"));
        ASSERT_EVENTUALLY(form()->title() == QStringLiteral("Пробежка <b>утром</b>"));
    }

    // Types 5 March 2026 into the start date sheet: the focus moves on by
    // itself, the form follows each complete date, "Готово" closes it.
    void typeStartDate(const QString& shot)
    {
        click(find(QStringLiteral("startDateButton")));
        ASSERT_EVENTUALLY(find(QStringLiteral("dateSheet")) != nullptr);
        ASSERT_EVENTUALLY(find(QStringLiteral("dayField")) != nullptr);
        QQuickItem* day = find(QStringLiteral("dayField"))->property("input").value<QQuickItem*>();
        ASSERT_EVENTUALLY(day->hasActiveFocus());
        type(QStringLiteral("0503"));
        QQuickItem* year = find(QStringLiteral("yearField"))->property("input").value<QQuickItem*>();
        ASSERT_EVENTUALLY(year->hasActiveFocus());
        type(QStringLiteral("2026"));
        ASSERT_EVENTUALLY(form()->form().selectedDate == QDate(2026, 3, 5).startOfDay());
        ASSERT_EVENTUALLY(overlaysSettled());
        saveShot(shot);
        click(find(QStringLiteral("sheetDoneButton")));
        ASSERT_EVENTUALLY(find(QStringLiteral("dateSheet")) == nullptr);
        EXPECT_EQ(form()->startDateText(), QStringLiteral("05.03.2026"));
        EXPECT_EQ(form()->form().selectedDate, QDate(2026, 3, 5).startOfDay());
    }

private:
    std::optional<test::WarningCounter> m_warnings;
};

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
