import QtQuick
import Orvane

// The floating pill shown once the day navigation has scrolled away: the
// same steps, range label and mode picker on frosted glass.
Item {
    id: root

    required property TimelineController controller
    property bool wide: true
    property Item backdrop: null
    readonly property bool calendar: root.controller.displayMode === 2

    height: 48

    component Pill: Rectangle {
        id: pill
        default property alias content: inner.data
        property real padding: 6
        property Item backdropItem: null
        width: inner.childrenRect.width + 2 * pill.padding
        height: 48
        radius: 100
        color: Theme.colors.glassBackground
        border.width: 1
        border.color: Theme.colors.glassBorder
        BackdropBlur {
            anchors.fill: parent
            backdrop: pill.backdropItem
            radius: pill.radius
            sigma: 20
        }
        Row {
            id: inner
            x: pill.padding
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
        }
    }

    Row {
        x: 20
        spacing: 8
        visible: !root.calendar
        Pill {
            backdropItem: root.backdrop
            TimelineIconButton {
                icon: "chevron_left"
                onTapped: root.controller.previous()
            }
            Text {
                objectName: "pillLabel"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 6
                rightPadding: 6
                text: root.controller.rangeLabel
                textFormat: Text.PlainText
                color: Theme.isDark ? "white" : "black"
                font.pixelSize: 15
                font.weight: Font.Bold
                font.letterSpacing: -0.3
                TapHandler { onTapped: root.controller.titleTap() }
            }
            TimelineIconButton {
                icon: "chevron_right"
                onTapped: root.controller.next()
            }
        }
        Pill {
            backdropItem: root.backdrop
            TimelineModePicker {
                controller: root.controller
                filled: false
            }
        }
    }

    Pill {
        backdropItem: root.backdrop
        visible: root.calendar
        anchors.right: parent.right
        anchors.rightMargin: 20
        TimelineModePicker {
            controller: root.controller
            filled: false
        }
    }
}
