import QtQuick
import QtQuick.Templates as T
import Orvane

// The desktop scrollbar: a thin rounded thumb without a track, shown while
// its scrollable moves, under the pointer and while dragged; phones get none.
T.ScrollBar {
    id: control

    // Set by the owner while it scrolls (and a moment after).
    property bool scrolling: false
    readonly property bool thumbShown: control.size < 1
        && (control.hovered || control.pressed || control.scrolling)

    visible: SmoothScrollBehavior.scrollbarShown && control.size < 1
    padding: 2
    implicitWidth: control.vertical
        ? SmoothScrollBehavior.scrollbarThickness + control.leftPadding + control.rightPadding
        : 0
    implicitHeight: control.vertical
        ? 0
        : SmoothScrollBehavior.scrollbarThickness + control.topPadding + control.bottomPadding
    policy: SmoothScrollBehavior.scrollbarPolicy
    minimumSize: SmoothScrollBehavior.scrollbarMinimumSize(control.vertical
        ? control.availableHeight : control.availableWidth)

    contentItem: Rectangle {
        objectName: "scrollThumb"
        implicitWidth: SmoothScrollBehavior.scrollbarThickness
        implicitHeight: SmoothScrollBehavior.scrollbarThickness
        radius: SmoothScrollBehavior.scrollbarRadius
        color: SmoothScrollBehavior.thumbColor(Theme.theme.colorScheme.onSurface, control.hovered,
            control.pressed)
        opacity: control.thumbShown ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: SmoothScrollBehavior.scrollbarFadeMs
            }
        }
    }
}
