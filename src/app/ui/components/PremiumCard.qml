import QtQuick
import Orvane

// The rounded card frame of rows, settings groups and cards. Leave color
// undefined for the default fill (which also shows the thin border).
Item {
    id: root

    default property alias content: inner.data
    property real padding: 0
    property var color: undefined
    // A tappable card reacts like InstantPressedFeedback and emits tapped().
    property bool tappable: false
    readonly property bool desktop: ResponsiveUtils.isDesktopWidth(root.Window.width)
    readonly property real radius: PremiumCardStyle.radius(root.desktop)

    signal tapped()

    implicitWidth: inner.childrenRect.width + 2 * root.padding
    implicitHeight: inner.childrenRect.height + 2 * root.padding

    InstantPressedFeedback {
        anchors.fill: parent
        interactive: root.tappable
        radius: root.radius
        highlightColor: PremiumCardStyle.highlight(root.desktop, Theme.isDark)
        onTapped: root.tapped()

        Rectangle {
            objectName: "frame"
            anchors.fill: parent
            radius: root.radius
            color: PremiumCardStyle.fillFor(root.color, Theme.colors)
            border.width: PremiumCardStyle.borderWidthFor(root.color, Theme.colors)
            border.color: PremiumCardStyle.borderColor(Theme.colors)
            Behavior on color { ColorAnimation { duration: 200 } }
        }

        Item {
            id: inner
            anchors.fill: parent
            anchors.margins: root.padding
        }
    }
}
