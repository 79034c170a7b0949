/*
 * Drives press feedback, the undo countdown, the snackbar queue and the undo snackbar on a fake
 * clock, so that delays of several seconds are checked to the millisecond without waiting. Each
 * timed test builds its own FakeTime, hands its timers to the object under test, then steps time
 * to 1 ms before a deadline and over it. The pair of checks around that last step pins the exact
 * moment of a change. Signals are counted in locals, which shows both that something happened and
 * that it did not happen twice.
 */
#include "core/utils/snackbar_utils.h"
#include "core/widgets/instant_pressed_feedback.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/snackbar_queue.h"
#include "core/widgets/undo_overlay_controller.h"
#include "support/fake_timers.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

struct FakeTime {
    test::FakeClock clock;
    // The factory is built from the clock, and members are initialised in declaration order, so
    // the clock has to stay declared above it.
    test::FakeTimerFactory timers { clock };
};

TEST(UiPressedFeedback, ShortClickHoldsTheHighlight110Ms)
{
    FakeTime t;
    InstantPressedFeedback feedback(t.clock, t.timers);
    feedback.press();
    EXPECT_TRUE(feedback.isPressed());
    t.timers.advance(20);
    feedback.release();
    EXPECT_TRUE(feedback.isPressed());
    // 20 + 89 = 109 ms since the press, so the highlight is still on; the next millisecond reaches
    // 110. The hold is counted from the press, not from the release.
    t.timers.advance(89);
    EXPECT_TRUE(feedback.isPressed());
    t.timers.advance(1);
    EXPECT_FALSE(feedback.isPressed());
}

TEST(UiPressedFeedback, LongPressClearsAtReleaseAndCancelClearsAtOnce)
{
    FakeTime t;
    InstantPressedFeedback feedback(t.clock, t.timers);
    feedback.press();
    // 300 ms is already past the 110 ms minimum, so the release has nothing left to wait for and
    // clears within the call.
    t.timers.advance(300);
    feedback.release();
    EXPECT_FALSE(feedback.isPressed());

    int taps = 0;
    QObject::connect(&feedback, &InstantPressedFeedback::tapped, [&taps] { ++taps; });
    feedback.press();
    t.timers.advance(5);
    feedback.cancel(); // the press became a scroll
    EXPECT_FALSE(feedback.isPressed());
    t.timers.advance(500);
    EXPECT_EQ(taps, 0);
    // A cancelled press must leave no timer behind, neither for the highlight nor for a tap.
    EXPECT_EQ(t.timers.activeCount(), 0);
}

TEST(UiPressedFeedback, SecondPressKeepsTheHighlightWithoutFlicker)
{
    FakeTime t;
    InstantPressedFeedback feedback(t.clock, t.timers);
    int changes = 0;
    QObject::connect(&feedback, &InstantPressedFeedback::pressedChanged, [&changes] { ++changes; });
    feedback.press();
    t.timers.advance(10);
    feedback.release();
    t.timers.advance(50);
    // The first press would clear at 110 ms. This one comes at 60 ms, and the check at 160 ms
    // shows that the old deadline no longer counts.
    feedback.press(); // pending clear cancelled
    t.timers.advance(100);
    EXPECT_TRUE(feedback.isPressed());
    feedback.release();
    // The release came 100 ms after the second press, so 10 ms of its own 110 ms hold remain:
    // still on after 9, off after 10.
    t.timers.advance(9);
    EXPECT_TRUE(feedback.isPressed());
    t.timers.advance(1);
    EXPECT_FALSE(feedback.isPressed());
    // One change to on and one to off: the second press finds the highlight on and signals
    // nothing.
    EXPECT_EQ(changes, 2);
}

TEST(UiPressedFeedback, TapRuns40MsLaterAndNotWhenTheElementIsGone)
{
    FakeTime t;
    auto feedback = std::make_unique<InstantPressedFeedback>(t.clock, t.timers);
    int taps = 0;
    QObject::connect(feedback.get(), &InstantPressedFeedback::tapped, [&taps] { ++taps; });
    feedback->tap();
    t.timers.advance(39);
    EXPECT_EQ(taps, 0);
    t.timers.advance(1);
    EXPECT_EQ(taps, 1);

    feedback->tap();
    t.timers.advance(20);
    // Destroying the object 20 ms into the 40 ms delay must drop the waiting tap, so the count
    // stays at 1.
    feedback.reset(); // left the screen within the delay
    t.timers.advance(100);
    EXPECT_EQ(taps, 1);
}

TEST(UiPressedFeedback, DefaultHighlightFollowsTheScheme)
{
    EXPECT_NEAR(InstantPressedFeedback::defaultHighlightColor(true).alphaF(), 0.08, 0.0001);
    EXPECT_EQ(InstantPressedFeedback::defaultHighlightColor(true).red(), 255);
    // The tolerance is wide enough for an alpha rounded to 8 bits: 18/255 is about 0.0706.
    EXPECT_NEAR(InstantPressedFeedback::defaultHighlightColor(false).alphaF(), 0.07, 0.002);
    EXPECT_EQ(InstantPressedFeedback::defaultHighlightColor(false).red(), 0);
}

