pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// A row with a segmented button under its title: one segment per label,
// exactly one selected; a tap reports the segment's index.
Item {
    id: root

    property string icon
    property string title
    property var options: []
    property int selectedIndex: 0
    readonly property bool compact: SettingsRowMetrics.isCompactWidth(root.Window.width)
    readonly property real inset: root.compact ? 14 : 16
    readonly property real verticalInset: root.compact ? 8 : 12

    signal selected(int index)

    objectName: "segmentedTile"
    width: parent ? parent.width : 0
    height: body.height + 2 * root.verticalInset

    IconGlyph {
        id: glyph
        x: root.inset
        y: root.verticalInset
        name: root.icon
        size: root.compact ? 18 : 20
        color: Theme.colors.accent
    }

    Column {
        id: body
        anchors.left: glyph.right
        anchors.leftMargin: root.compact ? 10 : 12
        anchors.right: parent.right
        anchors.rightMargin: root.inset
        y: root.verticalInset
        spacing: 8

        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.colors.textPrimary
            font.pixelSize: root.compact ? 14 : 15
            font.weight: Font.DemiBold
        }

        Rectangle {
            width: parent.width
            height: 36
            radius: 18
            color: "transparent"
            border.width: 1
            border.color: Theme.colors.border
            clip: true

            Row {
                anchors.fill: parent

                Repeater {
                    model: root.options

                    delegate: Rectangle {
                        id: segment
                        required property int index
                        required property string modelData
                        readonly property bool chosen: segment.index === root.selectedIndex
                        objectName: "segment" + segment.index
                        width: parent.width / Math.max(1, root.options.length)
                        height: parent.height
                        radius: 18
                        color: segment.chosen ? Theme.withAlpha(Theme.colors.accent, 0.18) : "transparent"

                        Row {
                            anchors.centerIn: parent
                            spacing: 4

                            IconGlyph {
                                visible: segment.chosen
                                name: "check"
                                size: 16
                                anchors.verticalCenter: parent.verticalCenter
                                color: Theme.colors.accent
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: segment.modelData
                                textFormat: Text.PlainText
                                color: Theme.colors.textPrimary
                                font.pixelSize: root.compact ? 12 : 13
                                font.weight: Font.Medium
                            }
                        }

                        TapHandler {
                            onTapped: root.selected(segment.index)
                        }
                    }
                }
            }
        }
    }
}
