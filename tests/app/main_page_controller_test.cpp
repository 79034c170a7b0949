/*
 * Drives the main page controller without any view: tests feed it a window size, settings and
 * pointer events, then read back the layout, insets, navigation visibility and the signals it
 * emits. Window width and placement choose the layout, the UI scale sets the box that is laid out,
 * and style and pinning decide how the desktop navigation hides and moves the content. Some
 * effects are deferred, so a test has to call nextFrame before it can see them. Most tests start
 * from Shell, which brings the controller to a loaded state first; those about loading build a
 * bare controller.
 */
#include "app/shell/main_page_controller.h"
#include "features/activities/domain/entities/activity.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "features/settings/domain/entities/settings.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Layout = MainPageController::Layout;
using navigation::DesktopLeftNavStyle;

// Lets the "after this frame" work of the controller run.
void nextFrame()
{
    // Runs what is already queued on this thread's event loop and returns without waiting for
    // later events, so a check placed before this call sees the state ahead of the deferred work.
    QCoreApplication::processEvents();
}

// A controller in an 800 high window with its settings loaded. The constructor drains the event
// loop at the end, so work deferred during setup cannot show up later as an effect of the step
// under test.
struct Shell {
    explicit Shell(double width, const QString& placement = QStringLiteral("bottom"),
                   const QString& style = QStringLiteral("fullHeightCompact"), bool pinned = false)
    {
        c.setWindowSize(width, 800);
        c.setDesktopNavPlacement(placement);
        c.setDesktopLeftNavStyle(style);
        c.setDesktopNavPinned(pinned);
        // Until this call the layout is loading, whatever width and placement were set above.
        c.setSettingsLoaded(true);
        nextFrame();
    }
    MainPageController c;
};

TEST(AppShellLayoutTest, LayoutFollowsWidthAndPlacement)
{
    struct Case {
        double width;
        QString placement;
        Layout expected;
    };
    // The limit of 600 is inclusive and compared without rounding: 599.9 is still narrow. Width is
    // decided before placement, so 320 with "left" is narrow, and a placement text that is not
    // exactly "left" falls back to the bottom.
    const Case cases[] = {
        {600, "bottom", Layout::desktopBottom},
        {599, "bottom", Layout::narrow},
        {599.9, "left", Layout::narrow},
        {600, "left", Layout::desktopLeft},
        {1400, "Left", Layout::desktopBottom}, // only the exact text names the left side
        {1400, "", Layout::desktopBottom},
        {1400, "DesktopNavPlacement.left", Layout::desktopBottom},
        {320, "left", Layout::narrow},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.width);
        SCOPED_TRACE(tc.placement.toStdString());
        Shell shell(tc.width, tc.placement);
        EXPECT_EQ(shell.c.layout(), tc.expected);
        // Being a desktop depends on the width alone, so both placements answer alike.
        EXPECT_EQ(shell.c.isDesktop(), tc.width >= 600);
    }
}

TEST(AppShellLayoutTest, LoadingUntilSettingsArrive)
{
    // Shell would already have marked the settings as loaded, so this test starts from a bare
    // controller.
    MainPageController c;
    c.setWindowSize(1000, 800);
    EXPECT_EQ(c.layout(), Layout::loading);
    c.setSettingsLoaded(true);
    EXPECT_EQ(c.layout(), Layout::desktopBottom);
    c.setSettingsLoaded(false); // an error state of the settings holder
    EXPECT_EQ(c.layout(), Layout::loading);
}

TEST(AppShellLayoutTest, SettingsRecordDrivesTheLayoutInOneChange)
{
    MainPageController c;
    c.setWindowSize(1000, 800);
    // Attached after the window size is set, so the count covers the settings record alone.
    QSignalSpy changed(&c, &MainPageController::layoutChanged);
    Settings settings;
    settings.uiScale = 1.25;
    settings.desktopNavPlacement = "left";
    settings.desktopLeftNavStyle = "fullHeightWide";
    settings.desktopNavPinned = true;
    settings.desktopBottomNavFullWidth = true; // not read
    // No setSettingsLoaded call is needed: applying a record also ends the loading state.
    // Placement, style, scale and pinning all change here, yet listeners must get one signal and
    // not one for each field.
    c.applySettings(settings);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(c.layout(), Layout::desktopLeft);
    EXPECT_EQ(c.leftNavStyle(), DesktopLeftNavStyle::fullHeightWide);
    // The box is the window divided by the scale: 1000 / 1.25 = 800 and 800 / 1.25 = 640. The
    // offset of 175 is in the coordinates of that box and is not divided.
    EXPECT_DOUBLE_EQ(c.layoutWidth(), 800);
    EXPECT_DOUBLE_EQ(c.layoutHeight(), 640);
    EXPECT_DOUBLE_EQ(c.contentLeftOffset(), 175);
    c.applySettings(settings);
    EXPECT_EQ(changed.count(), 1) << "an equal record changes nothing";
}

