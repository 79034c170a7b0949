import QtQuick
import Orvane

// The activities section of the main page: the desktop layout on a window at
// least 600 wide, the narrow one below.
Item {
    id: root

    property real leftInset: 0
    readonly property bool desktop: root.Window.width >= 600

    signal profileTapped()

    // The shell's answer to a search: only the narrow layout's timeline
    // scrolls; on the desktop layout it does nothing.
    function scrollToActivity(activity) {
        if (!root.desktop)
            mobile.scrollToActivity(activity)
    }

    objectName: "activitiesPage"

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    ActivitiesDesktopLayout {
        anchors.fill: parent
        visible: root.desktop
        horizontalPadding: root.leftInset
    }

    ActivitiesMobileLayout {
        id: mobile

        anchors.fill: parent
        visible: !root.desktop
        onProfileTapped: root.profileTapped()
    }
}
