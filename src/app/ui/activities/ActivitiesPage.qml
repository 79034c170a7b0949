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
        if (!root.desktop && layoutLoader.item)
            layoutLoader.item.scrollToActivity(activity)
    }

    objectName: "activitiesPage"

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    Loader {
        id: layoutLoader

        anchors.fill: parent
        sourceComponent: root.desktop ? desktopLayout : mobileLayout
    }

    Component {
        id: desktopLayout

        ActivitiesDesktopLayout {
            horizontalPadding: root.leftInset
            function scrollToActivity(activity) { }
        }
    }

    Component {
        id: mobileLayout

        ActivitiesMobileLayout {
            onProfileTapped: root.profileTapped()
        }
    }
}
