import QtQuick
import Orvane

// The floating pill shown once the day navigation has scrolled away: the
// same steps, range label and mode picker on frosted glass.
Item {
    id: root

    required property TimelineController controller
    property bool wide: true
    // From the left edge to the pill; the right edge keeps 20.
    property real leftMargin: 20
    property Item backdrop: null
    readonly property bool calendar: root.controller.displayMode === 2

    height: 48

    component Pill: Rectangle {
        id: pill
        default property alias content: inner.data
        property real padding: 6
        property Item backdropItem: null
        objectName: "floatingPill"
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

    // Previous, the range label and next; the label is centred in the free
    // width when the steps pill stretches.
    component Steps: Row {
        id: steps
        // The label's width when stretched; -1 for its own.
        property real stretchTo: -1
        // The room for the label; a full range that does not fit it is
        // shown in its brief form. -1 for any room.
        property real room: steps.stretchTo
        required property TimelineController controller
        TimelineIconButton {
            icon: "chevron_left"
            onTapped: steps.controller.previous()
        }
        Text {
            id: label
            objectName: "pillLabel"
            // Unstretched, the label keeps its implicit width (binding to
            // it would loop through the elide).
            width: steps.stretchTo >= 0 ? steps.stretchTo : undefined
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 6
            rightPadding: 6
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: steps.room < 0 || fullLabel.advanceWidth + leftPadding + rightPadding <= steps.room
                  ? steps.controller.rangeLabel : steps.controller.briefRangeLabel
            textFormat: Text.PlainText
            color: Theme.isDark ? "white" : "black"
            font.pixelSize: 15
            font.weight: Font.Bold
            font.letterSpacing: -0.3
            TapHandler { onTapped: steps.controller.titleTap() }

            TextMetrics {
                id: fullLabel
                font: label.font
                text: steps.controller.rangeLabel
            }
        }
        TimelineIconButton {
            icon: "chevron_right"
            onTapped: steps.controller.next()
        }
    }

    // Timeline view, wide window: one pill with everything.
    Pill {
        x: root.leftMargin
        visible: !root.calendar && root.wide && !root.controller.listView
        backdropItem: root.backdrop
        Steps { controller: root.controller }
        TimelineModePicker {
            controller: root.controller
            filled: false
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // Narrow timeline view and the list view: steps and picker apart.
    Item {
        id: split
        x: root.leftMargin
        width: root.width - root.leftMargin - 20
        height: 48
        visible: !root.calendar && (!root.wide || root.controller.listView)
        readonly property bool stretch: !root.controller.listView

        Pill {
            id: stepsPill
            backdropItem: root.backdrop
            Steps {
                readonly property real free: Math.max(0, split.width - pickerPill.width - 8 - 2 * stepsPill.padding - 2 * 36)
                controller: root.controller
                stretchTo: split.stretch ? free : -1
                room: free
            }
        }
        Pill {
            id: pickerPill
            anchors.right: parent.right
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
