/*
 * Derives the main page's layout, bar positions and actions from a few stored inputs. The setters
 * and the followed settings bloc write the inputs and end in inputChanged(), which emits
 * layoutChanged and, for a pinned bar that is hidden, schedules its reveal. The geometry getters
 * cache nothing and compute from the current fields at each call, so a change needs just the
 * signal. Hover handlers show and hide the bars while they are unpinned. The current section picks
 * the colour, search context and add action, and pages and dialogs are asked for through signals.
 */
#include "app/shell/main_page_controller.h"

#include "features/activities/domain/entities/activity.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "features/settings/domain/entities/settings.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orvane {

using navigation::DesktopLeftNavStyle;
using navigation::DesktopNavPlacement;
using navigation::FloatingNavItem;
using navigation::NavGlyph;
using navigation::SideNavItem;

MainPageController::MainPageController(QObject* parent) : QObject(parent) { }

// The order is the section index used by navigateTo() and the switches below: 0 activities, 1
// knowledge, 2 tags. The array is built at the first call and lives until the program ends, so the
// reference may be kept.
const std::array<FloatingNavItem, MainPageController::kSectionCount>&
MainPageController::floatingNavItems()
{
    static const std::array<FloatingNavItem, kSectionCount> items = {{
        {NavGlyph::symbol(0xE855), QStringLiteral("Активности"), true, std::nullopt},
        {NavGlyph::icon(QStringLiteral("school")), QStringLiteral("Знания"), false, std::nullopt},
        {NavGlyph::symbol(0xE26B), QStringLiteral("Теги"), false, 700},
    }};
    return items;
}

// Must keep the same order as floatingNavItems(), as both follow one section index; the second
// label is the longer form here.
const std::array<SideNavItem, MainPageController::kSectionCount>& MainPageController::sideNavItems()
{
    static const std::array<SideNavItem, kSectionCount> items = {{
        {NavGlyph::symbol(0xE855), QStringLiteral("Активности"), true, std::nullopt},
        {NavGlyph::icon(QStringLiteral("school")), QStringLiteral("База знаний"), false, std::nullopt},
        {NavGlyph::symbol(0xE26B), QStringLiteral("Теги"), false, 700},
    }};
    return items;
}

QVariantList MainPageController::floatingNavItemsForView() const
{
    QVariantList list;
    for (const auto& item : floatingNavItems()) {
        list.append(navigation::toVariantMap(item));
    }
    return list;
}

QVariantList MainPageController::desktopBottomNavItemsForView() const
{
    QVariantList list;
    for (const auto& item : floatingNavItems()) {
        // Built from the floating items, so a change to those reaches the desktop bottom bar as
        // well.
        list.append(navigation::toVariantMap(navigation::DesktopBottomNavItem::from(item)));
    }
    return list;
}

QVariantList MainPageController::sideNavItemsForView() const
{
    QVariantList list;
    for (const auto& item : sideNavItems()) {
        list.append(navigation::toVariantMap(item));
    }
    return list;
}

// --- inputs -----------------------------------------------------------------

void MainPageController::setWindowWidth(double width)
{
    if (width == m_windowWidth) {
        return;
    }
    m_windowWidth = width;
    inputChanged();
}

void MainPageController::setWindowHeight(double height)
{
    if (height == m_windowHeight) {
        return;
    }
    m_windowHeight = height;
    inputChanged();
}

void MainPageController::setWindowSize(double width, double height)
{
    // Both sides are stored before one signal, so no binding computes a layout from the new width
    // and the old height.
    if (width == m_windowWidth && height == m_windowHeight) {
        return;
    }
    m_windowWidth = width;
    m_windowHeight = height;
    inputChanged();
}

void MainPageController::setBottomSafeInset(double inset)
{
    if (inset == m_bottomSafeInset) {
        return;
    }
    m_bottomSafeInset = inset;
    inputChanged();
}

void MainPageController::setSettingsLoaded(bool loaded)
{
    if (loaded == m_settingsLoaded) {
        return;
    }
    m_settingsLoaded = loaded;
    inputChanged();
}

void MainPageController::setUiScale(double scale)
{
    if (scale == m_uiScale) {
        return;
    }
    m_uiScale = scale;
    inputChanged();
}

void MainPageController::setDesktopNavPlacement(const QString& text)
{
    if (text == m_placementText) {
        return;
    }
    m_placementText = text;
    inputChanged();
}

void MainPageController::setDesktopLeftNavStyle(const QString& text)
{
    if (text == m_leftStyleText) {
        return;
    }
    m_leftStyleText = text;
    inputChanged();
}