TEST(UiUndoOverlay, LeavesAt5sAndReportsDismissedAfterTheExit)
{
    FakeTime t;
    UndoOverlayController controller(t.timers);
    int leaving = 0;
    int dismissed = 0;
    int undone = 0;
    QObject::connect(&controller, &UndoOverlayController::leaving, [&leaving] { ++leaving; });
    QObject::connect(&controller, &UndoOverlayController::dismissed, [&dismissed] { ++dismissed; });
    QObject::connect(&controller, &UndoOverlayController::undoRequested, [&undone] { ++undone; });
    controller.start();
    t.timers.advance(4999);
    EXPECT_EQ(leaving, 0);
    t.timers.advance(1);
    EXPECT_EQ(leaving, 1);
    // The controller counts as dismissed from the moment it starts leaving; the dismissed signal
    // follows 400 ms later, at 5400 ms.
    EXPECT_TRUE(controller.isDismissed());
    t.timers.advance(399);
    EXPECT_EQ(dismissed, 0);
    t.timers.advance(1);
    EXPECT_EQ(dismissed, 1);
    controller.undo(); // the button while leaving does nothing
    EXPECT_EQ(undone, 0);
}

TEST(UiUndoOverlay, UndoWinsOnceAndSkipsTheDismissCallback)
{
    FakeTime t;
    UndoOverlayController controller(t.timers);
    int dismissed = 0;
    int undone = 0;
    QObject::connect(&controller, &UndoOverlayController::dismissed, [&dismissed] { ++dismissed; });
    QObject::connect(&controller, &UndoOverlayController::undoRequested, [&undone] { ++undone; });
    controller.start();
    t.timers.advance(2000);
    controller.undo();
    controller.undo();
    // Runs well past the 5000 and 5400 ms marks, so a countdown left running after the undo would
    // show up as a dismissal.
    t.timers.advance(10000);
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(dismissed, 0);
}

TEST(UiUndoOverlay, CountdownNumberIsTheNearestWholeSecond)
{
    // The argument is the share of the 5 seconds still left. 0.91 gives 4.55 and rounds to 5, 0.89
    // gives 4.45 and rounds to 4; a negative share yields 0.
    EXPECT_EQ(UndoOverlayController::countdownNumber(1.0), 5);
    EXPECT_EQ(UndoOverlayController::countdownNumber(0.91), 5); // first half second
    EXPECT_EQ(UndoOverlayController::countdownNumber(0.89), 4);
    EXPECT_EQ(UndoOverlayController::countdownNumber(0.11), 1);
    EXPECT_EQ(UndoOverlayController::countdownNumber(0.09), 0); // last half second
    EXPECT_EQ(UndoOverlayController::countdownNumber(-1), 0);
}

TEST(UiSnackbars, KindsQueueAndTimes)
{
    FakeTime t;
    SnackbarQueue queue(t.timers);
    queue.show(SnackbarQueue::Error, QStringLiteral("first"));
    queue.show(SnackbarQueue::Error, QStringLiteral("second"));
    EXPECT_TRUE(queue.isVisible());
    EXPECT_EQ(queue.message(), "first");
    EXPECT_EQ(queue.iconName(), "error");
    // The message on screen is not counted as pending, only the one waiting behind it.
    EXPECT_EQ(queue.pending(), 1);
    t.timers.advance(2999);
    EXPECT_TRUE(queue.isVisible());
    t.timers.advance(1);
    EXPECT_FALSE(queue.isVisible());
    t.timers.advance(SnackbarQueue::kTransitionMs);
    EXPECT_TRUE(queue.isVisible());
    EXPECT_EQ(queue.message(), "second");
    // The second message gets its full 3000 ms from when it appears, not from when it was queued.
    t.timers.advance(3000);
    EXPECT_FALSE(queue.isVisible());
    t.timers.advance(1000);
    EXPECT_FALSE(queue.isVisible());

    queue.show(SnackbarQueue::Success, QStringLiteral("ok"));
    EXPECT_EQ(queue.iconName(), "check_circle");
    EXPECT_EQ(queue.backgroundOf(queue.kind(), AppColors::light()), AppColors::light().success());
    t.timers.advance(2000);
    EXPECT_FALSE(queue.isVisible());
    EXPECT_EQ(SnackbarQueue::durationMs(SnackbarQueue::Info), 2000);
    EXPECT_EQ(SnackbarQueue::iconFor(SnackbarQueue::Info), "info");
    EXPECT_EQ(SnackbarQueue::backgroundFor(SnackbarQueue::Info, AppColors::dark()), AppColors::dark().knowledgeAccent());
    EXPECT_EQ(SnackbarQueue::backgroundFor(SnackbarQueue::Error, AppColors::dark()), AppColors::dark().error());
}

