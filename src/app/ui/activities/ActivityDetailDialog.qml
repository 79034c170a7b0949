import QtQuick
import Orvane

// The desktop form of the detail page: a floating card 560 wide and at most
// 65 % of the window high, its text at 0.88; dismissing it saves the form.
Rectangle {
    id: dialog

    property OverlayEntry entry
    property var extra
    readonly property alias page: page

    objectName: "activityDetailDialog"
    // A window narrowed below the card while it is open keeps it inside,
    // with a margin on each side, instead of cutting off "Готово" and the
    // close button.
    width: ResponsiveUtils.dialogWidth(ActivityDetailOverlay.dialogWidth, dialog.Window.width)
    height: Math.min(page.contentHeight, dialog.Window.height * ActivityDetailOverlay.dialogMaxHeightFraction)
    radius: DetailStyle.dialogRadius
    color: Theme.theme.scaffoldBackground
    border.width: 1
    border.color: Theme.colors.border
    clip: true

    ActivityDetailPage {
        id: page
        anchors.fill: parent
        extra: dialog.extra
        autoSaveOnPop: true
        routed: false
        entry: dialog.entry
        textScale: ActivityDetailOverlay.textScale
    }
}