void MainPageController::setDesktopNavPinned(bool pinned)
{
    if (pinned == m_pinned) {
        return;
    }
    m_pinned = pinned;
    inputChanged();
}

void MainPageController::applySettings(const Settings& settings)
{
    // The loaded flag is part of the comparison: the first settings may equal the stored defaults,
    // and they still have to end the loading layout.
    if (m_settingsLoaded && settings.uiScale == m_uiScale
        && settings.desktopNavPlacement == m_placementText
        && settings.desktopLeftNavStyle == m_leftStyleText && settings.desktopNavPinned == m_pinned) {
        return;
    }
    m_settingsLoaded = true;
    m_uiScale = settings.uiScale;
    m_placementText = settings.desktopNavPlacement;
    m_leftStyleText = settings.desktopLeftNavStyle;
    m_pinned = settings.desktopNavPinned;
    inputChanged();
}

void MainPageController::showSettingsState(const SettingsState& state)
{
    if (const auto* loaded = std::get_if<SettingsLoaded>(&state)) {
        applySettings(loaded->settings);
    } else {
        // Only the flag is cleared and the last values stay. When the same settings arrive again,
        // applySettings() does not return early, because the flag is false, and the layout comes
        // back.
        setSettingsLoaded(false);
    }
}

void MainPageController::followSettings(SettingsBloc& settings)
{
    // With `this` as context the connection ends when either object is destroyed, so the captured
    // pointer is not used after the bloc is gone. A second call would add another connection.
    connect(&settings, &StateHolder::stateChanged, this,
            [this, holder = &settings] { showSettingsState(holder->state()); });
    // The signal reports later changes only, so the state the bloc already holds is applied here.
    showSettingsState(settings.state());
}

void MainPageController::inputChanged()
{
    // The signal goes out before the reveal is considered, so the view first takes up the layout
    // with the bar still hidden, and the bar appears in a later pass of the event loop.
    emit layoutChanged();
    revealPinnedAfterFrame();
}

void MainPageController::revealPinnedAfterFrame()
{
    // At most one reveal is pending at a time. Further input changes before it fires are covered,
    // since the callback checks again.
    if (!m_pinned || m_revealScheduled) {
        return;
    }
    const Layout current = layout();
    const bool hidden = (current == Layout::desktopBottom && !m_bottomNavVisible)
        || (current == Layout::desktopLeft && !m_leftNavVisible);
    if (!hidden) {
        return;
    }
    m_revealScheduled = true;
    // The bar is chosen now and captured, because the layout may change before the callback runs.
    const bool bottom = current == Layout::desktopBottom;
    // A delay of zero runs the callback when control returns to the event loop; `this` as context
    // cancels it if the controller is destroyed first.
    QTimer::singleShot(0, this, [this, bottom] {
        // Cleared first, or the check at the end of this callback would return at once. That check
        // stops by itself when the bar of the current layout is visible.
        m_revealScheduled = false;
        bool& visible = bottom ? m_bottomNavVisible : m_leftNavVisible;
        if (!visible) {
            visible = true;
            emit layoutChanged();
        }
        // The other bar may have been built hidden in the meantime.
        revealPinnedAfterFrame();
    });
}

// --- layout -----------------------------------------------------------------

MainPageController::Layout MainPageController::layout() const
{
    // Tested before the width, so no bar is laid out from default settings before the real ones
    // are known.
    if (!m_settingsLoaded) {
        return Layout::loading;
    }
    if (!isDesktop()) {
        return Layout::narrow;
    }
    return navPlacement() == DesktopNavPlacement::left ? Layout::desktopLeft : Layout::desktopBottom;
}

DesktopNavPlacement MainPageController::navPlacement() const
{
    return navigation::desktopNavPlacementFromSettingsString(m_placementText);
}

DesktopLeftNavStyle MainPageController::leftNavStyle() const
{
    return navigation::desktopLeftNavStyleFromSettingsString(m_leftStyleText);
}

double MainPageController::scale() const
{
    // A zero or broken value (from an imported or synced record) would lay the
    // shell out in an infinite box; draw it unscaled instead.
    if (!std::isfinite(m_uiScale) || m_uiScale <= 0) {
        return 1.0;
    }
    return m_uiScale;
}

double MainPageController::narrowBarBottomInset() const
{
    // With a safe inset the bar sits above it by the extra distance; with none, or a negative one,
    // the fixed gap applies instead.
    return m_bottomSafeInset > 0 ? m_bottomSafeInset + kNarrowBarSafeInsetExtra : kNarrowBarBottomGap;
}

