// How scrollables scroll: the rules of SmoothScrollBehavior, and a long list
// hosting SmoothScrolling driven offscreen with the mouse, the wheel, the
// scrollbar and a touch screen. Any QML warning fails a view test.
#include "support/eventually.h"
#include "app/ui/qml_module.h"
#include "core/widgets/smooth_scroll_behavior.h"

#include "support/quick_test_support.h"
#include "support/warning_counter.h"

#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>

#include <cstdio>
#include <memory>

namespace orvane {
namespace {

using B = SmoothScrollBehavior;

TEST(UiScrollRules, DragDevicesAndPlatforms)
{
    EXPECT_TRUE(B::scrollsOnDrag(QInputDevice::DeviceType::TouchScreen));
    EXPECT_TRUE(B::scrollsOnDrag(QInputDevice::DeviceType::Stylus));
    EXPECT_TRUE(B::scrollsOnDrag(QInputDevice::DeviceType::TouchPad));
    EXPECT_FALSE(B::scrollsOnDrag(QInputDevice::DeviceType::Mouse));
    EXPECT_FALSE(B::scrollsOnDrag(QInputDevice::DeviceType::Puck));
    EXPECT_TRUE(B::wheelDevices().testFlag(QInputDevice::DeviceType::Mouse));
    EXPECT_TRUE(B::wheelDevices().testFlag(QInputDevice::DeviceType::TouchPad));

    for (const char* phone : { "android", "ios" }) {
        EXPECT_FALSE(B::showsScrollbar(QLatin1String(phone))) << phone;
    }
    for (const char* desktop : { "linux", "osx", "windows" }) {
        EXPECT_TRUE(B::showsScrollbar(QLatin1String(desktop))) << desktop;
    }
    EXPECT_TRUE(B::scrollbarShown()); // this build runs on a desktop
    EXPECT_EQ(B::scrollbarThickness(), 8);
    EXPECT_EQ(B::scrollbarRadius(), 4);
    EXPECT_EQ(B::scrollbarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST(UiScrollRules, OffsetsStayInsideTheContent)
{
    struct Case {
        double offset, content, viewport, start, expected;
    };
    const Case cases[] = {
        { 50, 1000, 400, 0, 50 },
        { -10, 1000, 400, 0, 0 },         // no overscroll before the start
        { 700, 1000, 400, 0, 600 },       // nor past the end
        { 600, 1000, 400, 0, 600 },
        { 30, 300, 400, 0, 0 },           // content shorter than the viewport
        { -30, 300, 400, 0, 0 },
        { 10, 400, 400, 0, 0 },           // content exactly fits
        { 0, 0, 400, 0, 0 },              // no content at all
        { -20, 1016, 400, -8, -8 },       // margins: the range starts before 0
        { 700, 1016, 400, -8, 608 },
        { 250, 1000, 400, 200, 250 },     // a list whose origin moved
        { 100, 1000, 400, 200, 200 },
        { 0, 100, 400, -8, -8 },
        { std::nan(""), 1000, 400, 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(B::clampedOffset(c.offset, c.content, c.viewport, c.start), c.expected)
            << c.offset << " in " << c.content << "/" << c.viewport << " from " << c.start;
    }
}

TEST(UiScrollRules, DragsMoveWithTheFingerAndLeaveAnEdgeAtOnce)
{
    // Dragging down (positive delta) shows what lies before.
    EXPECT_EQ(B::draggedOffset(300, 40, 1000, 400), 260);
    EXPECT_EQ(B::draggedOffset(300, -40, 1000, 400), 340);
    // Steps past the end are dropped, so the first step back moves.
    double offset = 580;
    for (double step : { -30.0, -30.0, -30.0 }) {
        offset = B::draggedOffset(offset, step, 1000, 400);
    }
    EXPECT_EQ(offset, 600);
    EXPECT_EQ(B::draggedOffset(offset, 10, 1000, 400), 590);
    // Content that fits takes the drag and stays put.
    EXPECT_EQ(B::draggedOffset(0, -50, 300, 400), 0);
    EXPECT_EQ(B::draggedOffset(0, 50, 300, 400), 0);
}

TEST(UiScrollRules, WheelSteps)
{
    struct Case {
        QPoint angle, pixel;
        bool vertical;
        double step;
    };
    const Case cases[] = {
        { { 0, -120 }, {}, true, 60 },      // one notch towards the user: down
        { { 0, 120 }, {}, true, -60 },
        { { 0, -240 }, {}, true, 120 },
        { { 0, -40 }, {}, true, 20 },       // a high-resolution wheel's part notch
        { { 0, -120 }, { 0, -7 }, true, 7 }, // a touchpad's exact pixels win
        { { 0, 120 }, { 0, 13 }, true, -13 },
        { { -120, 0 }, {}, true, 0 },        // a sideways tilt leaves a vertical list
        { { -120, 0 }, {}, false, 60 },
        { { 0, -120 }, {}, false, 60 },      // a plain wheel moves a horizontal list
        { { -120, -120 }, {}, false, 60 },
        { { 0, 0 }, { -9, 0 }, false, 9 },
        { {}, {}, true, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(B::wheelStep(c.angle, c.pixel, c.vertical), c.step)
            << c.angle.x() << "," << c.angle.y() << " px " << c.pixel.x() << "," << c.pixel.y();
    }
    EXPECT_EQ(B::wheeledOffset(0, { 0, -120 }, {}, true, 1000, 400), 60);
    EXPECT_EQ(B::wheeledOffset(580, { 0, -120 }, {}, true, 1000, 400), 600);
    EXPECT_EQ(B::wheeledOffset(30, { 0, 120 }, {}, true, 1000, 400), 0);
    EXPECT_EQ(B::wheeledOffset(0, { 0, -120 }, {}, true, 300, 400), 0);
}

TEST(UiScrollRules, FlingsDecelerateAndStopAtTheEdges)
{
    // Below the fling speed the content rests where the finger left it.
    EXPECT_EQ(B::flingTarget(300, 40, 10000, 400), 300);
    EXPECT_EQ(B::flingTarget(300, -40, 10000, 400), 300);
    EXPECT_EQ(B::flingDurationMs(0, 40), 0);
    // v² / 2a: 1000 px/s travels 200 px against the finger's direction.
    EXPECT_EQ(B::flingTarget(3000, -1000, 10000, 400), 3200);
    EXPECT_EQ(B::flingTarget(3000, 1000, 10000, 400), 2800);
    // The OutQuad curve over 200 px in 400 ms starts at 1000 px/s.
    EXPECT_EQ(B::flingDurationMs(200, 1000), 400);
    EXPECT_EQ(B::flingDurationMs(-200, -1000), 400);
    // Faster than the ceiling counts as the ceiling.
    EXPECT_EQ(B::flingTarget(0, -100000, 1e9, 400), B::flingTarget(0, -B::kMaxFlingVelocity, 1e9, 400));
    // Clamped at the ends: a shorter run, started at the same speed.
    EXPECT_EQ(B::flingTarget(3000, -1000, 3500, 400), 3100);
    EXPECT_EQ(B::flingDurationMs(100, -1000), 200);
    EXPECT_EQ(B::flingTarget(50, 1000, 10000, 400), 0);
    EXPECT_EQ(B::flingTarget(0, 5000, 300, 400), 0);
    EXPECT_EQ(B::flingDurationMs(0, 5000), 0);
}

TEST(UiScrollRules, ScrollbarFollowsTheOffsetAndBack)
{
    EXPECT_EQ(B::scrollbarSize(1000, 400), 0.4);
    EXPECT_EQ(B::scrollbarSize(300, 400), 1);
    EXPECT_EQ(B::scrollbarSize(0, 400), 1);
    EXPECT_EQ(B::scrollbarPosition(0, 1000, 400), 0);
    EXPECT_EQ(B::scrollbarPosition(300, 1000, 400), 0.3);
    EXPECT_EQ(B::scrollbarPosition(600, 1000, 400), 0.6);
    EXPECT_EQ(B::scrollbarPosition(900, 1000, 400), 0.6); // beyond the end: the thumb at the end
    EXPECT_EQ(B::scrollbarPosition(-8, 1016, 400, -8), 0);
    EXPECT_EQ(B::scrollbarPosition(50, 300, 400), 0);
    for (double offset : { 0.0, 120.0, 600.0 }) {
        EXPECT_DOUBLE_EQ(B::offsetForScrollbarPosition(B::scrollbarPosition(offset, 1000, 400), 1000, 400), offset);
    }
    EXPECT_DOUBLE_EQ(B::offsetForScrollbarPosition(0.5, 1016, 400, -8), 500);
    EXPECT_EQ(B::offsetForScrollbarPosition(0.9, 1000, 400), 600);
    EXPECT_EQ(B::offsetForScrollbarPosition(-0.1, 1000, 400), 0);
    EXPECT_EQ(B::offsetForScrollbarPosition(0.5, 300, 400), 0);
    EXPECT_DOUBLE_EQ(B::scrollbarMinimumSize(400), 24.0 / 400);
    EXPECT_EQ(B::scrollbarMinimumSize(10), 1);
    EXPECT_EQ(B::scrollbarMinimumSize(0), 0);

    const QColor onSurface(20, 30, 40);
    EXPECT_LT(B::thumbColor(onSurface, false, false).alphaF(), B::thumbColor(onSurface, true, false).alphaF());
    EXPECT_LT(B::thumbColor(onSurface, true, false).alphaF(), B::thumbColor(onSurface, true, true).alphaF());
    EXPECT_EQ(B::thumbColor(onSurface, true, true).rgb(), onSurface.rgb());
}

// 100 rows of 40 px under a 300 × 400 window; each row counts its clicks.
// The marked lines host SmoothScrolling; without them the list shows what
// the same input does to a list of the toolkit's own.
constexpr char kListQml[] = R"(
import QtQuick
import Orvane

Window {
    id: window

    property alias list: list
    property int rows: 100
    property bool horizontal: false
    property int margin: 0
    property int clicked: -1
    property int clicks: 0

    width: 300
    height: 400
    visible: true

    ListView {
        id: list
        anchors.fill: parent
        orientation: window.horizontal ? ListView.Horizontal : ListView.Vertical
        topMargin: window.margin
        bottomMargin: window.margin
        leftMargin: window.margin
        rightMargin: window.margin
        model: window.rows

        delegate: Rectangle {
            id: row
            required property int index
            width: window.horizontal ? 40 : ListView.view.width
            height: window.horizontal ? ListView.view.height : 40
            color: row.index % 2 ? "white" : "lightgrey"

            MouseArea {
                anchors.fill: parent
                onClicked: {
                    window.clicked = row.index
                    window.clicks++
                }
            }
        }

        // smooth {
        SmoothScrolling {
            objectName: "smoothScrolling"
            flickable: list
            orientation: list.orientation
        }
        // }
    }
}
)";

class UiScrollView : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useSoftwareRendererWhenOffscreen();
        m_warnings.emplace();
        prepareEngine(engine);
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

    void open(bool smooth = true, int rows = 100, QVariantMap more = {})
    {
        QByteArray qml(kListQml);
        if (!smooth) {
            const qsizetype from = qml.indexOf("// smooth {");
            qml.remove(from, qml.indexOf("// }") + 4 - from);
        }
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/scroll_host.qml")));
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        more.insert(QStringLiteral("rows"), rows);
        QObject* object = component.createWithInitialProperties(more);
        window.reset(qobject_cast<QQuickWindow*>(object));
        ASSERT_TRUE(window);
        list = window->property("list").value<QQuickItem*>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (smooth) {
            scrolling = window->findChild<QQuickItem*>(QStringLiteral("smoothScrolling"));
            ASSERT_NE(scrolling, nullptr);
            bar = scrolling->findChild<QQuickItem*>(QStringLiteral("smoothScrollBar"));
            ASSERT_NE(bar, nullptr);
        }
    }

    double contentY() const { return list->property("contentY").toDouble(); }
    double maxContentY() const { return list->property("contentHeight").toDouble() - list->height(); }
    int clicked() const { return window->property("clicked").toInt(); }
    int clicks() const { return window->property("clicks").toInt(); }

    void mouseDrag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(window.get(), Qt::LeftButton, modifiers, from);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(window.get(), from + (to - from) * i / steps, 16);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, modifiers, to, 16);
    }

    // Leaves the finger down when asked, for a look before the release.
    void touchDrag(QPoint from, QPoint to, bool release = true)
    {
        QTest::touchEvent(window.get(), touchScreen).press(0, from, window.get());
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            QTest::qWait(16);
            QTest::touchEvent(window.get(), touchScreen).move(0, from + (to - from) * i / steps, window.get());
        }
        if (release) {
            QTest::touchEvent(window.get(), touchScreen).release(0, to, window.get());
        }
    }

