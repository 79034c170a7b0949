import QtQuick
import Orvane

// Hosts the shell in a plain item so that a test can pick the theme, with
// an overlay host over it, as the program's window has.
Item {
    id: host

    required property var controller
    property int themeMode: 0

    Component.onCompleted: Theme.mode = host.themeMode

    MainPage {
        anchors.fill: parent
        controller: host.controller
        overlayHost: overlays
    }

    OverlayLayer {
        id: overlays

        objectName: "overlays"
        anchors.fill: parent
    }
}
