/*
 * Drives PageStack, OverlayHost and the helpers built on them without a window, and checks how an
 * awaited push or show ends. A test passes the task to await, which hands back a holder whose
 * value stays empty until the task is done. The test then closes the page or overlay, or destroys
 * its owner, and calls settle before it reads the holder, because the result arrives through the
 * event loop. An invalid QVariant in a finished holder means the wait ended without a result,
 * which differs from a wait still running.
 */
#include "core/widgets/icon_menu_sheet.h"
#include "core/widgets/navigator_transitions.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"
#include "support/fake_timers.h"
#include "support/await_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

using test::await;

// Awaiting a signal resumes from the event loop.
void settle()
{
    // Several passes let a resumption that itself posts an event finish as well. Reading a holder
    // without this step would find it empty even after the close.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// No view is created here, so the URL is only a value to push and one constant does for pages and
// overlays alike.
const QUrl kPage(QStringLiteral("qrc:/none.qml"));

TEST(UiPageStack, PushIsAwaitedUntilThePageIsPopped)
{
    PageStack stack;
    // The first page becomes the root, which pop refuses to take, so the awaited page has to be
    // the second.
    stack.push(kPage);
    auto pushed = await(stack.pushAndWait(kPage));
    EXPECT_EQ(stack.depth(), 2);
    settle();
    EXPECT_FALSE(pushed->value);
    EXPECT_TRUE(stack.pop(42));
    settle();
    ASSERT_TRUE(pushed->value);
    EXPECT_EQ(pushed->value->toInt(), 42);
    EXPECT_EQ(stack.depth(), 1);
    // The popped page stays in the model until its exit animation is done.
    EXPECT_EQ(stack.entries()->count(), 2);
    // Stands in for the end of the exit animation. The depth fell to 1 at the pop itself, while
    // the model goes from 2 entries to 1 only here.
    static_cast<PageEntry*>(stack.entries()->at(1))->release();
    EXPECT_EQ(stack.entries()->count(), 1);
    EXPECT_FALSE(stack.pop()); // the root stays
}

TEST(UiPageStack, EveryWayOfLeavingEndsTheWait)
{
    auto stack = std::make_unique<PageStack>();
    stack->push(kPage);
    auto replaced = await(stack->pushAndWait(kPage));
    // The page swapped out ends its wait with no result, and the new one takes its place, so the
    // depth stays 2.
    stack->replaceTop(QVariant(kPage));
    settle();
    ASSERT_TRUE(replaced->value);
    EXPECT_FALSE(replaced->value->isValid());
    EXPECT_EQ(stack->depth(), 2);

    auto removed = await(stack->pushAndWait(kPage));
    stack->remove(stack->top());
    settle();
    EXPECT_TRUE(removed->value);

    auto a = await(stack->pushAndWait(kPage));
    auto b = await(stack->pushAndWait(kPage));
    // The root, the replacement, a and b are now four pages: b has none above it and the root has
    // 3. Popping to depth 2 therefore ends both a and b.
    EXPECT_EQ(stack->top()->pagesAbove(), 0);
    EXPECT_EQ(static_cast<PageEntry*>(stack->entries()->at(0))->pagesAbove(), 3);
    stack->popTo(2);
    settle();
    EXPECT_TRUE(a->value);
    settle();
    EXPECT_TRUE(b->value);
    EXPECT_EQ(stack->depth(), 2);

    auto cleared = await(stack->pushAndWait(kPage));
    stack->clear();
    settle();
    EXPECT_TRUE(cleared->value);
    // Unlike after a pop, no release is needed here for the entries to leave the model.
    EXPECT_EQ(stack->entries()->count(), 0);

    auto destroyed = await(stack->pushAndWait(kPage));
    stack.reset();
    settle();
    EXPECT_TRUE(destroyed->value);
}

TEST(UiOverlayHost, DialogsAndSheetsGiveTheirResult)
{
    test::FakeClock clock;
    test::FakeTimerFactory timers(clock);
    OverlayHost host(timers);
    OverlayEntry::Options options;
    options.kind = OverlayEntry::Sheet;
    auto sheet = await(host.show(options, kPage));
    auto* entry = static_cast<OverlayEntry*>(host.entries()->at(0));
    // The first close decides the result; the second, with another value, changes nothing.
    entry->close(QStringLiteral("star"));
    entry->close(QStringLiteral("other"));
    settle();
    ASSERT_TRUE(sheet->value);
    EXPECT_EQ(sheet->value->toString(), "star");

    // A dismissible barrier closes with none; the premium dialog's does not.
    auto plain = await(host.show(OverlayEntry::Options {}, kPage));
    // Closed entries stay in the model until released, so the sheet still holds index 0, this
    // dialog is at 1 and the premium one at 2.
    static_cast<OverlayEntry*>(host.entries()->at(1))->barrierTapped();
    settle();
    ASSERT_TRUE(plain->value);
    EXPECT_FALSE(plain->value->isValid());

    auto premium = await(host.showPremiumDialog(kPage));
    auto* dialog = static_cast<OverlayEntry*>(host.entries()->at(2));
    EXPECT_EQ(dialog->kind(), OverlayEntry::PremiumDialog);
    // The tolerance admits an alpha rounded to a 255th: 138/255 is about 0.541.
    EXPECT_NEAR(dialog->barrierColor().alphaF(), 0.54, 0.005);
    dialog->barrierTapped();
    EXPECT_FALSE(host.dismissTop());
    settle();
    EXPECT_FALSE(premium->value);
    dialog->close(true);
    settle();
    EXPECT_TRUE(premium->value->toBool());
}

TEST(UiOverlayHost, BackClosesTheTopClosableEntry)
{
    OverlayHost host;
    host.openOverlay(QVariant(kPage)); // free overlays are not closed by back
    OverlayEntry* sheet = host.openSheet(QVariant(kPage));
    EXPECT_NEAR(sheet->maxHeightFraction(), 9.0 / 16.0, 1e-9);
    EXPECT_EQ(sheet->topRadius(), 20);
    EXPECT_TRUE(host.dismissTop());
    EXPECT_TRUE(sheet->isClosing());
    // The sheet is already closing and the free overlay does not count, so a second back finds
    // nothing to close.
    EXPECT_FALSE(host.dismissTop());
}

TEST(UiOverlayHost, MenuNeedsAnAreaAndIsAnchoredInsideIt)
{
    OverlayHost host;
    // Without a size there is no area to place a menu in: the wait ends at once with no result and
    // no entry is made.
    auto none = await(host.showAnchoredMenu({ 10, 10 }, { MenuEntry { 1, QStringLiteral("a"), {}, true } }));
    settle();
    ASSERT_TRUE(none->value);
    EXPECT_FALSE(none->value->isValid());
    EXPECT_EQ(host.entries()->count(), 0);

    host.setSize({ 800, 600 });
    auto chosen = await(host.showAnchoredMenu({ 797, 2 },
        { MenuEntry { 1, QStringLiteral("Низкий"), {}, true }, MenuEntry { 2, QStringLiteral("Высокий"), {}, true } }));
    auto* menu = static_cast<OverlayEntry*>(host.entries()->at(0));
    // The anchor is kept 8 px inside the area: x 797 becomes 800 - 8 = 792, and y 2 becomes 8.
    EXPECT_EQ(menu->anchor(), QPointF(792, 8));
    menu->layoutMenu(150, 112, 800, 600);
    // The width of 150 is raised to 220 and the right edge sits on the anchor, so the left edge is
    // 792 - 220 = 572. The height of 112 fits and is kept.
    EXPECT_EQ(menu->menuRect(), QRectF(572, 8, 220, 112));
    ASSERT_EQ(menu->menuEntries().size(), 2);
    EXPECT_EQ(menu->menuEntries()[1].toMap().value("text").toString(), "Высокий");
    menu->close(menu->menuEntries()[1].toMap().value("value"));
    settle();
    EXPECT_EQ(chosen->value->toInt(), 2);
}

TEST(UiOverlayHost, DestroyedHostEndsEveryWait)
{
    auto host = std::make_unique<OverlayHost>();
    auto waiting = await(host->show(OverlayEntry::Options {}, kPage));
    host.reset();
    settle();
    ASSERT_TRUE(waiting->value);
    EXPECT_FALSE(waiting->value->isValid());
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

TEST(UiIconChooser, DialogFrom600PxElseSheetAndTheTappedIconComesBack)
{
    OverlayHost host;
    host.setSize({ 600, 800 });
    auto desktop = await(showIconMenuSheet(host, AppIcons::iconFromName(QStringLiteral("work"))));
    auto* dialog = static_cast<OverlayEntry*>(host.entries()->at(0));
    EXPECT_EQ(dialog->kind(), OverlayEntry::Dialog);
    EXPECT_NEAR(dialog->barrierColor().alphaF(), 0.45, 0.005);
    EXPECT_TRUE(dialog->barrierDismissible());
    dialog->close(QStringLiteral("favorite"));
    settle();
    ASSERT_TRUE(desktop->value);
    EXPECT_EQ(AppIcons::iconToName(*desktop->value), "favorite");

    // One pixel below the limit gives the sheet, so 600 itself still counts as wide.
    host.setSize({ 599, 800 });
    auto narrow = await(showIconMenuSheet(host, std::nullopt));
    auto* sheet = static_cast<OverlayEntry*>(host.entries()->at(1));
    EXPECT_EQ(sheet->kind(), OverlayEntry::Sheet);
    EXPECT_EQ(sheet->topRadius(), 20);
    sheet->barrierTapped();
    settle();
    ASSERT_TRUE(narrow->value);
    // Two layers of optional: the outer one says that the task finished, the inner one that no
    // icon was picked.
    EXPECT_FALSE(narrow->value->has_value());
}

TEST(UiNavigatorTransitions, PushFadeScaleAndPremiumDialogComplete)
{
    PageStack stack;
    stack.push(kPage);
    auto page = await(NavigatorTransitions::pushFadeScale(stack, kPage));
    EXPECT_EQ(stack.top()->transition(), PageEntry::FadeScale);
    stack.pop(QStringLiteral("saved"));
    settle();
    ASSERT_TRUE(page->value);
    EXPECT_EQ(page->value->toString(), "saved");

    OverlayHost host;
    auto dialog = await(NavigatorTransitions::showPremiumDialog(host, kPage));
    EXPECT_FALSE(static_cast<OverlayEntry*>(host.entries()->at(0))->barrierDismissible());
    host.entries()->at(0)->close();
    settle();
    EXPECT_TRUE(dialog->value);
}

} // namespace
} // namespace orvane
