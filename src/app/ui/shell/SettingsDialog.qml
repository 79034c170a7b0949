import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// The settings on a desktop window, opened by the main page through the
// window's overlay host: a raised panel 560 wide (less in a narrower window)
// and 65 % of the window high
// (its border, shadow and blurred backdrop drawn here), holding the settings
// page clipped to its corners. Changes of its size animate over 200 ms; its
// colours follow the theme's own 200 ms change.
Item {
    id: root

    // The item behind the dialog (the shell), blurred through the panel.
    property Item backdrop: null
    // Set by the overlay host; the page's back button closes it.
    property OverlayEntry entry: null
    readonly property real windowHeight: root.Window.height
    readonly property real windowWidth: root.Window.width
    readonly property bool shaders: GraphicsInfo.shaderType === GraphicsInfo.RhiShader
    readonly property real cornerRadius: 24
    // The first size comes at once; later ones (a resized window) animate.
    property bool animateSize: false

    objectName: "settingsDialog"
    // A window narrowed while the dialog is open keeps it inside, with a
    // margin on each side, instead of cutting off its left and right.
    width: ResponsiveUtils.dialogWidth(560, root.windowWidth)
    height: Math.round(root.windowHeight * 0.65)

    Timer {
        interval: 0
        running: !root.animateSize && root.windowHeight > 0
        onTriggered: root.animateSize = true
    }

    Behavior on width {
        enabled: root.animateSize

        NumberAnimation {
            duration: 200
        }
    }
    Behavior on height {
        enabled: root.animateSize

        NumberAnimation {
            duration: 200
        }
    }

    component RoundedMask: OpacityMask {
        id: roundedMask

        maskSource: maskShape

        Rectangle {
            id: maskShape

            width: roundedMask.width
            height: roundedMask.height
            radius: 24
            visible: false
        }
    }

    // The shadow: black at 35 %, 16 below, softened over 48.
    Loader {
        active: root.shaders
        x: 0
        y: 16
        width: root.width
        height: root.height
        sourceComponent: shadowComponent
    }

    Component {
        id: shadowComponent

        RectangularGlow {
            glowRadius: 48
            spread: 0
            color: Qt.rgba(0, 0, 0, 0.35)
            cornerRadius: 24 + 48
        }
    }

    BackdropBlur {
        anchors.fill: parent
        backdrop: root.backdrop
        radius: root.cornerRadius
        sigma: 24
    }

    Rectangle {
        id: surface
        objectName: "settingsDialogSurface"
        anchors.fill: parent
        radius: root.cornerRadius
        color: Theme.colors.surfaceElevated
    }

    // The page, clipped to the corners: by a mask where shaders run, else to
    // the panel's rectangle.
    Item {
        id: pageClip

        anchors.fill: parent
        clip: true
        layer.enabled: root.shaders
        layer.effect: RoundedMask {}

        SettingsPage {
            anchors.fill: parent
            holder: root.entry
            groundColor: surface.color
            groundRadius: root.cornerRadius
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.border
    }

}