    void wheel(QPoint angle, QPoint pixel = {}, const QPointingDevice* device = QPointingDevice::primaryPointingDevice())
    {
        const QPointF at(150, 200);
        QWheelEvent event(at, window->mapToGlobal(at), pixel, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
            false, Qt::MouseEventNotSynthesized, device);
        QCoreApplication::sendEvent(window.get(), &event);
    }

    static inline QPointingDevice* touchScreen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* list = nullptr;
    QQuickItem* scrolling = nullptr;
    QQuickItem* bar = nullptr;
    std::optional<test::WarningCounter> m_warnings;
};

TEST_F(UiScrollView, MouseDragDoesNotScrollButClicksArrive)
{
    // The same drag moves a list of the toolkit's own.
    open(false);
    mouseDrag({ 150, 350 }, { 150, 50 });
    EXPECT_GT(contentY(), 100);
    window.reset();

    open();
    // Laid over the list, not inside its moving content.
    EXPECT_EQ(scrolling->parentItem(), list);
    EXPECT_FALSE(list->property("interactive").toBool());
    mouseDrag({ 150, 350 }, { 150, 50 });
    // Nothing was set moving that could scroll the list later.
    EXPECT_FALSE(scrolling->property("scrolling").toBool());
    EXPECT_EQ(contentY(), 0);
    EXPECT_EQ(clicks(), 0); // released on another row

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, { 150, 100 });
    EXPECT_EQ(clicked(), 2);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(UiScrollView, WheelScrollsAndStopsAtTheEnds)
{
    open();
    wheel({ 0, -120 });
    EXPECT_EQ(contentY(), 60);
    EXPECT_TRUE(bar->property("thumbShown").toBool());
    const double end = maxContentY();
    ASSERT_EQ(end, 100 * 40 - 400);
    for (int i = 0; i < 80; ++i) {
        wheel({ 0, -120 });
        ASSERT_LE(contentY(), end);
    }
    EXPECT_EQ(contentY(), end);
    EXPECT_EQ(bar->property("position").toDouble(), 0.9);
    // A touchpad's pixels, both ways.
    static QPointingDevice* touchPad = QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad,
        QInputDevice::Capability::Position | QInputDevice::Capability::Scroll | QInputDevice::Capability::PixelScroll);
    wheel({ 0, 15 }, { 0, 25 }, touchPad);
    EXPECT_EQ(contentY(), end - 25);
    for (int i = 0; i < 80; ++i) {
        wheel({ 0, 120 });
        ASSERT_GE(contentY(), 0);
    }
    EXPECT_EQ(contentY(), 0);
    // The thumb hides a while after the last step.
    ASSERT_EVENTUALLY(!bar->property("thumbShown").toBool());
}

