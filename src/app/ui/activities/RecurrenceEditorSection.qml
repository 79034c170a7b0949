import QtQuick
import Orvane

// The recurrence editor under the periodicity row: the unit, the interval,
// the weekdays, the monthly pattern and its week, then how the series ends.
// Every tap goes to the form's recurrence editor; this only lays it out.
Column {
    id: root

    required property RecurrenceEditorView editor
    property bool compact: false
    property real textScale: 1

    objectName: "recurrenceEditor"
    x: DetailStyle.rowPadding
    width: parent ? parent.width - 2 * DetailStyle.rowPadding : 0
    topPadding: 10
    bottomPadding: 12
    spacing: 12
    visible: root.editor.visible

    RecurrenceChipRow {
        objectName: "unitChips"
        visible: root.editor.showsUnitChips
        chips: root.editor.unitChips
        namePrefix: "unitChip"
        centred: true
        compact: root.compact
        textScale: root.textScale
        onChipTapped: index => root.editor.selectUnit(index)
    }

    RecurrenceStepper {
        objectName: "intervalStepper"
        anchors.horizontalCenter: parent.horizontalCenter
        caption: "Каждые"
        text: root.editor.intervalText
        unit: root.editor.intervalUnit
        compact: root.compact
        availableWidth: root.width
        textScale: root.textScale
        onEdited: text => root.editor.editIntervalText(text)
        onStepped: step => root.editor.stepInterval(step)
    }

    RecurrenceChipRow {
        objectName: "weekdayChips"
        visible: root.editor.showsWeekdayChips
        chips: root.editor.weekdayChips
        namePrefix: "weekdayChip"
        round: true
        centred: true
        compact: root.compact
        textScale: root.textScale
        onChipTapped: index => root.editor.toggleWeekday(index)
    }

    RecurrenceChipRow {
        objectName: "patternChips"
        visible: root.editor.showsPatternChips
        chips: root.editor.patternChips
        namePrefix: "patternChip"
        compact: root.compact
        textScale: root.textScale
        onChipTapped: index => root.editor.selectPattern(index)
    }

    RecurrenceChipRow {
        objectName: "weekChips"
        visible: root.editor.showsWeekChips
        chips: root.editor.weekChips
        namePrefix: "weekChip"
        compact: root.compact
        textScale: root.textScale
        onChipTapped: index => root.editor.selectWeek(index)
    }

    FormDivider {
        x: -DetailStyle.rowPadding
        width: root.width + 2 * DetailStyle.rowPadding
    }

    RecurrenceChipRow {
        objectName: "endModeChips"
        chips: root.editor.endModeChips
        namePrefix: "endModeChip"
        equalWidths: true
        compact: root.compact
        textScale: root.textScale
        onChipTapped: index => root.editor.selectEndMode(index)
    }

    InstantPressedFeedback {
        id: endDateRow
        objectName: "endDateRow"
        width: root.width
        height: root.compact ? DetailStyle.rowHeightWide - 4 : DetailStyle.rowHeightNarrow - 6
        radius: DetailStyle.rowRadius
        visible: root.editor.showsEndDateRow
        onTapped: root.editor.tapEndDate()

        Rectangle {
            anchors.fill: parent
            radius: DetailStyle.rowRadius
            color: Theme.colors.surfaceVariant
        }

        IconGlyph {
            id: endDateIcon
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "event"
            size: 18
            color: Theme.colors.activitiesAccent
        }

        Text {
            objectName: "endDateLabel"
            anchors.left: endDateIcon.right
            anchors.leftMargin: 8
            anchors.right: endDateClear.visible ? endDateClear.left : endDateChevron.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: root.editor.endDateLabel
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: root.editor.hasEndDate ? Theme.colors.textPrimary : Theme.colors.textTertiary
            font.pixelSize: DetailStyle.stepperFontSize * root.textScale
        }

        InstantPressedFeedback {
            id: endDateClear
            objectName: "endDateClear"
            anchors.right: endDateChevron.left
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            radius: 14
            visible: root.editor.hasEndDate
            onTapped: root.editor.clearEndDate()

            IconGlyph {
                anchors.centerIn: parent
                name: "clear"
                size: 16
                color: Theme.colors.textTertiary
            }
        }

        IconGlyph {
            id: endDateChevron
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 18
            color: Theme.colors.textTertiary
        }
    }

    RecurrenceStepper {
        objectName: "countStepper"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.editor.showsCountRow
        caption: "Повторить"
        text: root.editor.countText
        unit: "раз"
        compact: root.compact
        availableWidth: root.width
        textScale: root.textScale
        onEdited: text => root.editor.editCountText(text)
        onStepped: step => root.editor.stepCount(step)
    }
}