TEST(AppShellLayoutTest, OnlyTheLoadedSettingsStateShowsTheShell)
{
    MainPageController c;
    c.setWindowSize(1000, 800);
    Settings settings;
    settings.desktopNavPlacement = "left";
    settings.desktopNavPinned = true;
    c.showSettingsState(SettingsLoaded{settings});
    EXPECT_EQ(c.layout(), Layout::desktopLeft);
    // Leaves the first section, so that the last check can tell a kept page from one reset to 0.
    c.navigateTo(2);

    const SettingsState notLoaded[] = {SettingsInitial{}, SettingsLoading{}, SettingsError{"boom"}};
    for (const SettingsState& state : notLoaded) {
        // The index names the alternative that the state holds, which tells the three rounds apart
        // in a failure message.
        SCOPED_TRACE(state.index());
        c.showSettingsState(state);
        EXPECT_EQ(c.layout(), Layout::loading);
        c.showSettingsState(SettingsLoaded{settings});
        EXPECT_EQ(c.layout(), Layout::desktopLeft) << "the record is applied again";
    }
    EXPECT_EQ(c.currentIndex(), 2) << "a settings change never resets the page";
}

TEST(AppShellLayoutTest, WidthTestUsesTheRealWindowWidthNotTheScaledBox)
{
    // 640 / 1.2 is about 533, below the limit of 600, so a test made on the scaled box would
    // wrongly give the narrow layout.
    Shell shell(640);
    shell.c.setUiScale(1.2); // the box is 533 wide, the window still 640
    EXPECT_EQ(shell.c.layout(), Layout::desktopBottom);
    QSignalSpy dialog(&shell.c, &MainPageController::settingsDialogRequested);
    QSignalSpy page(&shell.c, &MainPageController::settingsPageRequested);
    // Settings open as a dialog on a desktop layout and as a page of their own on a narrow one.
    // The same width rule decides both this and the layout.
    shell.c.openSettings();
    EXPECT_EQ(dialog.count(), 1);
    EXPECT_EQ(page.count(), 0);

    shell.c.setWindowWidth(599);
    shell.c.openSettings();
    EXPECT_EQ(page.count(), 1);
}

TEST(AppShellScaleTest, ScaleBox)
{
    struct Case {
        double uiScale;
        double expectedScale;
        double width;
        double height;
    };
    // A finite scale above zero divides the window: 1000 / 0.8 = 1250 and 800 / 0.8 = 1000. Zero,
    // negative, NaN and infinite values count as 1.0, since dividing by them would give a box that
    // cannot be laid out.
    const Case cases[] = {
        {1.0, 1.0, 1000, 800},
        {1.25, 1.25, 800, 640},
        {0.8, 0.8, 1250, 1000},
        {0.0, 1.0, 1000, 800},      // cannot scale: drawn unscaled
        {-1.0, 1.0, 1000, 800},
        {std::numeric_limits<double>::quiet_NaN(), 1.0, 1000, 800},
        {std::numeric_limits<double>::infinity(), 1.0, 1000, 800},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.uiScale);
        Shell shell(1000);
        shell.c.setUiScale(tc.uiScale);
        EXPECT_DOUBLE_EQ(shell.c.scale(), tc.expectedScale);
        EXPECT_EQ(shell.c.isScaled(), tc.expectedScale != 1.0);
        EXPECT_DOUBLE_EQ(shell.c.layoutWidth(), tc.width);
        EXPECT_DOUBLE_EQ(shell.c.layoutHeight(), tc.height);
    }
}

