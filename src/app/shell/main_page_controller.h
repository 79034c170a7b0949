#pragma once

#include "app/navigation/nav_item.h"
#include "core/navigation/navigation_enums.h"
#include "app/router/app_router.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "features/search/domain/search_context.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <utility>

namespace orvane {

class SettingsBloc;

// The logic of the main page (the shell): which layout the window and the
// settings call for, the interface scale box, the insets and offsets of the
// navigation, the reveal state of the unpinned bars, the current section and
// the actions of its add, search and settings entries. The view binds to the
// properties and forwards pointer events; the requests go out as signals.
class MainPageController : public QObject {
    Q_OBJECT

    // Inputs: the window's logical size and bottom safe-area inset, and the
    // settings once the settings holder has loaded them.
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
    Q_PROPERTY(double windowHeight READ windowHeight WRITE setWindowHeight NOTIFY layoutChanged)
    Q_PROPERTY(double bottomSafeInset READ bottomSafeInset WRITE setBottomSafeInset NOTIFY layoutChanged)
    Q_PROPERTY(bool settingsLoaded READ settingsLoaded WRITE setSettingsLoaded NOTIFY layoutChanged)
    Q_PROPERTY(double uiScale READ uiScale WRITE setUiScale NOTIFY layoutChanged)
    Q_PROPERTY(QString desktopNavPlacement READ desktopNavPlacementText WRITE setDesktopNavPlacement NOTIFY layoutChanged)
    Q_PROPERTY(QString desktopLeftNavStyle READ desktopLeftNavStyleText WRITE setDesktopLeftNavStyle NOTIFY layoutChanged)
    Q_PROPERTY(bool desktopNavPinned READ desktopNavPinned WRITE setDesktopNavPinned NOTIFY layoutChanged)

    // Layout.
    Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY layoutChanged)
    Q_PROPERTY(Layout layout READ layout NOTIFY layoutChanged)
    Q_PROPERTY(orvane::navigation::DesktopNavPlacement navPlacement READ navPlacement NOTIFY layoutChanged)
    Q_PROPERTY(orvane::navigation::DesktopLeftNavStyle leftNavStyle READ leftNavStyle NOTIFY layoutChanged)
    Q_PROPERTY(double scale READ scale NOTIFY layoutChanged)
    Q_PROPERTY(bool scaled READ isScaled NOTIFY layoutChanged)
    Q_PROPERTY(double layoutWidth READ layoutWidth NOTIFY layoutChanged)
    Q_PROPERTY(double layoutHeight READ layoutHeight NOTIFY layoutChanged)
    Q_PROPERTY(double desktopTopInset READ desktopTopInset CONSTANT)

    // Narrow layout: the bottom bar's insets and the fitted row.
    Q_PROPERTY(double narrowBarSideInset READ narrowBarSideInset CONSTANT)
    Q_PROPERTY(double narrowBarBottomInset READ narrowBarBottomInset NOTIFY layoutChanged)
    Q_PROPERTY(double narrowAvailableWidth READ narrowAvailableWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool narrowRowFitted READ narrowRowFitted NOTIFY layoutChanged)
    Q_PROPERTY(double narrowRowScale READ narrowRowScale NOTIFY layoutChanged)

    // Desktop navigation and page offsets.
    Q_PROPERTY(double pageLeftInset READ pageLeftInset NOTIFY layoutChanged)
    Q_PROPERTY(double contentLeftOffset READ contentLeftOffset NOTIFY layoutChanged)
    Q_PROPERTY(double leftNavOffset READ leftNavOffset NOTIFY layoutChanged)
    Q_PROPERTY(double bottomNavOffset READ bottomNavOffset NOTIFY layoutChanged)
    Q_PROPERTY(bool hasLeftHoverStrip READ hasLeftHoverStrip NOTIFY layoutChanged)
    Q_PROPERTY(bool hasBottomHoverStrip READ hasBottomHoverStrip NOTIFY layoutChanged)
    // The height at the window's bottom that the shell's bottom bar takes, in
    // window pixels: floating snack bars keep above it.
    Q_PROPERTY(double bottomBarClearance READ bottomBarClearance NOTIFY layoutChanged)
    Q_PROPERTY(double bottomNavHeight READ bottomNavHeight CONSTANT)
    Q_PROPERTY(double bottomNavBottomGap READ bottomNavBottomGap CONSTANT)

