import QtQuick
import Orvane

// The small bar at the top of a bottom sheet.
Item {
    implicitWidth: 36
    implicitHeight: 4

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 36
        height: 4
        radius: 2
        color: Theme.isDark ? Theme.colors.surfaceElevated : Theme.colors.border
    }
}
