/*
 * Checks the functions that turn a moment, a width or a point into an opacity, scale, offset or
 * rectangle, without showing any widget. The curves come first, since the premium dialog's numbers
 * further down reuse the ease-in-out value at 0.5. Page and overlay transitions take progress from
 * 0 to 1, whereas list items take elapsed milliseconds and an index. The last tests cover how a
 * menu is kept inside its overlay and how a card picks its fill and border.
 */
#include "core/animations/curves.h"
#include "core/animations/page_transitions.h"
#include "core/utils/responsive_utils.h"
#include "core/widgets/anchored_menu.h"
#include "core/widgets/overlay_entry.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/premium_card_style.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(UiResponsive, DesktopFrom600)
{
    EXPECT_TRUE(ResponsiveUtils::isDesktop(600));
    // The limit is inclusive at 600, and a fractional width just below it is not rounded up.
    EXPECT_FALSE(ResponsiveUtils::isDesktop(599.9));
    EXPECT_TRUE(ResponsiveUtils::isDesktop(1920));
}

TEST(UiCurves, NamedCurvesKeepTheirShape)
{
    for (const CubicCurve* c : { &Curves::easeIn, &Curves::easeOut, &Curves::easeInOutCubic, &Curves::easeOutCubic,
             &Curves::easeOutBack, &Curves::decelerate }) {
        // Both ends are compared exactly, so an animation starts and lands on its precise values
        // whatever the curve does in between.
        EXPECT_EQ(c->transform(0), 0);
        EXPECT_EQ(c->transform(1), 1);
    }
    // The toolkit's ease-in-out cubic is not quite symmetric.
    EXPECT_NEAR(Curves::easeInOutCubic.transform(0.5), 0.516875, 1e-6);
    // At half time ease-out is ahead of a straight line and ease-in, below, is behind it.
    EXPECT_GT(Curves::easeOut.transform(0.5), 0.5);
    EXPECT_LT(Curves::easeIn.transform(0.5), 0.5);
    // Ease-out-back overshoots before settling.
    double peak = 0;
    // Samples the curve in steps of 0.01. The peak can pass 1 only if the result is not clamped to
    // the range 0 to 1.
    for (int i = 0; i <= 100; ++i) {
        peak = std::max(peak, Curves::easeOutBack.transform(i / 100.0));
    }
    EXPECT_GT(peak, 1.0);
}

TEST(UiPageTransitions, FadeScaleIsOpaqueAfter114MsWhileStillGrowing)
{
    // 114 of 380 ms is a progress of 0.3, so the fade fills the first 30 % and the growth from
    // 0.88 carries on alone.
    const double t114 = 114.0 / PageTransitions::kFadeScaleEnterMs;
    EXPECT_EQ(PageTransitions::fadeScaleOpacity(0), 0);
    EXPECT_LT(PageTransitions::fadeScaleOpacity(100.0 / 380), 1);
    EXPECT_DOUBLE_EQ(PageTransitions::fadeScaleOpacity(t114), 1);
    EXPECT_DOUBLE_EQ(PageTransitions::fadeScaleOpacity(0.8), 1);
    EXPECT_DOUBLE_EQ(PageTransitions::fadeScaleScale(0), 0.88);
    EXPECT_LT(PageTransitions::fadeScaleScale(t114), 1.0);
    EXPECT_GT(PageTransitions::fadeScaleScale(t114), PageTransitions::fadeScaleScale(0.1));
    EXPECT_DOUBLE_EQ(PageTransitions::fadeScaleScale(1), 1.0);
    EXPECT_EQ(PageTransitions::kFadeScaleExitMs, 280);
}

TEST(UiPageTransitions, EachPageTransitionItsDurationsAndLook)
{
    using T = PageTransitions;
    EXPECT_EQ(T::pageEnterMs(PageEntry::FadeScale), 380);
    EXPECT_EQ(T::pageExitMs(PageEntry::FadeScale), 280);
    EXPECT_EQ(T::pageEnterMs(PageEntry::Fade), 250);
    EXPECT_EQ(T::pageExitMs(PageEntry::Fade), 250);
    EXPECT_EQ(T::pageEnterMs(PageEntry::Instant), 0);
    for (double t : {0.0, 0.25, 0.5, 1.0}) {
        EXPECT_DOUBLE_EQ(T::pageOpacity(PageEntry::Fade, t), t) << "a plain fade";
        EXPECT_DOUBLE_EQ(T::pageScale(PageEntry::Fade, t), 1.0);
        EXPECT_DOUBLE_EQ(T::pageOpacity(PageEntry::FadeScale, t), T::fadeScaleOpacity(t));
        EXPECT_DOUBLE_EQ(T::pageScale(PageEntry::FadeScale, t), T::fadeScaleScale(t));
        // An instant page has an enter time of 0, so it must be opaque even at progress 0.
        EXPECT_DOUBLE_EQ(T::pageOpacity(PageEntry::Instant, t), 1.0);
    }
}

