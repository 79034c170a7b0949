pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The horizontal desktop timeline: whole days side by side on one strip
// that scrolls sideways, one row per activity of a day. Everything it shows
// comes from its HorizontalTimelineController and every edit goes through
// its HorizontalTimelineEditor; this file lays them out and scrolls.
Item {
    id: root

    // The holder of the activities and exceptions shown (ActivitiesBloc).
    property QtObject activitiesBloc: AppContext.activitiesBloc
    property QtObject settingsBloc: AppContext.settingsBloc
    // The day at offset 0.
    property date startDay
    readonly property HorizontalTimelineController controller: strip
    readonly property HorizontalTimelineEditor editor: stripEditor
    readonly property Flickable flickable: scroller

    // An edit made here was sent, or the detail opened from here closed.
    signal changed()

    HorizontalTimelineController {
        id: strip
        activitiesBloc: root.activitiesBloc
        settingsBloc: root.settingsBloc
        startDay: root.startDay
        colors: Theme.colors
        viewX: scroller.contentX
        viewWidth: scroller.width
        // On screen and laid out: the opening scroll waits for it.
        viewReady: root.visible && scroller.width > 0 && scroller.contentWidth > 0
        onScrollRequested: (offset, durationMs) => {
            openingScroll.to = Math.max(0, Math.min(offset, scroller.contentWidth - scroller.width))
            openingScroll.duration = durationMs
            openingScroll.start()
        }
        onJumpRequested: (offset) => {
            scroller.contentX = offset
        }
    }

    HorizontalTimelineEditor {
        id: stripEditor
        controller: strip
        activitiesBloc: root.activitiesBloc
        onChanged: root.changed()
    }

    NumberAnimation {
        id: openingScroll
        objectName: "openingScroll"
        target: scroller
        property: "contentX"
        easing.type: Easing.OutCubic
        onFinished: strip.openingScrollEnded()
    }

    Flickable {
        id: scroller

        objectName: "stripScroller"
        anchors.fill: parent
        contentWidth: strip.contentWidth
        contentHeight: strip.contentHeight
        bottomMargin: HorizontalTimelineStyle.navBarClearance
        boundsBehavior: Flickable.StopAtBounds
        interactive: !stripEditor.dragging
        clip: true
        onContentXChanged: strip.scrolled(scroller.contentX, scroller.contentWidth - scroller.width)

        Item {
            id: content

            width: strip.contentWidth
            height: strip.contentHeight

            // The time axis band under the hour labels.
            Rectangle {
                y: HorizontalTimelineStyle.axisTop
                width: content.width
                height: HorizontalTimelineStyle.axisHeight
                color: Theme.theme.scaffoldBackground

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Qt.alpha(Theme.colors.border, 0.3)
                }
            }

            Repeater {
                model: root.controller.days

                delegate: HorizontalTimelineDay {
                    id: dayView

                    required property var modelData

                    day: dayView.modelData
                    rowsTop: root.controller.rowsTop
                    rowsHeight: root.controller.rowsHeight
                }
            }

            Repeater {
                model: root.controller.blocks

                delegate: HorizontalTimelineBlock {
                    required property var modelData
                    block: modelData
                    editor: root.editor
                }
            }

            // The rows area's bottom edge.
            Rectangle {
                y: strip.rowsTop + strip.rowsHeight - 1
                width: content.width
                height: 1
                color: Qt.alpha(Theme.colors.border, 0.3)
            }

            HorizontalTimelineNowMarker {
                id: nowMarker

                // {visible, x, y, width, height}.
                readonly property var marker: strip.nowMarker

                objectName: "stripNowMarker"
                visible: nowMarker.marker.visible === true
                x: nowMarker.visible ? nowMarker.marker.x : 0
                y: nowMarker.visible ? nowMarker.marker.y : 0
                width: nowMarker.visible ? nowMarker.marker.width : 0
                height: nowMarker.visible ? nowMarker.marker.height : 0
            }
        }
    }
}
