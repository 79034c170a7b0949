import QtQuick
import QtQuick.Controls.Basic as Controls
import Orvane

// The row between the title and the view: the range in view with its
// chevrons, the four modes and, in days mode, the days slider. It shows the
// layout's state and reports every action to it.
Item {
    id: root

    required property ActivitiesDesktopLayoutState layoutState
    readonly property bool daysMode: root.layoutState.displayMode === 2

    objectName: "desktopModeBar"
    height: 36

    component RoundButton: Rectangle {
        id: button

        property string icon
        signal clicked()

        width: 30
        height: 30
        radius: 15
        color: Theme.colors.surfaceVariant

        IconGlyph {
            anchors.centerIn: parent
            name: button.icon
            size: 20
            color: Theme.colors.textSecondary
        }

        TapHandler {
            onTapped: button.clicked()
        }
    }

    component ModeButton: Rectangle {
        id: modeButton

        required property ActivitiesDesktopLayoutState layoutState
        required property int mode
        required property string icon
        readonly property bool current: modeButton.layoutState.displayMode === modeButton.mode

        objectName: "modeButton" + modeButton.mode
        width: 30
        height: 30
        radius: 15
        color: modeButton.current ? Theme.colors.activitiesAccent : "transparent"

        Behavior on color {
            ColorAnimation { duration: 200 }
        }

        IconGlyph {
            anchors.centerIn: parent
            name: modeButton.icon
            size: 18
            color: modeButton.current ? "white" : Theme.colors.textSecondary
        }

        TapHandler {
            onTapped: modeButton.layoutState.chooseMode(modeButton.mode)
        }
    }

    Row {
        id: row

        x: 45
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        RoundButton {
            objectName: "previousButton"
            anchors.verticalCenter: parent.verticalCenter
            icon: "chevron_left"
            onClicked: root.layoutState.previous()
        }

        // As wide as the widest label, so that the buttons after it never
        // move under the pointer when the label changes.
        Text {
            id: dateLabel

            objectName: "dateLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.ceil(Math.max(widestRange.advanceWidth, widestMonth.advanceWidth, widestDay.advanceWidth))
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.layoutState.dateLabel
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.weight: Font.Bold
            font.letterSpacing: -0.3
            color: Theme.isDark ? "white" : "black"

            TextMetrics { id: widestRange; font: dateLabel.font; text: "28 нояб. – 11 дек. 2027" }
            TextMetrics { id: widestMonth; font: dateLabel.font; text: "17–30 сентября 2027" }
            TextMetrics { id: widestDay; font: dateLabel.font; text: "28 сентября 2027" }

            TapHandler {
                onTapped: root.layoutState.today()
            }
        }

        RoundButton {
            objectName: "nextButton"
            anchors.verticalCenter: parent.verticalCenter
            icon: "chevron_right"
            onClicked: root.layoutState.next()
        }

        Rectangle {
            objectName: "modeSelector"
            anchors.verticalCenter: parent.verticalCenter
            width: modes.width + 8
            height: 36
            radius: 18
            color: Theme.colors.surfaceVariant

            Row {
                id: modes

                anchors.centerIn: parent
                spacing: 2

                ModeButton { layoutState: root.layoutState; mode: 0; icon: "timeline" }
                ModeButton { layoutState: root.layoutState; mode: 1; icon: "view_list" }
                ModeButton { layoutState: root.layoutState; mode: 2; icon: "view_week" }
                ModeButton { layoutState: root.layoutState; mode: 3; icon: "calendar_month" }
            }
        }

        Controls.Slider {
            id: slider

            objectName: "daysSlider"
            visible: root.daysMode
            anchors.verticalCenter: parent.verticalCenter
            // 220 wide where the bar has room; a narrower window shrinks it
            // so that it and its days text stay inside the bar.
            width: Math.max(48, Math.min(220, root.width - row.x - slider.x - row.spacing - daysText.implicitWidth - 16))
            from: 1
            to: 14
            stepSize: 1
            snapMode: Controls.Slider.SnapAlways
            value: root.layoutState.sliderDays
            onMoved: root.layoutState.slide(slider.value)

            background: Item {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - 1.5
                width: slider.availableWidth
                height: 3

                Rectangle {
                    anchors.fill: parent
                    radius: 1.5
                    color: Theme.colors.surfaceVariant
                }

                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 1.5
                    color: Theme.colors.activitiesAccent
                }
            }

            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - 16)
                y: slider.topPadding + slider.availableHeight / 2 - 8
                width: 16
                height: 16
                radius: 8
                color: Theme.colors.activitiesAccent
            }
        }

        Text {
            id: daysText
            objectName: "daysText"
            visible: root.daysMode
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: -6
            text: root.layoutState.daysText
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Bold
            color: Theme.colors.textSecondary
        }
    }
}
