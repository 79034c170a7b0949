import QtQuick
import Orvane

// The day navigation at the top of the scrolling content: previous, the
// range title (a tap goes to today), next, the mode picker and, in the days
// mode, the days slider (beside them when wide, under them when narrow).
Item {
    id: root

    required property TimelineController controller
    property bool wide: true
    readonly property color titleColor: Theme.isDark ? "white" : "black"

    implicitHeight: (root.wide ? wideRow.height : narrow.height) + 4
    height: root.visible ? implicitHeight : 0

    Row {
        id: wideRow
        visible: root.wide
        x: 20
        spacing: 0

        TimelineIconButton {
            objectName: "navPrevious"
            icon: "chevron_left"
            onTapped: root.controller.previous()
        }
        Item { width: 16; height: 1 }
        Text {
            objectName: "navTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller.rangeLabel
            textFormat: Text.PlainText
            color: root.titleColor
            font.pixelSize: 16
            font.weight: Font.Bold
            font.letterSpacing: -0.3
            TapHandler { onTapped: root.controller.titleTap() }
        }
        Item { width: 16; height: 1 }
        TimelineIconButton {
            objectName: "navNext"
            icon: "chevron_right"
            onTapped: root.controller.next()
        }
        Item { width: 8; height: 1 }
        TimelineModePicker {
            controller: root.controller
            anchors.verticalCenter: parent.verticalCenter
        }
        Item { width: 10; height: 1; visible: root.controller.showsSlider }
        TimelineDaysCountSlider {
            visible: root.controller.showsSlider
            width: 220
            controller: root.controller
            compact: true
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Column {
        id: narrow
        visible: !root.wide
        x: 20
        width: root.width - 40
        spacing: 8

        Row {
            width: narrow.width
            TimelineIconButton {
                id: narrowPrevious
                icon: "chevron_left"
                iconSize: 20
                onTapped: root.controller.previous()
            }
            Text {
                objectName: "narrowNavTitle"
                width: Math.max(0, narrow.width - narrowPrevious.width - narrowNext.width - 8 - narrowPicker.width)
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: root.controller.rangeLabel
                textFormat: Text.PlainText
                // A range does not fit one line on a phone; cut, it lost its month and year.
                wrapMode: Text.Wrap
                color: root.titleColor
                font.pixelSize: 16
                font.weight: Font.Bold
                font.letterSpacing: -0.3
                TapHandler { onTapped: root.controller.titleTap() }
            }
            TimelineIconButton {
                id: narrowNext
                icon: "chevron_right"
                iconSize: 20
                onTapped: root.controller.next()
            }
            Item { width: 8; height: 1 }
            TimelineModePicker {
                id: narrowPicker
                controller: root.controller
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        TimelineDaysCountSlider {
            objectName: "narrowDaysSlider"
            visible: root.controller.showsSlider
            width: narrow.width
            controller: root.controller
            compact: false
        }
    }
}