// Messages given their own time: no icon, the warning colour or the theme's
// own (plain), each shown for exactly its time.
TEST(UiSnackbars, MessagesWithTheirOwnTime)
{
    FakeTime t;
    SnackbarQueue queue(t.timers);
    queue.showFor(SnackbarQueue::Plain, QStringLiteral("plain"), 4000);
    queue.showFor(SnackbarQueue::Warning, QStringLiteral("warn"), 2000);
    EXPECT_EQ(queue.iconName(), "");
    // An invalid colour means that the kind has no background of its own.
    EXPECT_FALSE(queue.backgroundOf(queue.kind(), AppColors::light()).isValid()) << "the view keeps the theme's";
    t.timers.advance(3999);
    EXPECT_EQ(queue.message(), "plain");
    EXPECT_TRUE(queue.isVisible());
    // Crosses the last millisecond of the plain message and the whole gap, landing just as the
    // warning appears, so its 2000 ms can be counted from here.
    t.timers.advance(1 + SnackbarQueue::kTransitionMs);
    EXPECT_EQ(queue.message(), "warn");
    EXPECT_EQ(queue.backgroundOf(queue.kind(), AppColors::dark()), AppColors::dark().warning());
    t.timers.advance(1999);
    EXPECT_TRUE(queue.isVisible());
    t.timers.advance(1);
    EXPECT_FALSE(queue.isVisible());
    t.timers.advance(SnackbarQueue::kTransitionMs);
    // Without a time argument the message stays for kDefaultMs.
    queue.showFor(SnackbarQueue::Success, QStringLiteral("default"));
    t.timers.advance(SnackbarQueue::kDefaultMs - 1);
    EXPECT_TRUE(queue.isVisible());
    t.timers.advance(1);
    EXPECT_FALSE(queue.isVisible());
}

TEST(UiSnackbars, UtilsShowThroughTheHostQueue)
{
    FakeTime t;
    OverlayHost host(t.timers);
    SnackbarUtils::showInfo(host);
    EXPECT_EQ(host.snackbars()->message(), "Синхронизация начата...");
    EXPECT_EQ(host.snackbars()->kind(), SnackbarQueue::Info);
    SnackbarUtils::showError(host, QStringLiteral("boom"));
    SnackbarUtils::showSuccess(host, QStringLiteral("done"));
    // The info message still holds the screen because no time has passed, so the other two wait.
    EXPECT_EQ(host.snackbars()->pending(), 2);
}

// The undo card's entry is closed by the card itself ("undo" or
// "dismissed"); here the test plays the card.
TEST(UiUndoSnackbar, UndoAt2sRunsOnceAndCompletesFalseAt5400Ms)
{
    FakeTime t;
    OverlayHost host(t.timers);
    int undos = 0;
    std::optional<bool> result;
    // The coroutine reaches its captures through this lambda object, so the lambda is kept in a
    // named variable that outlives the task.
    auto run = [&]() -> QCoro::Task<> {
        result = co_await SnackbarUtils::showUndoSnackbar(host, QStringLiteral("Пробежка"), [&undos] { ++undos; },
            AppColors::light().activitiesAccent(), t.timers);
    };
    auto task = run();
    // The entry is there before any time passes: the call runs up to its first wait at once.
    ASSERT_EQ(host.entries()->count(), 1);
    auto* entry = static_cast<OverlayEntry*>(host.entries()->at(0));
    EXPECT_EQ(entry->kind(), OverlayEntry::Overlay);
    t.timers.advance(2000);
    entry->close(QStringLiteral("undo"));
    // A second close must not run the undo callback again.
    entry->close(QStringLiteral("undo"));
    entry->release();
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(host.entries()->count(), 0);
    // 2000 + 3399 = 5399 ms: the callback ran at 2 s, yet the awaited result arrives only at 5400
    // ms.
    t.timers.advance(3399);
    EXPECT_FALSE(result.has_value());
    t.timers.advance(1);
    // An empty optional does not equal false, so this also proves that the task has delivered a
    // value.
    EXPECT_EQ(result, false);
}

TEST(UiUndoSnackbar, WithoutUndoCompletesTrue)
{
    FakeTime t;
    OverlayHost host(t.timers);
    int undos = 0;
    std::optional<bool> result;
    auto run = [&]() -> QCoro::Task<> {
        result = co_await SnackbarUtils::showUndoSnackbar(host, QStringLiteral("x"), [&undos] { ++undos; },
            QColor(Qt::red), t.timers);
    };
    auto task = run();
    auto* entry = static_cast<OverlayEntry*>(host.entries()->at(0));
    t.timers.advance(5400);
    // Here the full 5400 ms pass before the card closes itself, and the result is true because no
    // undo ran.
    entry->close(QStringLiteral("dismissed"));
    EXPECT_EQ(result, true);
    EXPECT_EQ(undos, 0);
}

} // namespace
} // namespace orvane
