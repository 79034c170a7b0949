import QtQuick
import Orvane

// The desktop layout: the title, the mode bar and the chosen view. The view
// is built afresh and enters again whenever its key changes.
Item {
    id: root

    property real horizontalPadding: 0
    readonly property ActivitiesDesktopLayoutState layoutState: layoutState

    objectName: "activitiesDesktopLayout"

    ActivitiesDesktopLayoutState {
        id: layoutState
    }

    Item {
        id: header

        width: root.width
        height: 56

        Text {
            x: 45
            anchors.verticalCenter: parent.verticalCenter
            text: layoutState.title
            textFormat: Text.PlainText
            font.pixelSize: 38
            font.weight: Font.Bold
            color: Theme.colors.textPrimary
        }
    }

    DesktopModeBar {
        id: modeBar

        y: header.height + 20
        width: root.width
        layoutState: layoutState
    }

    Item {
        id: content

        anchors.fill: parent
        anchors.topMargin: modeBar.y + modeBar.height + 20
        anchors.leftMargin: root.horizontalPadding
        anchors.rightMargin: root.horizontalPadding

        // The view grows in from 0.96 whenever the view, the mode or the
        // days count changes; a new start day alone keeps it still.
        readonly property bool entering: entrance.running

        objectName: "desktopLayoutContent"
        transformOrigin: Item.Center
        property string key: layoutState.contentKey
        onKeyChanged: entrance.restart()

        NumberAnimation {
            id: entrance

            target: content
            property: "scale"
            from: 0.96
            to: 1.0
            duration: 450
            easing.type: Easing.OutBack
        }

        DesktopListPanel {
            objectName: "desktopListPanelView"
            anchors.fill: parent
            visible: layoutState.content === 0
            day: layoutState.startDay
        }

        // The vertical timeline, built afresh for every content key and start
        // day, since it reads its first day and count only when it is made.
        Loader {
            id: timelineLoader

            property string loadedFor
            // Set while the timeline reports its own start day: it already
            // shows that day, so it is not built again for it.
            property bool reportedByTimeline: false

            objectName: "verticalTimelineLoader"
            anchors.fill: parent

            function follow() {
                const wanted = layoutState.content === 2 ? layoutState.contentKey + "@" + layoutState.startDay : "";
                if (wanted === timelineLoader.loadedFor)
                    return;
                const sameView = wanted !== "" && timelineLoader.loadedFor.startsWith(layoutState.contentKey + "@");
                timelineLoader.loadedFor = wanted;
                if (sameView && timelineLoader.reportedByTimeline)
                    return;
                if (wanted === "")
                    timelineLoader.source = "";
                else
                    timelineLoader.setSource("qrc:/Orvane/OrvaneTimelineWidget.qml", {
                        objectName: "verticalTimeline",
                        initialStartDay: layoutState.startDay,
                        initialDaysCount: layoutState.daysCount,
                        forceDaysMode: true,
                        hideDayNavBar: true
                    });
            }

            Connections {
                target: layoutState
                function onChanged() {
                    timelineLoader.follow();
                }
            }

            // What the timeline reports; the state applies a new count or
            // view only after the timeline's handler has returned.
            Connections {
                target: timelineLoader.item
                ignoreUnknownSignals: true
                function onStartDayChanged(day) {
                    timelineLoader.reportedByTimeline = true;
                    layoutState.timelineStartDayChanged(day);
                    timelineLoader.reportedByTimeline = false;
                }
                function onDaysCountChanged(count) {
                    layoutState.timelineDaysCountChanged(count);
                }
                function onViewModeChanged(list) {
                    layoutState.timelineViewModeChanged(list);
                }
            }

            Component.onCompleted: timelineLoader.follow()
        }

        // The horizontal timeline follows the start day as it changes; a
        // new content key builds it afresh.
        Loader {
            id: stripLoader

            property string loadedFor

            objectName: "horizontalTimelineLoader"
            anchors.fill: parent

            function follow() {
                const wanted = layoutState.content === 1 ? layoutState.contentKey : "";
                if (wanted === stripLoader.loadedFor)
                    return;
                stripLoader.loadedFor = wanted;
                if (wanted === "")
                    stripLoader.source = "";
                else
                    stripLoader.setSource("qrc:/Orvane/HorizontalTimelineWidget.qml", {
                        objectName: "horizontalTimeline",
                        startDay: layoutState.startDay
                    });
            }

            Binding {
                target: stripLoader.item
                property: "startDay"
                value: layoutState.startDay
                when: stripLoader.item !== null
            }

            Connections {
                target: layoutState
                function onChanged() {
                    stripLoader.follow();
                }
            }

            Component.onCompleted: stripLoader.follow()
        }
    }
}