TEST(AppShellNarrowTest, BottomBarInsetsAndRowFit)
{
    Shell shell(400);
    EXPECT_DOUBLE_EQ(shell.c.narrowBarSideInset(), 20);
    EXPECT_DOUBLE_EQ(shell.c.narrowBarBottomInset(), 20);
    shell.c.setBottomSafeInset(34);
    // The safe inset is not simply added to the usual 20, which would give 54.
    EXPECT_DOUBLE_EQ(shell.c.narrowBarBottomInset(), 38);

    struct Case {
        double windowWidth;
        double uiScale;
        bool fitted;
        double rowScale;
    };
    // Available width is the scaled box less the side inset of 20 on both sides. At 362 that
    // leaves 322, so the row is fitted and scaled by 322 / 331; at 363 it leaves 323 and the row
    // keeps its size. With a scale of 1.25 a window of 450 gives 450 / 1.25 - 40 = 320. A window
    // of 40 leaves nothing, and the scale is 0 rather than negative.
    const Case cases[] = {
        {363, 1.0, false, 1.0},        // 323 available: laid out with the flexible space
        {362, 1.0, true, 322.0 / 331.0}, // 322 available: scaled down as one row
        {200, 1.0, true, 160.0 / 331.0},
        {40, 1.0, true, 0.0},
        {450, 1.25, true, 320.0 / 331.0}, // the scaled box is 360 wide
        {560, 0.7, false, 1.0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.windowWidth);
        // One controller serves every case, so width and scale are both set each time and nothing
        // carries over from the case before.
        shell.c.setWindowWidth(tc.windowWidth);
        shell.c.setUiScale(tc.uiScale);
        EXPECT_EQ(shell.c.narrowRowFitted(), tc.fitted);
        EXPECT_NEAR(shell.c.narrowRowScale(), tc.rowScale, 1e-9);
    }
}

TEST(AppShellInsetsTest, PageInsetAndContentOffset)
{
    struct Case {
        const char* style;
        bool pinned;
        double pageInset;
        double contentOffset;
        double hiddenNavOffset;
    };
    // The two insets exclude each other. The floating style insets the page by 50 whether pinned
    // or not and does not move the content; the full height styles move the content by 74 or 175,
    // and only when pinned. An unknown style behaves as fullHeightCompact.
    const Case cases[] = {
        {"floatingCompact", false, 50, 0, -74},
        {"floatingCompact", true, 50, 0, -74},
        {"fullHeightCompact", false, 0, 0, -74},
        {"fullHeightCompact", true, 0, 74, -74},
        {"fullHeightWide", false, 0, 0, -175},
        {"fullHeightWide", true, 0, 175, -175},
        {"unknownStyle", true, 0, 74, -74},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.style);
        Shell shell(1200, "left", tc.style, tc.pinned);
        EXPECT_DOUBLE_EQ(shell.c.pageLeftInset(), tc.pageInset);
        EXPECT_DOUBLE_EQ(shell.c.contentLeftOffset(), tc.contentOffset);
        // The navigation is visible from the start, so it sits at 0 even when it is not pinned.
        EXPECT_DOUBLE_EQ(shell.c.leftNavOffset(), 0);
        EXPECT_DOUBLE_EQ(shell.c.desktopTopInset(), 28);

        // The same settings on the bottom placement or a narrow window
        // inset nothing.
        shell.c.setDesktopNavPlacement("bottom");
        EXPECT_DOUBLE_EQ(shell.c.pageLeftInset(), 0);
        EXPECT_DOUBLE_EQ(shell.c.contentLeftOffset(), 0);
        // Put back to the left before the window shrinks, so the zeros below come from the narrow
        // width and not from the bottom placement.
        shell.c.setDesktopNavPlacement("left");
        shell.c.setWindowWidth(500);
        EXPECT_DOUBLE_EQ(shell.c.pageLeftInset(), 0);
        EXPECT_DOUBLE_EQ(shell.c.contentLeftOffset(), 0);
    }
}

