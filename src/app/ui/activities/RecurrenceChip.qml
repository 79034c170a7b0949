import QtQuick
import Orvane

// One rounded choice of the recurrence editor: the selected chip in the
// activities accent, the others on the neutral surface. A round chip
// (a weekday) is filled with the accent when selected.
InstantPressedFeedback {
    id: chip

    property string caption
    property bool selected: false
    property bool round: false
    property bool compact: false
    property real textScale: 1
    // The whole pixel size the caption is drawn at: its full size unless
    // the row gives the chip less room than that needs.
    property real captionPixelSize: Math.floor(chip.captionSize)
    // The caption's own width, which a round chip must leave room for.
    readonly property real captionWidth: label.implicitWidth
    readonly property real captionSize: (chip.compact ? 12 : 13) * chip.textScale
    // The caption's width at its full size in the selected chip's bolder
    // weight, whatever the selection: a row sizes its captions by it.
    readonly property real boldCaptionWidth: boldCaption.advanceWidth

    implicitWidth: chip.round ? chip.implicitHeight : label.implicitWidth + (chip.compact ? 20 : 24)
    implicitHeight: chip.compact ? 30 : 34
    radius: height / 2

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: chip.selected ? (chip.round ? Theme.colors.activitiesAccent : Theme.withAlpha(Theme.colors.activitiesAccent, 0.16))
                             : Theme.colors.surfaceVariant
        border.width: 1
        border.color: chip.selected ? Theme.colors.activitiesAccent : Theme.colors.border
    }

    Text {
        id: label
        objectName: "chipCaption"
        anchors.centerIn: parent
        // A round chip's caption sits in the middle of the circle and may
        // take nearly its whole width.
        width: Math.min(implicitWidth, chip.width - (chip.round ? 4 : EqualChipRow.captionInset))
        horizontalAlignment: Text.AlignHCenter
        text: chip.caption
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: chip.selected ? (chip.round ? "white" : Theme.colors.activitiesAccent) : Theme.colors.textSecondary
        font.pixelSize: chip.captionPixelSize
        font.weight: chip.selected ? Font.DemiBold : Font.Medium
    }

    TextMetrics {
        id: boldCaption
        font.family: label.font.family
        font.pixelSize: chip.captionSize
        font.weight: Font.DemiBold
        text: chip.caption
    }
}
