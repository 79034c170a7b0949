// How wide the snack bar and a question's button row are: the rules, and
// both as drawn. The snack bar used to keep the width of what it showed
// before (its width followed a row that followed it), and a three-button
// question broke its row with the first button alone on a second line.
#include "app/ui/qml_module.h"
#include "core/widgets/dialog_button_row.h"
#include "core/widgets/snackbar_queue.h"

#include "support/fake_timers.h"
#include "support/quick_settle.h"
#include "support/quick_test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace orvane {
namespace {

// Pure arithmetic on plain numbers, with no window: each case feeds barWidth, and the width it
// returns goes into messageRoom, so the two rules are checked against each other as well as
// against the table.
TEST(UiMessageSizes, SnackbarIsAsWideAsItsRowCappedByTheWindow)
{
    struct Case {
        const char* what;
        double message;
        bool icon;
        double action;
        double window;
        // The expected bar width; message and action are the widths of the text and the button,
        // with an action of 0 standing for no button.
        double width;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sums spell out the row from left to right: 16 at each end, 22 for the icon and 12
    // between neighbours, so 16 + 22 + 12 + 120 + 16 = 186. The bar takes the smaller of that row
    // and the window less 30: 418 + 32 = 450 just meets 480 - 30, while 2000 is cut to 450. A
    // window of 0 gives 0, not -30, and NaN widths leave the two ends, 32.
    const Case cases[] = {
        { "short message with its icon", 120, true, 0, 1400, 16 + 22 + 12 + 120 + 16 },
        { "without an icon", 120, false, 0, 1400, 16 + 120 + 16 },
        { "with a button", 120, true, 80, 1400, 16 + 22 + 12 + 120 + 12 + 80 + 16 },
        { "fractional text width rounds up", 120.3, false, 0, 1400, 153 },
        { "long message capped by the window", 2000, true, 0, 480, 480 - 30 },
        { "exactly the room of the window", 418, false, 0, 480, 450 },
        { "window not known yet", 120, true, 0, 0, 0 },
        { "broken widths count as nothing", nan, false, nan, 1400, 32 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double width = SnackbarQueue::barWidth(c.message, c.icon, c.action, c.window);
        EXPECT_DOUBLE_EQ(width, c.width);
        // The message gets what the icon and the button leave: all of its
        // width when the bar is not capped, so it never wraps then.
        const double room = SnackbarQueue::messageRoom(width, c.icon, c.action);
        // A bar at its cap may leave less room than the text needs, and NaN fails any >=
        // comparison, so both are kept out here. The fractional case passes because 153 - 32
        // leaves 121 for 120.3.
        if (width < c.window - 30 && std::isfinite(c.message)) {
            EXPECT_GE(room, c.message);
        }
        EXPECT_GE(room, 0.0);
    }
}

// Both functions get the same labels and row, so a padding and the verdict on the line break are
// checked as a pair.
TEST(UiMessageSizes, ButtonPaddingGivesWayBeforeTheRowBreaks)
{
    struct Case {
        const char* what;
        QList<double> labels;
        double row;
        double padding;
        bool oneLine;
    };
    // The labels add up to 270 and the two gaps to 16; padding is counted once per button, 28 at
    // most and 16 at least. A row of 340 leaves 340 - 286 = 54, or 18 each. A row of 300 would
    // leave under 5 each, so padding stays at 16 and the 334 needed no longer fits. Fractional
    // labels are rounded up one by one, which gives 270 again.
    const Case cases[] = {
        { "room for the full padding", { 50, 100, 120 }, 372, 28, true },
        { "just room for it", { 50, 100, 120 }, 270 + 16 + 84, 28, true },
        { "padding shrinks to fit", { 50, 100, 120 }, 340, 18, true },
        { "never below the floor: wraps", { 50, 100, 120 }, 300, 16, false },
        { "fractional labels count whole pixels", { 49.2, 99.5, 119.9 }, 270 + 16 + 84, 28, true },
        { "one button, no gaps", { 100 }, 128, 28, true },
        { "no buttons", {}, 372, 28, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(DialogButtonRow::padding(c.labels, c.row), c.padding);
        EXPECT_EQ(DialogButtonRow::fitsOnOneLine(c.labels, c.row), c.oneLine);
    }
}

// Returns null after recording a failure, because the fatal ASSERT macros only work in functions
// returning void; callers must assert on the result. The view owns the returned item, so it must
// not outlive the view.
QQuickItem* show(QQuickView& view, const char* source, const QVariantMap& properties)
{
    prepareEngine(*view.engine());
    QQmlComponent component(view.engine());
    component.setData(QByteArray(source), QUrl(QStringLiteral("qrc:/message_sizes.qml")));
    if (!component.isReady()) {
        ADD_FAILURE() << qPrintable(component.errorString());
        return nullptr;
    }
    // The properties are set at creation, before the first bindings are evaluated, so the views
    // inside never see an unset queue or a default width.
    view.setContent(component.url(), &component, component.createWithInitialProperties(properties));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        ADD_FAILURE() << "window not shown";
        return nullptr;
    }
    return view.rootObject();
}

// The host gives the bar a queue but no width, so what is measured on it is the bar's own choice.
constexpr char kSnackbarWindow[] = R"(
import QtQuick
import Orvane

Item {
    property SnackbarQueue queue
    width: 1400
    height: 400

    SnackbarView {
        objectName: "bar"
        queue: parent.queue
    }
}
)";

// The same message is the same pill whatever came before it, on any width.
TEST(UiMessageSizes, SnackbarWidthFollowsOnlyWhatItShows)
{
    test::useSoftwareRendererWhenOffscreen();
    // Declaration order matters: locals are destroyed in reverse, so the view goes before the
    // queue it is bound to, and the queue before its timers and clock.
    test::FakeClock clock;
    test::FakeTimerFactory timers(clock);
    SnackbarQueue queue(timers);
    QQuickView view;
    QQuickItem* root = show(view, kSnackbarWindow, { { QStringLiteral("queue"), QVariant::fromValue(&queue) } });
    ASSERT_NE(root, nullptr);
    QQuickItem* bar = test::findItem(root, QStringLiteral("bar"));
    QQuickItem* message = test::findItem(root, QStringLiteral("snackbarMessage"));
    ASSERT_TRUE(bar && message);

    const QString shortText = QStringLiteral("Неверный пароль");
    const QString longText = QStringLiteral("Название должно содержать максимум 200 символов");
    // Shows a text, waits for a frame so that the layout is up to date, and measures before moving
    // the fake clock past the display time and the transition. Each call therefore starts after
    // the previous message has run out.
    auto shownWidth = [&](const QString& text) {
        queue.show(SnackbarQueue::Error, text);
        EXPECT_TRUE(test::nextFrame(view));
        const double width = bar->width();
        timers.advance(SnackbarQueue::durationMs(SnackbarQueue::Error) + SnackbarQueue::kTransitionMs);
        return width;
    };

    const double first = shownWidth(shortText);
    // The bounds are loose because the exact text width depends on the font; the exact check is
    // the later comparison with this first width.
    EXPECT_LT(first, 400) << "a compact pill";
    EXPECT_GT(first, 100);
    const double wide = shownWidth(longText);
    EXPECT_GT(wide, first);
    EXPECT_LT(wide, 800) << "sized by its text, not by the window";
    EXPECT_DOUBLE_EQ(shownWidth(shortText), first);

    root->setWidth(480);
    const double narrow = shownWidth(longText);
    EXPECT_DOUBLE_EQ(narrow, 480 - 2 * SnackbarQueue::kWindowMargin);
    // shownWidth has already let its message expire, so the text is shown again to be inspected
    // while it is up.
    queue.show(SnackbarQueue::Error, longText);
    ASSERT_TRUE(test::nextFrame(view));
    // One line of text is normally less than one and a half times the font's pixel size, and two
    // lines are well above it.
    EXPECT_GT(message->height(), message->property("font").value<QFont>().pixelSize() * 1.5) << "it wraps";
    // The message's right edge is mapped into the bar's coordinates, since its own x is relative
    // to its parent.
    EXPECT_LE(message->mapToItem(bar, QPointF(message->width(), 0)).x(), bar->width());
    timers.advance(SnackbarQueue::durationMs(SnackbarQueue::Error) + SnackbarQueue::kTransitionMs);
    root->setWidth(1400);
    EXPECT_DOUBLE_EQ(shownWidth(shortText), first);
}

constexpr char kQuestionWindow[] = R"(
import QtQuick
import Orvane

Item {
    property real windowWidth: 480
    width: windowWidth
    height: 400

    QuestionDialog {
        objectName: "dialog"
        anchors.centerIn: parent
        title: "Завершить повторение?"
        content: "Как вы хотите завершить эту активность?"
        buttons: ["Отмена", "Только сегодня", "Остановить серию"]
        errorColouredButton: 2
    }
}
)";

// The completion question's three buttons stand on one line, left to right
// in their order, inside the panel, in a wide and in a narrow window.
TEST(UiMessageSizes, ThreeQuestionButtonsStandOnOneLineInOrder)
{
    test::useSoftwareRendererWhenOffscreen();
    // Each width gets a fresh view, so no layout carries over from the wide window to the narrow
    // one.
    for (const double windowWidth : { 1400.0, 480.0 }) {
        SCOPED_TRACE(windowWidth);
        QQuickView view;
        view.resize(static_cast<int>(windowWidth), 400);
        QQuickItem* root = show(view, kQuestionWindow, { { QStringLiteral("windowWidth"), windowWidth } });
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(test::nextFrame(view));
        QQuickItem* dialog = test::findItem(root, QStringLiteral("dialog"));
        ASSERT_NE(dialog, nullptr);
        QList<QQuickItem*> buttons;
        for (int i = 0; i < 3; ++i) {
            buttons.append(test::findItem(dialog, QStringLiteral("questionButton%1").arg(i)));
            // Stops at a missing button, as the loop below dereferences all three.
            ASSERT_NE(buttons.last(), nullptr);
        }
        const QRectF panel(0, 0, dialog->width(), dialog->height());
        for (int i = 0; i < 3; ++i) {
            // Buttons are placed relative to their own parents; mapping to the dialog makes their
            // boxes comparable with the panel and with each other.
            const QRectF box = buttons[i]->mapRectToItem(dialog, buttons[i]->boundingRect());
            EXPECT_TRUE(panel.contains(box)) << i;
            EXPECT_DOUBLE_EQ(box.y(), buttons[0]->mapRectToItem(dialog, buttons[0]->boundingRect()).y()) << i;
            if (i > 0) {
                // Strictly greater, so buttons that overlap or merely touch fail, as does any
                // order other than left to right.
                EXPECT_GT(box.x(), buttons[i - 1]->mapRectToItem(dialog, buttons[i - 1]->boundingRect()).right()) << i;
            }
        }
    }
}

} // namespace
} // namespace orvane