TEST(AppShellRevealTest, UnpinnedBottomBarShowsOnStripAndHidesOnLeave)
{
    Shell shell(1000, "bottom");
    ASSERT_TRUE(shell.c.hasBottomHoverStrip());
    // Shown at first, and leaving it before the strip was ever entered
    // does not hide it.
    EXPECT_TRUE(shell.c.bottomNavVisible());
    shell.c.bottomNavExited();
    EXPECT_TRUE(shell.c.bottomNavVisible());
    EXPECT_DOUBLE_EQ(shell.c.bottomNavOffset(), 0);

    // Entering the strip sets the hovered flag even though the bar is already visible. That flag
    // is what lets the next exit hide the bar.
    shell.c.bottomHoverStripEntered();
    EXPECT_TRUE(shell.c.bottomNavVisible());
    EXPECT_TRUE(shell.c.bottomNavHovered());
    shell.c.bottomNavExited();
    EXPECT_FALSE(shell.c.bottomNavVisible());
    EXPECT_FALSE(shell.c.bottomNavHovered());
    EXPECT_DOUBLE_EQ(shell.c.bottomNavOffset(), -140);

    // hidden -> strip entered (shown, hovered) -> left (hidden, not hovered)
    shell.c.bottomHoverStripEntered();
    EXPECT_TRUE(shell.c.bottomNavVisible());
    EXPECT_DOUBLE_EQ(shell.c.bottomNavOffset(), 0);
    shell.c.bottomNavExited();
    EXPECT_FALSE(shell.c.bottomNavVisible());
}

TEST(AppShellRevealTest, PinnedBarIgnoresPointerAndIsRevealedAfterTheFrame)
{
    Shell shell(1000, "bottom");
    shell.c.bottomHoverStripEntered();
    shell.c.bottomNavExited();
    // The bar has to be hidden before it is pinned, or the reveal checked below would prove
    // nothing.
    ASSERT_FALSE(shell.c.bottomNavVisible());

    // Pinning takes effect in two steps: the hover strip goes at once, while the bar becomes
    // visible on the next pass of the event loop.
    shell.c.setDesktopNavPinned(true);
    EXPECT_FALSE(shell.c.hasBottomHoverStrip());
    EXPECT_FALSE(shell.c.bottomNavVisible()) << "revealed only after the frame";
    nextFrame();
    EXPECT_TRUE(shell.c.bottomNavVisible());

    shell.c.bottomHoverStripEntered();
    shell.c.bottomNavExited();
    EXPECT_TRUE(shell.c.bottomNavVisible()) << "pinned: leaving changes nothing";

    shell.c.setDesktopNavPinned(false);
    nextFrame();
    EXPECT_TRUE(shell.c.bottomNavVisible()) << "unpinning leaves it shown";
}

TEST(AppShellRevealTest, LeftNavigationByStyle)
{
    {
        SCOPED_TRACE("full height: strip reveals, leaving hides");
        Shell shell(1000, "left", "fullHeightWide");
        ASSERT_TRUE(shell.c.hasLeftHoverStrip());
        shell.c.leftHoverStripEntered();
        EXPECT_TRUE(shell.c.leftNavHovered());
        shell.c.leftNavExited();
        EXPECT_FALSE(shell.c.leftNavVisible());
        EXPECT_FALSE(shell.c.leftNavHovered());
        EXPECT_DOUBLE_EQ(shell.c.leftNavOffset(), -175);
        shell.c.leftHoverStripEntered();
        EXPECT_TRUE(shell.c.leftNavVisible());
        EXPECT_DOUBLE_EQ(shell.c.leftNavOffset(), 0);
    }
    {
        SCOPED_TRACE("floating compact: no strip, leaving clears nothing");
        // The floating style has no strip and cannot hide itself, so the hidden state is made
        // under a full height style and carried over by switching.
        Shell shell(1000, "left", "fullHeightCompact");
        shell.c.leftHoverStripEntered();
        shell.c.leftNavExited();
        ASSERT_FALSE(shell.c.leftNavVisible());
        shell.c.setDesktopLeftNavStyle("floatingCompact");
        EXPECT_FALSE(shell.c.hasLeftHoverStrip());
        EXPECT_DOUBLE_EQ(shell.c.pageLeftInset(), 0) << "no inset while the pill column is hidden";
        shell.c.leftHoverStripEntered();
        EXPECT_FALSE(shell.c.leftNavVisible());
        // Back to a full height style to set the visible and hovered flags. After the switch to
        // floating, the exit must leave both alone.
        shell.c.setDesktopLeftNavStyle("fullHeightCompact");
        shell.c.leftHoverStripEntered();
        shell.c.setDesktopLeftNavStyle("floatingCompact");
        shell.c.leftNavExited();
        EXPECT_TRUE(shell.c.leftNavVisible());
        EXPECT_TRUE(shell.c.leftNavHovered()) << "the flags stay as they were left";
        EXPECT_DOUBLE_EQ(shell.c.pageLeftInset(), 50);
    }
    {
        SCOPED_TRACE("pinned while hidden: shown after the frame, content moves over");
        Shell shell(1000, "left", "fullHeightCompact");
        shell.c.leftHoverStripEntered();
        shell.c.leftNavExited();
        shell.c.setDesktopNavPinned(true);
        // Pinned but still hidden, so the content has not moved. Visibility and offset change
        // together after the frame, which keeps the content from shifting beside an empty column.
        EXPECT_DOUBLE_EQ(shell.c.contentLeftOffset(), 0);
        nextFrame();
        EXPECT_TRUE(shell.c.leftNavVisible());
        EXPECT_DOUBLE_EQ(shell.c.contentLeftOffset(), 74);
    }
}