    // Reveal state and the section.
    Q_PROPERTY(bool leftNavVisible READ leftNavVisible NOTIFY layoutChanged)
    Q_PROPERTY(bool leftNavHovered READ leftNavHovered NOTIFY layoutChanged)
    Q_PROPERTY(bool bottomNavVisible READ bottomNavVisible NOTIFY layoutChanged)
    Q_PROPERTY(bool bottomNavHovered READ bottomNavHovered NOTIFY layoutChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE navigateTo NOTIFY currentIndexChanged)
    Q_PROPERTY(QString sectionColorRole READ sectionColorRole NOTIFY currentIndexChanged)
    Q_PROPERTY(orvane::search::SearchContext searchContext READ searchContext NOTIFY currentIndexChanged)

    Q_PROPERTY(QVariantList floatingNavItems READ floatingNavItemsForView CONSTANT)
    Q_PROPERTY(QVariantList desktopBottomNavItems READ desktopBottomNavItemsForView CONSTANT)
    Q_PROPERTY(QVariantList sideNavItems READ sideNavItemsForView CONSTANT)

public:
    enum class Layout { loading, narrow, desktopBottom, desktopLeft };
    Q_ENUM(Layout)

    // What the add entry does in the current section and layout.
    enum class AddAction { pushActivityRoute, pushKnowledgeRoute, showTagEditor, showActivityDetailOverlay };
    Q_ENUM(AddAction)

    static constexpr int kSectionCount = 3;
    static constexpr double kDesktopMinWidth = 600;
    static constexpr double kDesktopTopInset = 28;
    static constexpr double kNarrowBarSideInset = 20;
    static constexpr double kNarrowBarBottomGap = 20;
    static constexpr double kNarrowBarSafeInsetExtra = 4;
    static constexpr double kNarrowRowFitBelow = 323;
    static constexpr double kNarrowRowHeight = 62;
    // The narrow row at its natural size: three 68-wide slots in a bar with 4
    // of padding on each side, a gap of 10, and the actions pill of two
    // 54-wide entries around a 1-wide divider.
    static constexpr double kNarrowRowNaturalWidth = (3 * 68 + 2 * 4) + 10 + (54 + 1 + 54);
    static constexpr double kFloatingCompactPageInset = 50;
    static constexpr double kWideNavWidth = 175;
    static constexpr double kCompactNavWidth = 74;
    static constexpr double kBottomNavHiddenOffset = -140;
    // The desktop bottom bar: its height and its distance from the bottom.
    static constexpr double kBottomNavHeight = 54;
    static constexpr double kBottomNavBottomGap = 40;

    explicit MainPageController(QObject* parent = nullptr);

    double windowWidth() const { return m_windowWidth; }
    double windowHeight() const { return m_windowHeight; }
    double bottomSafeInset() const { return m_bottomSafeInset; }
    bool settingsLoaded() const { return m_settingsLoaded; }
    double uiScale() const { return m_uiScale; }
    QString desktopNavPlacementText() const { return m_placementText; }
    QString desktopLeftNavStyleText() const { return m_leftStyleText; }
    bool desktopNavPinned() const { return m_pinned; }

    void setWindowWidth(double width);
    void setWindowHeight(double height);
    Q_INVOKABLE void setWindowSize(double width, double height);
    void setBottomSafeInset(double inset);
    void setSettingsLoaded(bool loaded);
    void setUiScale(double scale);
    void setDesktopNavPlacement(const QString& text);
    void setDesktopLeftNavStyle(const QString& text);
    void setDesktopNavPinned(bool pinned);
    // The settings holder's loaded record: the four fields the shell reads,
    // in one change. The full-width flag of the bottom bar is not read.
    void applySettings(const Settings& settings);
    // The settings holder's state: loaded applies its record; every other
    // state (initial, loading, error) shows only the progress indicator.
    void showSettingsState(const SettingsState& state);
    // Follows the holder from now on, starting with its current state.
    void followSettings(SettingsBloc& settings);

    bool isDesktop() const { return m_windowWidth >= kDesktopMinWidth; }
    Layout layout() const;
    navigation::DesktopNavPlacement navPlacement() const;
    navigation::DesktopLeftNavStyle leftNavStyle() const;
    // The interface scale in use: the settings' value, or 1 for a value
    // that cannot scale (zero, negative, not finite).
    double scale() const;
    bool isScaled() const { return scale() != 1.0; }
    double layoutWidth() const { return m_windowWidth / scale(); }
    double layoutHeight() const { return m_windowHeight / scale(); }
    double desktopTopInset() const { return kDesktopTopInset; }