double MainPageController::narrowAvailableWidth() const
{
    // In a window narrower than the two side insets the difference is negative; it is held at 0 so
    // that the row scale cannot turn negative.
    return std::max(0.0, layoutWidth() - 2 * kNarrowBarSideInset);
}

double MainPageController::narrowRowScale() const
{
    // An unfitted row keeps its natural size. For a fitted one the width decides, as the height
    // ratio is 1: half the natural width available gives 0.5, and twice the natural width still
    // gives 1.
    if (!narrowRowFitted()) {
        return 1.0;
    }
    // Scaled down to fit a box of the available width by the bar's height,
    // never up.
    return std::min({1.0, narrowAvailableWidth() / kNarrowRowNaturalWidth,
                     kNarrowRowHeight / kNarrowRowHeight});
}

double MainPageController::pageLeftInset() const
{
    // Applies whether or not the column is pinned, unlike contentLeftOffset(), which gives 0 for
    // the floating style. The two therefore do not add up for one bar.
    const bool floatingShown = layout() == Layout::desktopLeft
        && leftNavStyle() == DesktopLeftNavStyle::floatingCompact && m_leftNavVisible;
    return floatingShown ? kFloatingCompactPageInset : 0;
}

double MainPageController::contentLeftOffset() const
{
    // An unpinned bar slides over the content, so the content moves aside only for a pinned one
    // that is actually visible.
    if (layout() != Layout::desktopLeft || !m_pinned || !m_leftNavVisible) {
        return 0;
    }
    switch (leftNavStyle()) {
    case DesktopLeftNavStyle::fullHeightWide:
        return kWideNavWidth;
    case DesktopLeftNavStyle::fullHeightCompact:
        return kCompactNavWidth;
    case DesktopLeftNavStyle::floatingCompact:
        return 0;
    }
    return 0;
}

double MainPageController::leftNavOffset() const
{
    if (m_leftNavVisible) {
        return 0;
    }
    // A hidden bar is moved left by its own width, which puts it just past the edge; the floating
    // style shares the compact width.
    return leftNavStyle() == DesktopLeftNavStyle::fullHeightWide ? -kWideNavWidth : -kCompactNavWidth;
}

double MainPageController::bottomNavOffset() const
{
    return m_bottomNavVisible ? 0 : kBottomNavHiddenOffset;
}

double MainPageController::bottomBarClearance() const
{
    // Summed in unscaled units and multiplied by the scale once at the end: 80 units at a scale of
    // 1.5 give 120. The narrow row counts at its shrunken height. The loading and left layouts
    // have no bottom bar and give 0.
    double fromBottom = 0;
    switch (layout()) {
    case Layout::narrow:
        fromBottom = narrowBarBottomInset() + kNarrowRowHeight * narrowRowScale();
        break;
    case Layout::desktopBottom:
        // A bar slid out of the window takes nothing.
        fromBottom = std::max(0.0, kBottomNavBottomGap + bottomNavOffset() + kBottomNavHeight);
        break;
    case Layout::loading:
    case Layout::desktopLeft:
        break;
    }
    return fromBottom * scale();
}

bool MainPageController::hasLeftHoverStrip() const
{
    // The floating column has no strip, so neither entering nor leaving the left edge changes its
    // visibility.
    return layout() == Layout::desktopLeft && !m_pinned
        && leftNavStyle() != DesktopLeftNavStyle::floatingCompact;
}

bool MainPageController::hasBottomHoverStrip() const
{
    return layout() == Layout::desktopBottom && !m_pinned;
}

// --- reveal -----------------------------------------------------------------

void MainPageController::bottomHoverStripEntered()
{
    // A bar that is visible but not marked as hovered, such as one just unpinned, still passes. It
    // gets the mark here, and without it bottomNavExited() would not hide the bar.
    if (!hasBottomHoverStrip() || (m_bottomNavHovered && m_bottomNavVisible)) {
        return;
    }
    m_bottomNavHovered = true;
    m_bottomNavVisible = true;
    emit layoutChanged();
}

void MainPageController::bottomNavExited()
{
    // The hover mark is required, so a bar that was shown by pinning stays after unpinning until
    // the pointer has entered the strip once and left.
    if (layout() != Layout::desktopBottom || m_pinned || !m_bottomNavHovered) {
        return;
    }
    m_bottomNavHovered = false;
    m_bottomNavVisible = false;
    emit layoutChanged();
}

