pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// A row with a stepped slider: the title and the value label over it. The
// slider reports where it is held, from 0 to 1; the owner steps the value.
Item {
    id: root

    property string icon
    property string title
    property string valueLabel
    property real value
    property real minimum: 0
    property real maximum: 1
    property int divisions: 10
    readonly property bool compact: SettingsRowMetrics.isCompactWidth(root.Window.width)
    readonly property real inset: root.compact ? 14 : 16
    readonly property real verticalInset: root.compact ? 8 : 12

    signal moved(real fraction)

    objectName: "sliderTile"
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

        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, valueText.implicitHeight)

            Text {
                id: titleText
                anchors.left: parent.left
                anchors.right: valueText.left
                anchors.rightMargin: 8
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.colors.textPrimary
                font.pixelSize: root.compact ? 14 : 15
                font.weight: Font.DemiBold
            }

            Text {
                id: valueText
                objectName: "sliderValueLabel"
                anchors.right: parent.right
                text: root.valueLabel
                textFormat: Text.PlainText
                color: Theme.colors.accent
                font.pixelSize: root.compact ? 13 : 14
                font.weight: Font.DemiBold
            }
        }

        Item {
            id: track
            objectName: "sliderTrack"
            readonly property real thumbRadius: 9
            readonly property real position: root.maximum > root.minimum
                ? Math.max(0, Math.min(1, (root.value - root.minimum) / (root.maximum - root.minimum))) : 0
            width: parent.width
            height: 28

            Rectangle {
                x: track.thumbRadius
                width: track.width - 2 * track.thumbRadius
                height: 4
                radius: 2
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.colors.surfaceVariant
            }
            Rectangle {
                x: track.thumbRadius
                width: (track.width - 2 * track.thumbRadius) * track.position
                height: 4
                radius: 2
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.colors.accent
            }
            Repeater {
                model: root.divisions + 1

                delegate: Rectangle {
                    id: tick
                    required property int index
                    x: track.thumbRadius + (track.width - 2 * track.thumbRadius) * tick.index / root.divisions - 1
                    width: 2
                    height: 2
                    radius: 1
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.withAlpha(Theme.colors.textPrimary, 0.3)
                }
            }
            Rectangle {
                objectName: "sliderThumb"
                x: (track.width - 2 * track.thumbRadius) * track.position
                width: 2 * track.thumbRadius
                height: width
                radius: track.thumbRadius
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.colors.accent
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                function report(mouseX) {
                    const span = Math.max(1, track.width - 2 * track.thumbRadius)
                    root.moved(Math.max(0, Math.min(1, (mouseX - track.thumbRadius) / span)))
                }
                onPressed: mouse => report(mouse.x)
                onPositionChanged: mouse => report(mouse.x)
            }
        }
    }
}
