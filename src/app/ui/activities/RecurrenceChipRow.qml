pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// A group of recurrence chips ({caption, selected} each): wrapping, centred
// in one row, or side by side in equal widths across the row (their
// captions shrunk alike to fit, but never below a readable size: the row
// breaks into lines of fewer, wider chips first). Chip i is named
// `<namePrefix>i`.
Item {
    id: root

    property var chips: []
    property string namePrefix
    property bool equalWidths: false
    property bool centred: false
    property bool round: false
    property bool compact: false
    property real textScale: 1
    readonly property real spacing: root.compact ? 4 : 6
    // Seven weekdays fit one line down to the narrowest column, but never
    // so small that a caption is cut (they wrap instead).
    readonly property real roundSize: Math.max(24, Math.ceil(root.widestCaption) + 4,
        Math.min(root.compact ? 30 : 36, Math.floor((root.width - 6 * root.spacing) / 7)))
    readonly property int count: root.chips.length
    // The captions' full size, as each chip draws it.
    readonly property real captionSize: (root.compact ? 12 : 13) * root.textScale
    property real widestCaption: 0
    property real widestBoldCaption: 0
    readonly property real equalWidth: EqualChipRow.chipWidthFor(root.count, root.width, root.spacing,
                                                                 root.widestBoldCaption, root.captionSize)
    readonly property real equalCaptionSize: EqualChipRow.captionPixelSizeFor(root.count, root.width, root.spacing,
                                                                              root.widestBoldCaption, root.captionSize)

    signal chipTapped(int index)

    width: parent ? parent.width : 0
    height: flow.height

    Flow {
        id: flow
        // Centred: the one line shifted by half the room it leaves; the
        // chips are laid out the same either way.
        x: root.centred ? Math.max(0, (root.width - flow.childrenRect.width) / 2) : 0
        width: root.width
        spacing: root.spacing

        Repeater {
            // By count, so a change of the selection keeps the chips (and a
            // press in progress on one of them).
            model: root.count

            delegate: RecurrenceChip {
                id: chip
                required property int index
                readonly property var chipData: root.chips[chip.index] || ({})
                objectName: root.namePrefix + chip.index
                caption: chip.chipData.caption || ""
                selected: chip.chipData.selected || false
                round: root.round
                compact: root.compact
                textScale: root.textScale
                width: root.equalWidths ? root.equalWidth : (root.round ? root.roundSize : chip.implicitWidth)
                height: root.round ? root.roundSize : chip.implicitHeight
                captionPixelSize: root.equalWidths ? root.equalCaptionSize : Math.floor(chip.captionSize)
                onCaptionWidthChanged: root.widestCaption = Math.max(root.widestCaption, chip.captionWidth)
                onBoldCaptionWidthChanged: root.widestBoldCaption = Math.max(root.widestBoldCaption, chip.boldCaptionWidth)
                Component.onCompleted: {
                    root.widestCaption = Math.max(root.widestCaption, chip.captionWidth)
                    root.widestBoldCaption = Math.max(root.widestBoldCaption, chip.boldCaptionWidth)
                }
                onTapped: root.chipTapped(chip.index)
            }
        }
    }
}
