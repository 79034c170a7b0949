/*
 * Shows the activity detail page in a QQuickWindow and drives it with mouse and keyboard events.
 * SetUp prepares the engine and the context; a test then calls openWindow, which hands the
 * window's overlay layer and page stack to the context, and after that showDetail or showDetailAs.
 * The helpers reach items by name and wait for overlays, focus or a frame where timing matters.
 * TearDown closes the window and checks the warning count. A failed googletest ASSERT leaves only
 * the helper it is in, so the test goes on unless it checks for fatal failures.
 */
#pragma once

// The activity detail page in a window like the program's, offscreen: the
// page stack under the overlay layer, the page opened through
// showActivityDetailOverlay, and the clicks, typing and pictures of the view
// tests. A QML warning fails the test.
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

#include "support/eventually.h"
#include "support/test_paths.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace orvane::test {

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

    // What lies behind the dialog, as the timeline does: it scrolls with
    // the wheel.
    Flickable {
        objectName: "behindDialog"
        anchors.fill: parent
        contentHeight: 5000
    }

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

class DetailWindowTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the window goes before the context and the engine,
    // and the clock outlives the context that was given its address.
    test::FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 41))};
    QQmlEngine engine;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QQuickWindow> window;
    std::optional<QCoro::Task<>> shown;
    bool closed = false;

    void SetUp() override
    {
        test::useSoftwareRendererWhenOffscreen();
        // Counting starts before the engine is prepared, so warnings from that step count too.
        m_warnings.emplace();
        prepareEngine(engine);
        // contextParts is virtual and is called here, not in the constructor, so a derived
        // fixture's override is the one that runs.
        context = std::make_unique<AppContext>(contextParts());
        AppContext::install(engine, *context);
    }

    // What the page reaches of the program; the store-backed tests add the
    // state holders.
    virtual AppContext::Parts contextParts() { return AppContext::Parts{.clock = &clock}; }

    void TearDown() override
    {
        closeWindow();
        // Lets events still queued after the close run, so that their warnings are in the count
        // below.
        QCoreApplication::processEvents();
        EXPECT_EQ(m_warnings->count(), 0);
        m_warnings.reset();
    }

    // A test may call this early: the second call, from TearDown, finds no window and does
    // nothing.
    void closeWindow()
    {
        if (window) {
            window->close();
            window.reset();
        }
    }

    void openWindow(int width, int height)
    {
        QQmlComponent component(&engine);
        component.setData(QByteArray(kHostQml), QUrl(QStringLiteral("qrc:/activity_detail_host.qml")));
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        // Initial properties are set before Component.onCompleted runs, so the window completes at
        // the wanted size. The caller owns the created object; window takes it over.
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
        // QCoro tasks start at once, so the overlay has been asked for when this returns; closed
        // turns true when its task completes.
        shown.emplace(runShow(*context, std::move(args), &closed));
    }

    // The same detail as a page pushed onto the stack, as the narrow window
    // shows it, or as the wide window's dialog.
    void showDetailAs(bool pushed, ActivityDetailArgs args)
    {
        if (pushed) {
            context->pageStack()->push(QUrl(QStringLiteral("qrc:/Orvane/ActivityDetailPage.qml")),
                                       {{QStringLiteral("extra"), activityDetailExtra(args)},
                                        {QStringLiteral("routed"), false}},
                                       PageEntry::Instant);
        } else {
            showDetail(std::move(args));
        }
    }

    // args is taken by value so that the coroutine's frame keeps it across suspensions; ctx and
    // done are only referred to and have to outlive the task.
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
        // An ancestor's opacity and scale affect the item too, so each has to be at 1. A null item
        // passes as settled.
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
        // The spy is attached before the update is requested, so the frame can't slip by unseen.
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
        // Measured within the content, so the present scroll position doesn't matter. With a view
        // 600 high and content of 2000, a top at 1500 gives contentY 1200, and one at 1900 gives
        // 1600, clamped to 1400. Content shorter than the view gives maxY 0, which keeps clamp's
        // bounds in order.
        const double top = item->mapToItem(content, QPointF(0, 0)).y();
        const double maxY = std::max(0.0, flick->property("contentHeight").toDouble() - flick->height());
        flick->setProperty("contentY", std::clamp(top - flick->height() / 2, 0.0, maxY));
    }

    void click(QQuickItem* item)
    {
        // The position is taken only after the overlays have come in and a frame has laid the
        // items out; earlier, the click could miss. The caller looks item up before this wait, so
        // it has to exist already, and one scrolled out of view needs reveal first.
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
        // Needs an item named frame, so the page has to be open before the theme is switched.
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
        const QString dir = orvane::test::testPath(ORVANE_GALLERY_DIR);
        QDir().mkpath(dir);
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        const QString path = QStringLiteral("%1/activity-detail-%2.png").arg(dir, name);
        EXPECT_TRUE(image.save(path)) << qPrintable(path);
    }

    // Expects the light theme on entry, as the first picture is taken without switching, and
    // leaves it light for the steps that follow.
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
        // Keys typed before the field has focus would go elsewhere. The text mixes Cyrillic with
        // markup, and the form has to hold it unchanged, tags included.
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
        // 05 is the day and 03 the month; waiting for the year's focus keeps 2026 from landing in
        // an earlier field.
        type(QStringLiteral("0503"));
        QQuickItem* year = find(QStringLiteral("yearField"))->property("input").value<QQuickItem*>();
        ASSERT_EVENTUALLY(year->hasActiveFocus());
        type(QStringLiteral("2026"));
        ASSERT_EVENTUALLY(form()->form().selectedDate == QDate(2026, 3, 5).startOfDay());
        ASSERT_EVENTUALLY(overlaysSettled());
        saveShot(shot);
        click(find(QStringLiteral("sheetDoneButton")));
        ASSERT_EVENTUALLY(find(QStringLiteral("dateSheet")) == nullptr);
        // Checked again after the sheet has gone, so closing it must not lose the date.
        EXPECT_EQ(form()->startDateText(), QStringLiteral("05.03.2026"));
        EXPECT_EQ(form()->form().selectedDate, QDate(2026, 3, 5).startOfDay());
    }

private:
    std::optional<test::WarningCounter> m_warnings;
};

} // namespace orvane::test
