import QtQuick
import Orvane

// The colour row: a "none" circle and the ten fixed colours.
Item {
    id: root

    required property ActivityDetailPageState form

    width: parent ? parent.width : 0
    height: flow.implicitHeight + 20

    IconGlyph {
        id: palette
        x: DetailStyle.rowPadding
        y: 10 + (DetailStyle.colorCircle - size) / 2
        name: "palette"
        size: DetailStyle.rowIconSize
        color: Theme.colors.textSecondary
    }

    Flow {
        id: flow
        anchors.left: palette.right
        anchors.leftMargin: DetailStyle.rowGap
        anchors.right: parent.right
        anchors.rightMargin: DetailStyle.rowPadding
        y: 10
        spacing: 8

        InstantPressedFeedback {
            objectName: "noColor"
            width: DetailStyle.colorCircle
            height: DetailStyle.colorCircle
            radius: width / 2
            onTapped: root.form.setColor(-1)

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: root.form.colorValue < 0 ? 2 : 1
                border.color: root.form.colorValue < 0 ? Theme.colors.textPrimary : Theme.colors.border
            }

            IconGlyph {
                anchors.centerIn: parent
                name: "do_not_disturb"
                size: 16
                color: Theme.colors.textTertiary
            }
        }

        Repeater {
            model: root.form.colorChoices

            delegate: InstantPressedFeedback {
                id: circle
                required property var modelData
                readonly property bool selected: root.form.colorValue === circle.modelData.value
                objectName: "colorChoice"
                width: DetailStyle.colorCircle
                height: DetailStyle.colorCircle
                radius: width / 2
                onTapped: root.form.setColor(circle.modelData.value)

                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width + 6
                    height: parent.height + 6
                    radius: width / 2
                    visible: circle.selected
                    color: Theme.withAlpha(circle.modelData.color, 0.5)
                }

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: circle.modelData.color
                    border.width: circle.selected ? DetailStyle.colorSelectedRing : 0
                    border.color: Theme.colors.textPrimary
                }
            }
        }
    }
}
