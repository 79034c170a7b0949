import QtQuick
import Orvane

// A three-day timeline of the hour grid, without a holder of its own: the
// test hands its lists and its recording holder to the controller and editor.
Rectangle {
    id: root

    readonly property OrvaneTimelineWidget widget: timelineWidget

    width: 1000
    height: 700
    color: Theme.theme.scaffoldBackground

    OrvaneTimelineWidget {
        id: timelineWidget
        anchors.fill: parent
        activitiesBloc: null
        settingsBloc: null
        initialDaysCount: 3
        forceDaysMode: true
    }
}