void MainPageController::leftHoverStripEntered()
{
    // Same rule as for the bottom strip: the call is skipped only when the bar is both hovered and
    // visible, so a stale mark on a hidden bar does not block the reveal.
    if (!hasLeftHoverStrip() || (m_leftNavHovered && m_leftNavVisible)) {
        return;
    }
    m_leftNavHovered = true;
    m_leftNavVisible = true;
    emit layoutChanged();
}

void MainPageController::leftNavExited()
{
    // The floating compact column keeps whatever state it was left in.
    if (!hasLeftHoverStrip() || !m_leftNavHovered) {
        return;
    }
    m_leftNavHovered = false;
    m_leftNavVisible = false;
    emit layoutChanged();
}

// --- sections and actions ---------------------------------------------------

void MainPageController::navigateTo(int index)
{
    // An index out of range is ignored rather than clamped, and choosing the current section again
    // emits nothing.
    if (index < 0 || index >= kSectionCount || index == m_currentIndex) {
        return;
    }
    m_currentIndex = index;
    emit currentIndexChanged();
    // The colour role, search context and add action are computed from the index, so values bound
    // to the layout signal need it as well.
    emit layoutChanged();
}

QString MainPageController::sectionColorRole() const
{
    switch (m_currentIndex) {
    case 0:
        return QStringLiteral("activitiesAccent");
    case 1:
        return QStringLiteral("knowledgeAccent");
    case 2:
        return QStringLiteral("tagsAccent");
    default:
        return QStringLiteral("accent");
    }
}

search::SearchContext MainPageController::searchContext() const
{
    // The tags section shares the knowledge search; there is no case of its own for it.
    return m_currentIndex == 0 ? search::SearchContext::activities : search::SearchContext::knowledge;
}

MainPageController::AddAction MainPageController::addAction() const
{
    switch (m_currentIndex) {
    case 0:
        // The width matters for activities alone: a desktop window shows an overlay over the page,
        // a narrow one pushes a route. The other sections act the same at any width.
        return isDesktop() ? AddAction::showActivityDetailOverlay : AddAction::pushActivityRoute;
    case 1:
        return AddAction::pushKnowledgeRoute;
    default:
        return AddAction::showTagEditor;
    }
}

void MainPageController::add()
{
    switch (addAction()) {
    case AddAction::pushActivityRoute:
        // An empty map: the detail page of a new activity of the default type.
        emit pushRouteRequested(QStringLiteral("/activities/:id"), QVariant(QVariantMap()));
        break;
    case AddAction::pushKnowledgeRoute:
        // The invalid variant means no extra data, in contrast to the empty map sent for an
        // activity. Both locations carry the literal ":id", as a new item has no id to put there.
        emit pushRouteRequested(QStringLiteral("/knowledge/:id"), QVariant());
        break;
    case AddAction::showTagEditor:
        emit tagEditorRequested();
        break;
    case AddAction::showActivityDetailOverlay:
        emit activityDetailOverlayRequested();
        break;
    }
}

void MainPageController::openSearch()
{
    emit searchRequested(searchContext());
}

void MainPageController::showActivityFromSearch(const QVariant& activity)
{
    // The section changes first and the scroll request waits for the next pass of the event loop,
    // so the handlers of the change have run by then. It is sent even if the activities were
    // already showing.
    navigateTo(0);
    QTimer::singleShot(0, this, [this, activity] { emit scrollToActivityRequested(activity); });
}

void MainPageController::openActivityFromSearch(const QVariant& activity)
{
    // The value comes from the view untyped. One that does not hold an activity is dropped, as
    // value() would otherwise yield a default one and a path without a proper id.
    if (!activity.canConvert<Activity>()) {
        return;
    }
    // An activity with id "a1" opens "/activities/a1", and the whole object travels along under
    // the key "activity".
    emit pushFadedRouteRequested(QStringLiteral("/activities/") + activity.value<Activity>().id,
                                 QVariantMap{{QStringLiteral("activity"), activity}});
}

void MainPageController::openKnowledgeItemFromSearch(const QVariant& item)
{
    if (!item.canConvert<KnowledgeItem>()) {
        return;
    }
    const auto knowledgeItem = item.value<KnowledgeItem>();
    // The extra data comes from the knowledge editor member rather than being assembled here, so a
    // change to its shape belongs there.
    emit pushFadedRouteRequested(QStringLiteral("/knowledge/") + knowledgeItem.id,
                                 m_knowledgeEditor.extraFor(knowledgeItem));
}

void MainPageController::openSettings()
{
    // Read at the moment of the call, so resizing the window across the desktop limit changes the
    // next opening and sends nothing for one already made.
    if (isDesktop()) {
        emit settingsDialogRequested();
    } else {
        emit settingsPageRequested();
    }
}

} // namespace orvane
