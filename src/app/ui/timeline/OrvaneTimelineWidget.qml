import QtQuick
import QtQuick.Window
import Orvane

// The vertical timeline of one to fourteen days. The state and every
// position come from its TimelineController; this file lays them out,
// scrolls, and passes the user's taps back.
//
// Embedding: set the inputs once (activitiesBloc, initialStartDay,
// initialDaysCount, forceDaysMode, hideDayNavBar, header, tagFilter) and keep the days
// count it reports through daysCountChanged for the next rebuild.
Item {
    id: root

    // The holder of the activities and exceptions shown (ActivitiesBloc).
    property QtObject activitiesBloc: AppContext.activitiesBloc
    property QtObject settingsBloc: AppContext.settingsBloc
    property date initialStartDay
    property int initialDaysCount: 1
    property bool forceDaysMode: false
    property bool hideDayNavBar: false
    // A tag id: the timeline shows only that tag's activities.
    property string tagFilter
    // Room kept free left of the floating pill (a page's back button).
    property real floatingNavLeftInset: 0
    // Shown above everything else in the scroll view.
    property Component header: null
    readonly property TimelineController controller: timeline
    readonly property TimelineEditor editor: gridEditor
    // The list while the list is shown, else the scroll view of the rest.
    readonly property Flickable flickable: timeline.listView && listLoader.item ? listLoader.item as Flickable : scroller
    // Back from the list, the timeline hears where the scroll view stands,
    // once the switch is over (the list reports its own).
    onFlickableChanged: {
        if (root.flickable === scroller)
            scrollReport.restart()
    }
    Timer {
        id: scrollReport
        interval: 0
        onTriggered: timeline.scrolled(scroller.contentY)
    }

    signal daysCountChanged(int count)
    signal viewModeChanged(bool list)
    signal startDayChanged(date day)
    // An overlay opened from here has closed. What it changed reaches the
    // timeline through the activities holder; this only tells the parent.
    signal changed()

    // An Activity (as the search hands it over) or an activity id.
    function scrollToActivity(activity) {
        timeline.scrollToActivityValue(activity)
    }
    function scrollToNow() {
        timeline.scrollToNow()
    }


    TimelineController {
        id: timeline
        activitiesBloc: root.activitiesBloc
        settingsBloc: root.settingsBloc
        initialStartDay: root.initialStartDay
        initialDaysCount: root.initialDaysCount
        forceDaysMode: root.forceDaysMode
        tagFilter: root.tagFilter
        width: root.width
        windowWidth: root.Window.width > 0 ? root.Window.width : root.width
        colors: Theme.colors
        devicePixelRatio: root.Screen.devicePixelRatio > 0 ? root.Screen.devicePixelRatio : 1
        // On screen and laid out: the first scroll, to now, waits for it.
        // The extent is read from the scroller, whose content height follows
        // the content's one binding later.
        viewReady: root.visible && scroller.height > 0 && scroller.contentHeight > 0
        // Hidden (the narrow layout behind the desktop one) it builds nothing.
        active: root.visible
        onDaysCountChosen: (count) => root.daysCountChanged(count)
        onViewModeChosen: (list) => root.viewModeChanged(list)
        onStartDayChosen: (day) => root.startDayChanged(day)
        onJumpToTopRequested: root.flickable.contentY = root.flickable.originY
        onScrollRequested: (offset, durationMs) => root.animateTo(offset, durationMs)
    }

    // The list view and the single-day card view of the start day.
    TimelineDayViewsState {
        id: dayViews
        objectName: "dayViews"
        controller: timeline
        viewItem: root
        listShown: timeline.listView
        onDetailClosed: root.changed()
    }
    readonly property bool monthShown: timeline.displayMode === 2 && !timeline.listView

    TimelineEditor {
        id: gridEditor
        controller: timeline
        activitiesBloc: root.activitiesBloc
        onOverlayClosed: root.changed()
    }

    function animateTo(offset, durationMs) {
        scrollAnimation.stop()
        const view = root.flickable
        scrollAnimation.requested = offset
        scrollAnimation.target = view
        scrollAnimation.to = view.originY + timeline.clampOffset(offset, view.contentHeight - view.height)
        scrollAnimation.duration = durationMs
        scrollAnimation.start()
    }
    // A scroll asked for as the view changes (the month left for the days)
    // was clamped to the content before; aim again once the new one is
    // measured, from where the scroll has got to.
    Connections {
        target: scrollAnimation.target
        enabled: scrollAnimation.running
        function onContentHeightChanged() {
            const view = scrollAnimation.target as Flickable
            if (!view)
                return
            const to = view.originY + timeline.clampOffset(scrollAnimation.requested, view.contentHeight - view.height)
            if (to === scrollAnimation.to)
                return
            scrollAnimation.stop()
            scrollAnimation.to = to
            scrollAnimation.start()
        }
    }

    NumberAnimation {
        id: scrollAnimation
        objectName: "scrollAnimation"
        // The offset asked for, before it was clamped to the content.
        property real requested: 0
        target: scroller
        property: "contentY"
        easing.type: Easing.OutCubic
    }

    // The weekday and date row over the hour grid's columns. With nothing
    // of the embedding's scrolling above it (the desktop layout keeps its
    // own bar over the timeline) it stays over the columns while the hours
    // scroll; otherwise it scrolls below the header and the day bar.
    readonly property bool columnsHeaderPinned: root.header === null && root.hideDayNavBar
    readonly property bool columnsHeaderShown: timeline.displayMode === 1 && !timeline.listView
    TimelineDayColumnsHeader {
        id: pinnedColumnsHeader
        objectName: "dayColumnsHeader"
        width: parent.width
        visible: root.columnsHeaderPinned && root.columnsHeaderShown
        days: timeline.days
        gutter: timeline.gutter
    }

    Flickable {
        id: scroller
        objectName: "timelineScroller"
        anchors.top: pinnedColumnsHeader.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !root.monthShown && !timeline.listView
        interactive: !dayViews.dragging
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        onContentYChanged: timeline.scrolled(scroller.contentY)

        Column {
            id: content
            width: scroller.width
            transformOrigin: Item.Center

            Loader {
                width: parent.width
                active: root.header !== null && !root.monthShown && !timeline.listView
                sourceComponent: root.header
            }

            TimelineDayNavBar {
                width: parent.width
                visible: !root.hideDayNavBar && timeline.displayMode !== 2
                controller: timeline
                wide: timeline.hourHeight < 60
            }

            TimelineSingleDayHeader {
                width: parent.width
                visible: timeline.displayMode !== 1 && !timeline.listView
                progress: timeline.progress
            }

            TimelineCardView {
                width: parent.width
                height: implicitHeight
                visible: timeline.displayMode === 0 && !timeline.listView
                viewsState: dayViews
                day: timeline.startDay
            }

            TimelineDayColumnsHeader {
                objectName: "dayColumnsHeader"
                width: parent.width
                visible: !root.columnsHeaderPinned && root.columnsHeaderShown
                days: timeline.days
                gutter: timeline.gutter
            }

            TimelineHourGrid {
                id: gridArea
                objectName: "hourGrid"
                width: parent.width
                visible: timeline.showsGrid && timeline.displayMode === 1 && !timeline.listView
                controller: timeline
                editor: gridEditor
            }

            Item {
                width: parent.width
                height: 120
            }
        }
    }

    // The list makes only the tiles near the view, so it is a list view of
    // its own with the header above scrolling in it.
    Loader {
        id: listLoader
        objectName: "listViewLoader"
        anchors.fill: parent
        active: timeline.listView
        // The embedding sets the header and the day bar's hiding once.
        Component.onCompleted: listLoader.setSource("qrc:/Orvane/TimelineListView.qml", {
            viewsState: dayViews,
            controller: timeline,
            pageHeader: root.header,
            hideDayNavBar: root.hideDayNavBar
        })
        onLoaded: {
            if (root.switchPending)
                root.playSwitch()
        }
    }

    // The month pins its weekday row at its top, so the embedding's header
    // (a tag page's name, clear of its back button) stays above it instead
    // of scrolling away with the other views' content.
    Loader {
        id: monthHeader
        objectName: "monthHeader"
        width: parent.width
        active: root.header !== null && root.monthShown
        sourceComponent: root.header
    }
    readonly property real monthHeaderHeight: monthHeader.item ? monthHeader.height : 0

    Loader {
        id: monthLoader
        objectName: "monthViewLoader"
        anchors.fill: parent
        anchors.topMargin: root.monthHeaderHeight
        active: root.monthShown
        Component.onCompleted: monthLoader.setSource("qrc:/Orvane/TimelineMonthView.qml", { controller: timeline })
    }
    // The pill floats over the month's top; its days start clear of it.
    Binding {
        target: monthLoader.item
        when: monthLoader.item !== null
        property: "clearOf"
        value: root.pillTop + floatingNav.height - root.monthHeaderHeight
    }

    // The short scale-in when the days count or a mode changes; the first
    // appearance plays nothing.
    readonly property string switchKey: timeline.daysCount + "/" + timeline.displayMode + "/" + timeline.listView
    onSwitchKeyChanged: root.playSwitch()
    // The list, shown by this switch, may not be made yet: it plays once
    // made.
    property bool switchPending: false
    function playSwitch() {
        const shown = timeline.listView ? listLoader.item : content
        root.switchPending = shown === null
        if (shown === null)
            return
        // An interrupted scale-in leaves no view scaled down.
        switcher.complete()
        switcher.target = shown
        switcher.restart()
    }
    NumberAnimation {
        id: switcher
        objectName: "modeSwitcher"
        target: content
        property: "scale"
        from: 0.96
        to: 1
        duration: 450
        easing.type: Easing.OutBack
    }

    // Where the pill rests while shown: in the month and under a pinned
    // weekday row, clear of the row.
    readonly property real pillTop: timeline.displayMode === 2 ? 45 + root.monthHeaderHeight : 20 + pinnedColumnsHeader.height
    TimelineFloatingNav {
        id: floatingNav
        objectName: "floatingNav"
        x: root.floatingNavLeftInset
        width: root.width - root.floatingNavLeftInset
        leftMargin: Math.max(20, timeline.pillLeftMargin - root.floatingNavLeftInset)
        y: root.pillTop - (root.pillShown ? 0 : height)
        controller: timeline
        wide: timeline.hourHeight < 60
        opacity: root.pillShown ? 1 : 0
        enabled: root.pillShown
        backdrop: root.flickable
        Behavior on opacity { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
        Behavior on y { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
    }
    readonly property bool pillShown: timeline.displayMode === 2 || timeline.showFloatingNav
}