TEST_F(UiScrollView, DraggingTheScrollbarMovesTheList)
{
    open();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), 8 + 2 * 2);
    EXPECT_EQ(bar->property("size").toDouble(), 0.1);
    const QPoint thumb(static_cast<int>(bar->x() + bar->width() / 2), 10);
    EXPECT_FALSE(bar->property("thumbShown").toBool());
    QTest::mousePress(window.get(), Qt::LeftButton, {}, thumb);
    for (int y = 20; y <= 190; y += 10) {
        QTest::mouseMove(window.get(), { thumb.x(), y }, 16);
    }
    EXPECT_TRUE(bar->property("thumbShown").toBool());
    QQuickItem* thumbItem = bar->findChild<QQuickItem*>(QStringLiteral("scrollThumb"));
    ASSERT_NE(thumbItem, nullptr);
    EXPECT_EQ(thumbItem->width(), 8);
    EXPECT_EQ(thumbItem->property("radius").toDouble(), 4);
    EXPECT_NEAR(thumbItem->height(), 0.1 * 396, 0.5);
    ASSERT_EVENTUALLY_EQ(thumbItem->opacity(), 1.0);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, { thumb.x(), 190 }, 16);
    // 180 px of a 396-px track is close to 45 % of 4000 px.
    EXPECT_NEAR(contentY(), 180.0 / 396 * 4000, 45);
    EXPECT_EQ(clicks(), 0);
    // Dragged past the end of the track: the list stops at its end.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, { thumb.x(), 200 });
    for (int y = 250; y <= 600; y += 50) {
        QTest::mouseMove(window.get(), { thumb.x(), std::min(y, 399) }, 16);
    }
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, { thumb.x(), 399 }, 16);
    EXPECT_EQ(contentY(), maxContentY());
}

