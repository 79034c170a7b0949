import QtQuick
import Orvane

// The horizontal strip without a holder of its own: the test hands its
// lists and its recording holder to the controller and editor.
Rectangle {
    id: root

    property int themeMode: 0
    readonly property HorizontalTimelineWidget widget: strip

    width: 1000
    height: 420
    color: Theme.theme.scaffoldBackground
    Component.onCompleted: Theme.mode = root.themeMode

    HorizontalTimelineWidget {
        id: strip
        anchors.fill: parent
        activitiesBloc: null
        settingsBloc: null
        startDay: new Date()
    }
}
