import QtQuick
import Orvane

// The application shell: the three sections, their navigation and the add,
// search and settings entries, in the layout the controller chooses. Every
// rule (layout, scale, insets, reveal) lives in the controller; this file
// lays out and forwards input.
Item {
    id: root

    // A MainPageController.
    required property var controller
    // The window's overlay host for the settings dialog; when none is given,
    // the program's (AppContext) is used.
    property OverlayHost overlayHost: null

    // MainPageController.Layout and navigation::DesktopLeftNavStyle values.
    readonly property int layoutLoading: 0
    readonly property int layoutNarrow: 1
    readonly property int layoutDesktopBottom: 2
    readonly property int layoutDesktopLeft: 3
    readonly property int styleFloatingCompact: 0
    readonly property int styleFullHeightWide: 2

    readonly property int layout: root.controller.layout
    readonly property int currentIndex: root.controller.currentIndex
    readonly property color sectionColor: Theme.colors[root.controller.sectionColorRole]

    objectName: "mainPage"

    component ActionsPill: NavBarContainer {
        id: pill

        property bool vertical: false
        property real iconSize: 26
        property real entryWidth: 50
        property real entryHeight: 54
        property real dividerLength: 24
        property real edgeGap: 6

        signal addTapped()
        signal searchTapped()

        Grid {
            columns: pill.vertical ? 1 : 5
            verticalItemAlignment: Grid.AlignVCenter
            horizontalItemAlignment: Grid.AlignHCenter

            Item {
                width: pill.vertical ? pill.entryWidth : pill.edgeGap
                height: pill.vertical ? pill.edgeGap : pill.entryHeight
            }
            NavBarActionIcon {
                objectName: "addAction"
                glyph: "add"
                iconSize: pill.iconSize
                width: pill.entryWidth
                height: pill.entryHeight
                onTapped: pill.addTapped()
            }
            NavBarDivider {
                vertical: !pill.vertical
                length: pill.dividerLength
            }
            NavBarActionIcon {
                objectName: "searchAction"
                glyph: "search"
                iconSize: pill.iconSize
                width: pill.entryWidth
                height: pill.entryHeight
                onTapped: pill.searchTapped()
            }
            Item {
                width: pill.vertical ? pill.entryWidth : pill.edgeGap
                height: pill.vertical ? pill.edgeGap : pill.entryHeight
            }
        }
    }

    component SettingsCircle: NavBarContainer {
        id: circle

        signal tapped()

        borderRadius: 27
        width: 54
        height: 54

        NavBarActionIcon {
            objectName: "settingsAction"
            glyph: "person"
            iconSize: 24
            width: 54
            height: 54
            onTapped: circle.tapped()
        }
    }

    // The pointer on the bottom bar, or where it lies when shown, while it
    // slides away (not yet all the way out) brings it back.
    function bottomBarReached() {
        if (bottomBar.anchors.bottomMargin > root.controller.bottomNavBottomGap + root.controller.bottomNavOffset + 0.5)
            root.controller.bottomHoverStripEntered();
    }

    function windowOverlayHost() {
        return root.overlayHost !== null ? root.overlayHost : AppContext.overlayHost;
    }

    Component {
        id: settingsDialog

        SettingsDialog {}
    }

    // Desktop windows open the settings as a dialog over the blurred shell:
    // black barrier at 45 %, slightly above the middle. The host sits
    // outside the scale box, so the dialog is drawn unscaled.
    Connections {
        target: root.controller
        function onSettingsDialogRequested() {
            const host = root.windowOverlayHost();
            if (host !== null)
                host.openDialog(settingsDialog, { backdrop: root }, Qt.rgba(0, 0, 0, 0.45), true, -0.15);
        }
        // An activity chosen in the search: the activities page scrolls to it.
        function onScrollToActivityRequested(activity) {
            activitiesPage.scrollToActivity(activity)
        }
    }

    // While this page is the one shown, snack bars float above its bottom bar.
    Binding {
        target: root.windowOverlayHost() !== null ? root.windowOverlayHost().snackbars : null
        property: "bottomClearance"
        value: root.controller.bottomBarClearance
        when: root.visible && root.enabled
    }

    Binding {
        target: root.controller
        property: "windowWidth"
        value: root.width
    }

    Binding {
        target: root.controller
        property: "windowHeight"
        value: root.height
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    // Shown until the settings are loaded.
    Item {
        objectName: "loadingIndicator"
        visible: root.layout === root.layoutLoading
        anchors.centerIn: parent
        width: 36
        height: 36

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 3
            border.color: Theme.colors.accent
            opacity: 0.3
        }
        Rectangle {
            width: 8
            height: 8
            radius: 4
            x: parent.width / 2 - 4
            color: Theme.colors.accent
        }
        RotationAnimator on rotation {
            running: root.layout === root.layoutLoading
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }

    // The scale box: laid out at (W / s) by (H / s) and stretched to the window.
    Item {
        id: scaleBox

        objectName: "scaleBox"
        visible: root.layout !== root.layoutLoading
        width: root.controller.layoutWidth
        height: root.controller.layoutHeight
        scale: root.controller.scale
        transformOrigin: Item.TopLeft

        // What the glass of the bars blurs: the page background and the
        // sections, without the bars themselves.
        Item {
            id: shellBackdrop

            objectName: "shellBackdrop"
            anchors.fill: parent

            Rectangle {
                anchors.fill: parent
                color: Theme.colors.background
            }

            Item {
                anchors.fill: parent
                anchors.topMargin: root.layout === root.layoutNarrow ? 0 : root.controller.desktopTopInset

                // The section switcher: all three pages stay built; a change of
                // section grows the stack from 0.96 over 450 ms.
                Item {
                    id: switcher

                    property real switchScale: 1.0

                    objectName: "sectionSwitcher"
                    anchors.fill: parent
                    anchors.leftMargin: root.controller.contentLeftOffset
                    scale: switcher.switchScale

                    ActivitiesPage {
                        id: activitiesPage
                        anchors.fill: parent
                        visible: root.currentIndex === 0
                        leftInset: root.controller.pageLeftInset
                        onProfileTapped: root.controller.openSettings()
                    }
                    KnowledgeBasePage {
                        anchors.fill: parent
                        visible: root.currentIndex === 1
                        leftInset: root.controller.pageLeftInset
                        onProfileTapped: root.controller.openSettings()
                    }
                    TagsManagementPage {
                        anchors.fill: parent
                        visible: root.currentIndex === 2
                        leftInset: root.controller.pageLeftInset
                    }

                    NumberAnimation {
                        id: switchAnimation

                        target: switcher
                        property: "switchScale"
                        from: 0.96
                        to: 1.0
                        duration: 450
                        easing.type: Easing.OutBack
                    }

                    Connections {
                        target: root.controller
                        function onCurrentIndexChanged() {
                            switchAnimation.restart();
                        }
                    }
                }
            }
        }

        Item {
            id: stackArea

            anchors.fill: parent
            anchors.topMargin: root.layout === root.layoutNarrow ? 0 : root.controller.desktopTopInset

            // Narrow layout: the floating bar and the actions pill.
            Item {
                id: narrowBar

                objectName: "narrowBar"
                visible: root.layout === root.layoutNarrow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: root.controller.narrowBarSideInset
                anchors.rightMargin: root.controller.narrowBarSideInset
                anchors.bottomMargin: root.controller.narrowBarBottomInset
                height: 62

                Item {
                    id: narrowRow

                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    width: root.controller.narrowRowFitted ? floatingBar.width + 10 + mobilePill.width : narrowBar.width
                    height: 62
                    scale: root.controller.narrowRowScale
                    transformOrigin: Item.BottomLeft

                    FloatingNavBar {
                        id: floatingBar

                        backdrop: shellBackdrop
                        anchors.left: parent.left
                        anchors.bottom: parent.bottom
                        width: implicitWidth
                        height: 62
                        currentIndex: root.currentIndex
                        items: root.controller.floatingNavItems
                        selectedColor: root.sectionColor
                        onTapped: index => root.controller.navigateTo(index)
                    }

                    ActionsPill {
                        id: mobilePill

                        backdrop: shellBackdrop
                        objectName: "mobileActionsPill"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        borderRadius: 32
                        width: implicitWidth
                        height: 62
                        iconSize: 28
                        entryWidth: 54
                        entryHeight: 62
                        dividerLength: 28
                        edgeGap: 0
                        onAddTapped: root.controller.add()
                        onSearchTapped: root.controller.openSearch()
                    }
                }
            }

            // Desktop bottom layout: the hover strip under the bar.
            Item {
                objectName: "bottomHoverStrip"
                visible: root.layout === root.layoutDesktopBottom && root.controller.hasBottomHoverStrip
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 10

                HoverHandler {
                    onHoveredChanged: {
                        if (hovered)
                            root.controller.bottomHoverStripEntered();
                    }
                }
            }

            // Where the shown bar lies, still while the bar slides: the
            // button aimed at does not move off under the pointer.
            Item {
                objectName: "bottomBarPlace"
                visible: bottomBar.visible
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: root.controller.bottomNavBottomGap
                width: bottomBar.width
                height: bottomBar.height

                HoverHandler {
                    onHoveredChanged: {
                        if (hovered)
                            root.bottomBarReached();
                    }
                }
            }

            Row {
                id: bottomBar

                objectName: "desktopBottomBar"
                visible: root.layout === root.layoutDesktopBottom
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: root.controller.bottomNavBottomGap + root.controller.bottomNavOffset
                spacing: 12

                Behavior on anchors.bottomMargin {
                    NumberAnimation {
                        duration: 300
                        easing.type: Easing.InOutQuad
                    }
                }

                HoverHandler {
                    onHoveredChanged: {
                        if (!hovered)
                            root.controller.bottomNavExited();
                        else
                            root.bottomBarReached();
                    }
                }

                DesktopBottomNavBar {
                    backdrop: shellBackdrop
                    width: implicitWidth
                    height: root.controller.bottomNavHeight
                    currentIndex: root.currentIndex
                    items: root.controller.desktopBottomNavItems
                    selectedColor: root.sectionColor
                    onTapped: index => root.controller.navigateTo(index)
                }
                ActionsPill {
                    backdrop: shellBackdrop
                    objectName: "desktopActionsPill"
                    width: implicitWidth
                    height: root.controller.bottomNavHeight
                    onAddTapped: root.controller.add()
                    onSearchTapped: root.controller.openSearch()
                }
                SettingsCircle {
                    backdrop: shellBackdrop
                    onTapped: root.controller.openSettings()
                }
            }

            // Desktop left layout, floating compact: three pills 20 from the
            // left edge.
            Column {
                objectName: "floatingLeftNav"
                visible: root.layout === root.layoutDesktopLeft
                         && root.controller.leftNavStyle === root.styleFloatingCompact
                x: 20 + root.controller.leftNavOffset
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                Behavior on x {
                    NumberAnimation {
                        duration: 300
                        easing.type: Easing.InOutQuad
                    }
                }

                NavBarContainer {
                    backdrop: shellBackdrop
                    width: 54
                    height: verticalNav.height

                    Column {
                        id: verticalNav

                        Item {
                            width: 54
                            height: 6
                        }
                        NavBarIconButton {
                            objectName: "verticalNavItem0"
                            item: root.controller.floatingNavItems[0]
                            isSelected: root.currentIndex === 0
                            iconSize: 24
                            selectedColor: root.sectionColor
                            width: 54
                            height: 54
                            onTapped: root.controller.navigateTo(0)
                        }
                        NavBarIconButton {
                            objectName: "verticalNavItem1"
                            item: root.controller.floatingNavItems[1]
                            isSelected: root.currentIndex === 1
                            iconSize: 24
                            selectedColor: root.sectionColor
                            width: 54
                            height: 54
                            onTapped: root.controller.navigateTo(1)
                        }
                        NavBarIconButton {
                            objectName: "verticalNavItem2"
                            item: root.controller.floatingNavItems[2]
                            isSelected: root.currentIndex === 2
                            iconSize: 24
                            selectedColor: root.sectionColor
                            width: 54
                            height: 54
                            onTapped: root.controller.navigateTo(2)
                        }
                        Item {
                            width: 54
                            height: 6
                        }
                    }
                }
                ActionsPill {
                    backdrop: shellBackdrop
                    vertical: true
                    width: 54
                    height: implicitHeight
                    entryWidth: 54
                    entryHeight: 54
                    onAddTapped: root.controller.add()
                    onSearchTapped: root.controller.openSearch()
                }
                SettingsCircle {
                    backdrop: shellBackdrop
                    onTapped: root.controller.openSettings()
                }
            }

            // Desktop left layout, full height: the side bar, and its hover
            // strip along the left edge when it is not pinned.
            Item {
                objectName: "leftHoverStrip"
                visible: root.layout === root.layoutDesktopLeft && root.controller.hasLeftHoverStrip
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 10

                HoverHandler {
                    onHoveredChanged: {
                        if (hovered)
                            root.controller.leftHoverStripEntered();
                    }
                }
            }

            SideNavBar {
                backdrop: shellBackdrop
                visible: root.layout === root.layoutDesktopLeft
                         && root.controller.leftNavStyle !== root.styleFloatingCompact
                x: 10 + root.controller.leftNavOffset
                y: 10
                height: parent.height - 20
                isWide: root.controller.leftNavStyle === root.styleFullHeightWide
                currentIndex: root.currentIndex
                items: root.controller.sideNavItems
                selectedColor: root.sectionColor
                onTapped: index => root.controller.navigateTo(index)
                onSettingsTapped: root.controller.openSettings()
                onAddTapped: root.controller.add()
                onSearchTapped: root.controller.openSearch()

                Behavior on x {
                    NumberAnimation {
                        duration: 300
                        easing.type: Easing.InOutQuad
                    }
                }

                HoverHandler {
                    onHoveredChanged: {
                        if (!hovered)
                            root.controller.leftNavExited();
                        else if (root.controller.leftNavOffset !== 0)
                            root.controller.leftHoverStripEntered();
                    }
                }
            }
        }
    }
}