TEST_F(UiScrollView, TouchDragScrollsAndTouchTapsArrive)
{
    open();
    // Starts on a row: the drag takes the touch over from the row.
    touchDrag({ 150, 350 }, { 150, 150 }, false);
    const double afterDrag = contentY();
    EXPECT_GT(afterDrag, 150);
    EXPECT_LE(afterDrag, 200);
    QTest::touchEvent(window.get(), touchScreen).release(0, { 150, 150 }, window.get());
    EXPECT_EQ(clicks(), 0);
    // A fling may carry on; it stops inside the list.
    ASSERT_EVENTUALLY(!scrolling->property("scrolling").toBool());
    EXPECT_GE(contentY(), afterDrag);
    EXPECT_LE(contentY(), maxContentY());

    // Dragging back beyond the start stops there.
    const double before = contentY();
    touchDrag({ 150, 20 }, { 150, 390 });
    EXPECT_LT(contentY(), before);
    ASSERT_EVENTUALLY(!scrolling->property("scrolling").toBool());
    EXPECT_EQ(contentY(), 0);

    QTest::touchEvent(window.get(), touchScreen).press(0, { 150, 130 }, window.get());
    QTest::touchEvent(window.get(), touchScreen).release(0, { 150, 130 }, window.get());
    EXPECT_EQ(clicked(), 3);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(UiScrollView, MarginsAndHorizontalLists)
{
    // The range runs from before the first row to past the last.
    open(true, 100, { { QStringLiteral("margin"), 8 } });
    EXPECT_EQ(contentY(), -8);
    wheel({ 0, -120 });
    EXPECT_EQ(contentY(), 52);
    for (int i = 0; i < 80; ++i) {
        wheel({ 0, -120 });
    }
    EXPECT_EQ(contentY(), 100 * 40 + 8 - 400);
    touchDrag({ 150, 20 }, { 150, 390 });
    ASSERT_EVENTUALLY(!scrolling->property("scrolling").toBool());
    for (int i = 0; i < 80; ++i) {
        wheel({ 0, 120 });
    }
    EXPECT_EQ(contentY(), -8);
    window.reset();

    open(true, 100, { { QStringLiteral("horizontal"), true } });
    const auto contentX = [this] { return list->property("contentX").toDouble(); };
    EXPECT_EQ(bar->property("orientation").toInt(), Qt::Horizontal);
    EXPECT_EQ(bar->height(), 8 + 2 * 2);
    wheel({ 0, -120 }); // a plain wheel
    EXPECT_EQ(contentX(), 60);
    EXPECT_EQ(contentY(), 0);
    mouseDrag({ 250, 200 }, { 50, 200 });
    EXPECT_EQ(contentX(), 60);
    // Along the list, not across it.
    touchDrag({ 150, 350 }, { 150, 50 }, false);
    EXPECT_EQ(contentX(), 60);
    QTest::touchEvent(window.get(), touchScreen).release(0, { 150, 50 }, window.get());
    touchDrag({ 250, 200 }, { 100, 200 }, false);
    EXPECT_GT(contentX(), 60 + 100);
    QTest::touchEvent(window.get(), touchScreen).release(0, { 100, 200 }, window.get());
    ASSERT_EVENTUALLY(!scrolling->property("scrolling").toBool());
    EXPECT_LE(contentX(), 100 * 40 - 300);
}

TEST_F(UiScrollView, ContentThatFitsStaysPut)
{
    open(true, 5);
    EXPECT_FALSE(bar->isVisible());
    wheel({ 0, -120 });
    EXPECT_EQ(contentY(), 0);
    touchDrag({ 150, 180 }, { 150, 20 });
    EXPECT_EQ(contentY(), 0);
    ASSERT_EVENTUALLY(!scrolling->property("scrolling").toBool());
    EXPECT_EQ(contentY(), 0);
    EXPECT_EQ(clicks(), 0);
}

} // namespace
} // namespace orvane