TEST(AppShellRevealTest, FlagsSurviveLayoutChanges)
{
    Shell shell(1000, "bottom");
    shell.c.bottomHoverStripEntered();
    shell.c.bottomNavExited();
    shell.c.navigateTo(2);
    shell.c.setWindowWidth(500); // narrow: the desktop bar is not built
    // Pinning asks for a reveal, but in a narrow window there is no bottom layout to act on, so
    // the bar stays hidden even after the frame.
    shell.c.setDesktopNavPinned(true);
    nextFrame();
    EXPECT_FALSE(shell.c.bottomNavVisible()) << "only a built bottom layout reveals itself";
    EXPECT_EQ(shell.c.currentIndex(), 2);
    // The pin was set earlier and does not change here. The return to the bottom layout must
    // itself bring the reveal, again after a frame.
    shell.c.setWindowWidth(1000);
    nextFrame();
    EXPECT_TRUE(shell.c.bottomNavVisible());
    EXPECT_EQ(shell.c.currentIndex(), 2);
}

TEST(AppShellSectionsTest, NavigateToIgnoresOutOfRangeAndCurrent)
{
    Shell shell(1000);
    QSignalSpy changed(&shell.c, &MainPageController::currentIndexChanged);
    // There are three sections, so -1, 3 and 99 are out of range, and 0 is already current. None
    // of them may emit a signal.
    for (int index : {-1, 3, 0, 99}) {
        shell.c.navigateTo(index);
    }
    EXPECT_EQ(changed.count(), 0);
    shell.c.navigateTo(1);
    EXPECT_EQ(shell.c.currentIndex(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(shell.c.sectionColorRole(), "knowledgeAccent");
}

TEST(AppShellSectionsTest, AddActionsBySectionAndLayout)
{
    struct Case {
        double width;
        int section;
        MainPageController::AddAction expected;
    };
    using A = MainPageController::AddAction;
    // Width matters in section 0 alone: an activity opens as a route on a narrow window and as an
    // overlay on a desktop. The other two sections act the same at both widths.
    const Case cases[] = {
        {400, 0, A::pushActivityRoute},         {1000, 0, A::showActivityDetailOverlay},
        {400, 1, A::pushKnowledgeRoute},        {1000, 1, A::pushKnowledgeRoute},
        {400, 2, A::showTagEditor},             {1000, 2, A::showTagEditor},
    };
    for (const auto& tc : cases) {
        Shell shell(tc.width);
        shell.c.navigateTo(tc.section);
        EXPECT_EQ(shell.c.addAction(), tc.expected) << tc.width << " " << tc.section;
    }

    Shell narrow(400);
    QSignalSpy pushes(&narrow.c, &MainPageController::pushRouteRequested);
    narrow.c.add();
    narrow.c.navigateTo(1);
    narrow.c.add();
    // Must stop the test on a mismatch, because the lines below index the recorded signals. The
    // first index is the emission and the second its argument.
    ASSERT_EQ(pushes.count(), 2);
    EXPECT_EQ(pushes[0][0].toString(), "/activities/:id");
    EXPECT_EQ(pushes[0][1].typeId(), QMetaType::QVariantMap) << "an empty map, not none";
    EXPECT_TRUE(pushes[0][1].toMap().isEmpty());
    EXPECT_EQ(pushes[1][0].toString(), "/knowledge/:id");
    EXPECT_FALSE(pushes[1][1].isValid()) << "no extra value";
}

TEST(AppShellSectionsTest, SearchKindAndPickedActivity)
{
    Shell shell(1000);
    QSignalSpy searches(&shell.c, &MainPageController::searchRequested);
    // Sections 1 and 2 both search knowledge; tags have no search context of their own here.
    for (int section : {0, 1, 2}) {
        shell.c.navigateTo(section);
        shell.c.openSearch();
    }
    ASSERT_EQ(searches.count(), 3);
    EXPECT_EQ(searches[0][0].value<search::SearchContext>(), search::SearchContext::activities);
    EXPECT_EQ(searches[1][0].value<search::SearchContext>(), search::SearchContext::knowledge);
    EXPECT_EQ(searches[2][0].value<search::SearchContext>(), search::SearchContext::knowledge);

    // From the tags section: switch to activities, then scroll after the frame.
    QSignalSpy scrolls(&shell.c, &MainPageController::scrollToActivityRequested);
    shell.c.showActivityFromSearch(QStringLiteral("activity-7"));
    EXPECT_EQ(shell.c.currentIndex(), 0);
    // The section has already changed but the scroll request is still waiting, so it reaches the
    // activities page after that page had a frame to appear.
    EXPECT_EQ(scrolls.count(), 0);
    nextFrame();
    ASSERT_EQ(scrolls.count(), 1);
    EXPECT_EQ(scrolls[0][0].toString(), "activity-7");
}

TEST(AppShellSectionsTest, SearchOpensThePickedEntryFaded)
{
    Shell shell(1000);
    QSignalSpy faded(&shell.c, &MainPageController::pushFadedRouteRequested);
    Activity activity;
    activity.id = "a7";
    KnowledgeItem item;
    item.id = "k3";
    shell.c.openActivityFromSearch(QVariant::fromValue(activity));
    shell.c.openKnowledgeItemFromSearch(QVariant::fromValue(item));
    // The variant holds a string and not an Activity, so no route is pushed and the count stays at
    // 2.
    shell.c.openActivityFromSearch(QVariant(QStringLiteral("not an activity")));
    ASSERT_EQ(faded.count(), 2) << "anything but an entry is ignored";
    // The entry's id is filled into the path and the entry itself travels in the extra map, under
    // "activity" for one kind and "item" for the other.
    EXPECT_EQ(faded[0][0].toString(), "/activities/a7");
    EXPECT_EQ(faded[0][1].toMap().value("activity").value<Activity>().id, "a7");
    EXPECT_EQ(faded[1][0].toString(), "/knowledge/k3");
    EXPECT_EQ(faded[1][1].toMap().value("item").value<KnowledgeItem>().id, "k3");
}

TEST(AppShellSectionsTest, NavigationItems)
{
    // Both lists cover the same sections but may word them differently: the knowledge section is
    // "Знания" in one and "База знаний" in the other.
    const auto& floating = MainPageController::floatingNavItems();
    const auto& side = MainPageController::sideNavItems();
    EXPECT_EQ(floating[0].label, "Активности");
    EXPECT_EQ(floating[1].label, "Знания");
    EXPECT_EQ(side[1].label, "База знаний");
    // Icons are text drawn in an icon font. This one is a single code point, while the knowledge
    // icon is the word "school" in another font, so text and family have to match.
    EXPECT_EQ(floating[0].icon.text, QString(QChar(0xE855)));
    EXPECT_EQ(floating[0].icon.fontFamily(), "Material Symbols Outlined");
    EXPECT_EQ(floating[1].icon.fontFamily(), "Material Icons");
    EXPECT_EQ(floating[1].icon.text, "school");
    EXPECT_TRUE(floating[0].filled);
    EXPECT_EQ(floating[2].weight, 700);
    EXPECT_FALSE(floating[1].weight.has_value());

    MainPageController c;
    const QVariantList bottom = c.desktopBottomNavItemsForView();
    ASSERT_EQ(bottom.size(), 3);
    // The bottom bar's items carry no label key at all, not an empty one.
    EXPECT_FALSE(bottom[0].toMap().contains("label"));
    EXPECT_EQ(bottom[2].toMap().value("weight").toInt(), 700);
}

} // namespace
} // namespace orvane