TEST(UiPageTransitions, PremiumDialogAndOverlayKinds)
{
    EXPECT_DOUBLE_EQ(PageTransitions::premiumScale(0), 0.7);
    // The scale covers the 0.3 between 0.7 and 1 along the ease-in-out cubic: 0.7 + 0.3 * 0.516875
    // is about 0.855.
    EXPECT_NEAR(PageTransitions::premiumScale(0.5), 0.7 + 0.3 * 0.516875, 1e-6);
    EXPECT_NEAR(PageTransitions::premiumOpacity(0.5), 0.516875, 1e-6);
    EXPECT_EQ(PageTransitions::overlayEnterMs(OverlayEntry::PremiumDialog), 250);
    EXPECT_EQ(PageTransitions::overlayEnterMs(OverlayEntry::Overlay), 0);
    EXPECT_EQ(PageTransitions::overlayExitMs(OverlayEntry::Sheet), 200);
    // The sheet's offset runs down from 1 at the start to 0 when it is in place.
    EXPECT_DOUBLE_EQ(PageTransitions::overlayOffset(OverlayEntry::Sheet, 0), 1);
    EXPECT_DOUBLE_EQ(PageTransitions::overlayOffset(OverlayEntry::Sheet, 1), 0);
    // Unlike the premium dialog, which starts at 0.7, a plain dialog begins at full size.
    EXPECT_DOUBLE_EQ(PageTransitions::overlayScale(OverlayEntry::Dialog, 0), 1);
    EXPECT_NEAR(PageTransitions::undoCardOffset(0), 1, 1e-9);
}

TEST(UiPageTransitions, FifthListItemAppearsAfter120MsAndIsOpaqueAt540)
{
    // Index 4 is the fifth item. It is still invisible at 120 ms, turns opaque 420 ms later, and
    // keeps sliding after that until its offset reaches 0 at 720 ms.
    EXPECT_EQ(PageTransitions::listItemOpacity(120, 4), 0);
    EXPECT_GT(PageTransitions::listItemOpacity(130, 4), 0);
    EXPECT_LT(PageTransitions::listItemOpacity(539, 4), 1);
    EXPECT_DOUBLE_EQ(PageTransitions::listItemOpacity(540, 4), 1);
    EXPECT_DOUBLE_EQ(PageTransitions::listItemOffset(120, 4), 0.3);
    EXPECT_GT(PageTransitions::listItemOffset(540, 4), 0);
    EXPECT_DOUBLE_EQ(PageTransitions::listItemOffset(720, 4), 0);
}

TEST(UiAnchoredMenu, AnchorIsClampedEightPixelsInside)
{
    const QSizeF overlay(1000, 700);
    // The right limit is 1000 - 8 = 992, so 997 is pulled in while the height of 300 stays.
    EXPECT_EQ(AnchoredMenu::clampAnchor({ 997, 300 }, overlay), QPointF(992, 300));
    EXPECT_EQ(AnchoredMenu::clampAnchor({ 0, 0 }, overlay), QPointF(8, 8));
    EXPECT_EQ(AnchoredMenu::clampAnchor({ -50, 900 }, overlay), QPointF(8, 692));
    EXPECT_EQ(AnchoredMenu::clampAnchor({ 500, 350 }, overlay), QPointF(500, 350));
    // In an overlay 10 wide the far limit, 10 - 8 = 2, lies below the near limit of 8. The near
    // one wins.
    EXPECT_EQ(AnchoredMenu::clampAnchor({ 5, 5 }, QSizeF(10, 10)), QPointF(8, 8));
}

TEST(UiAnchoredMenu, WidthHeldAndMenuKeptOnScreen)
{
    // Widths are held between 220 and 320, and a value inside that range passes unchanged.
    EXPECT_EQ(AnchoredMenu::menuWidth(100), 220);
    EXPECT_EQ(AnchoredMenu::menuWidth(250), 250);
    EXPECT_EQ(AnchoredMenu::menuWidth(500), 320);
    const QSizeF overlay(1000, 700);
    // Placing applies the width limits too: the requested 200 becomes 220.
    EXPECT_EQ(AnchoredMenu::place({ 100, 100 }, { 200, 160 }, overlay), QRectF(100, 100, 220, 160));
    // The menu would run off the right and bottom, so it is moved back: 1000 - 8 - 260 = 732 and
    // 700 - 8 - 160 = 532.
    EXPECT_EQ(AnchoredMenu::place({ 992, 650 }, { 260, 160 }, overlay), QRectF(732, 532, 260, 160));
    // A menu taller than the overlay is shortened to 700 - 2 * 8 = 684.
    EXPECT_EQ(AnchoredMenu::place({ 8, 8 }, { 300, 2000 }, overlay), QRectF(8, 8, 300, 684));
}

TEST(UiPremiumCard, DefaultFillShowsTheBorderOtherFillsDoNot)
{
    const AppColors& c = AppColors::dark();
    // An invalid colour stands for no fill given and selects the elevated surface.
    EXPECT_EQ(PremiumCardStyle::fill(QColor(), c), c.surfaceElevated());
    EXPECT_EQ(PremiumCardStyle::borderWidth(QColor(), c), 0.8);
    // Passing the default colour explicitly also keeps the border, so the choice depends on the
    // colour and not on whether one was given.
    EXPECT_EQ(PremiumCardStyle::borderWidth(c.surfaceElevated(), c), 0.8);
    EXPECT_EQ(PremiumCardStyle::borderWidth(QColor(Qt::red), c), 0);
    EXPECT_EQ(PremiumCardStyle::fillFor(QVariant(), c), c.surfaceElevated());
    EXPECT_EQ(PremiumCardStyle::fillFor(QVariant::fromValue(QColor(Qt::red)), c), QColor(Qt::red));
    EXPECT_EQ(PremiumCardStyle::radius(true), 16);
    EXPECT_EQ(PremiumCardStyle::radius(false), 22);
    // The tolerance leaves room for alpha stored in 8 bits: 0.06 becomes 15 of 255, about 0.0588.
    EXPECT_NEAR(PremiumCardStyle::highlight(true, false).alphaF(), 0.06, 0.002);
    EXPECT_NEAR(PremiumCardStyle::highlight(false, true).alphaF(), 0.08, 0.002);
    EXPECT_EQ(PremiumCardStyle::highlight(false, true).red(), 255);
}

} // namespace
} // namespace orvane