    double narrowBarSideInset() const { return kNarrowBarSideInset; }
    double narrowBarBottomInset() const;
    double narrowAvailableWidth() const;
    bool narrowRowFitted() const { return narrowAvailableWidth() < kNarrowRowFitBelow; }
    double narrowRowScale() const;

    double pageLeftInset() const;
    double contentLeftOffset() const;
    double leftNavOffset() const;
    double bottomNavOffset() const;
    bool hasLeftHoverStrip() const;
    bool hasBottomHoverStrip() const;
    double bottomBarClearance() const;
    double bottomNavHeight() const { return kBottomNavHeight; }
    double bottomNavBottomGap() const { return kBottomNavBottomGap; }

    bool leftNavVisible() const { return m_leftNavVisible; }
    bool leftNavHovered() const { return m_leftNavHovered; }
    bool bottomNavVisible() const { return m_bottomNavVisible; }
    bool bottomNavHovered() const { return m_bottomNavHovered; }

    int currentIndex() const { return m_currentIndex; }
    // The palette role of the current section's colour.
    QString sectionColorRole() const;
    search::SearchContext searchContext() const;

    static const std::array<navigation::FloatingNavItem, kSectionCount>& floatingNavItems();
    static const std::array<navigation::SideNavItem, kSectionCount>& sideNavItems();
    QVariantList floatingNavItemsForView() const;
    QVariantList desktopBottomNavItemsForView() const;
    QVariantList sideNavItemsForView() const;

    // Switches to a section in 0..2 other than the current one; anything
    // else is ignored.
    Q_INVOKABLE void navigateTo(int index);

    // Pointer events of the desktop navigation.
    Q_INVOKABLE void bottomHoverStripEntered();
    Q_INVOKABLE void bottomNavExited();
    Q_INVOKABLE void leftHoverStripEntered();
    Q_INVOKABLE void leftNavExited();

    AddAction addAction() const;
    // The add entry: emits the request of addAction().
    Q_INVOKABLE void add();
    // The search entry: emits searchRequested with the current search kind.
    Q_INVOKABLE void openSearch();
    // The search's activity callback: shows the activities section, then
    // after the current frame asks the activities page to scroll to it.
    Q_INVOKABLE void showActivityFromSearch(const QVariant& activity);
    // The search's open actions: the activity's detail page, or the
    // knowledge item in the editor, fading in over the shell.
    Q_INVOKABLE void openActivityFromSearch(const QVariant& activity);
    Q_INVOKABLE void openKnowledgeItemFromSearch(const QVariant& item);
    // How an item opened from the search is saved and deleted; without
    // them the editor falls back to the route's save and offers no deletion.
    void setKnowledgeEditorActions(KnowledgeEditorActions actions) { m_knowledgeEditor = std::move(actions); }
    // The settings entry: a dialog on desktop windows, a page otherwise. The
    // test reads the window's real width, not the scaled one.
    Q_INVOKABLE void openSettings();

signals:
    void layoutChanged();
    void currentIndexChanged();

    void pushRouteRequested(const QString& location, const QVariant& extra);
    void pushFadedRouteRequested(const QString& location, const QVariant& extra);
    void activityDetailOverlayRequested();
    void tagEditorRequested();
    void searchRequested(orvane::search::SearchContext context);
    void scrollToActivityRequested(const QVariant& activity);
    void settingsDialogRequested();
    void settingsPageRequested();

private:
    void inputChanged();
    // A pinned bar that is built hidden is shown after that frame.
    void revealPinnedAfterFrame();

    double m_windowWidth = 0;
    double m_windowHeight = 0;
    double m_bottomSafeInset = 0;
    bool m_settingsLoaded = false;
    double m_uiScale = 1.0;
    QString m_placementText = QStringLiteral("bottom");
    QString m_leftStyleText = QStringLiteral("fullHeightCompact");
    bool m_pinned = false;
    KnowledgeEditorActions m_knowledgeEditor;

    int m_currentIndex = 0;
    bool m_leftNavVisible = true;
    bool m_leftNavHovered = false;
    bool m_bottomNavVisible = true;
    bool m_bottomNavHovered = false;
    bool m_revealScheduled = false;
};

} // namespace orvane
