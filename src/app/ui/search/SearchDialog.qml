import QtQuick
import Orvane

// The wide form of the search: a 560-wide panel (less in a narrower window)
// at most 65 % of the window high, the query field on top, a divider, then
// the results.
Item {
    id: root

    property OverlayEntry entry
    property SearchOverlayController controller
    // What lies behind the panel, drawn blurred under its fill; none keeps
    // the fill opaque.
    property Item backdrop: null
    readonly property real maxHeight: root.Window.height * 0.65

    objectName: "searchDialog"
    // A window narrowed while the search is open keeps the panel inside,
    // with a margin on each side.
    width: ResponsiveUtils.dialogWidth(560, root.Window.width)
    height: Math.min(field.height + divider.height + results.naturalHeight, root.maxHeight)

    BackdropBlur {
        id: blur
        anchors.fill: parent
        backdrop: root.backdrop
        radius: 24
        sigma: 24
    }

    Rectangle {
        id: panel
        objectName: "searchPanel"
        anchors.fill: parent
        radius: 24
        // Frosted where the backdrop is blurred, opaque where it cannot be.
        color: Theme.withAlpha(Theme.colors.surfaceElevated, blur.active ? 0.86 : 1)
        border.width: 1
        border.color: Theme.colors.border
    }

    SearchField {
        id: field
        width: parent.width
        controller: root.controller
    }

    Rectangle {
        id: divider
        anchors.top: field.bottom
        width: parent.width
        height: 1
        color: Theme.colors.border
    }

    SearchResultsList {
        id: results
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        width: parent.width
        controller: root.controller
    }

    // The field takes the focus once the dialog has been drawn.
    Timer {
        interval: 0
        running: true
        onTriggered: field.focusField()
    }
}
