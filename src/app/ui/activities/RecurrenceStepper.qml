import QtQuick
import Orvane

// A number with its caption, minus and plus and unit: "Каждые − 2 + нед.",
// "Повторить − 10 + раз". The field takes digits only; the value itself
// lives in the form.
Row {
    id: root

    property string caption
    property string text
    property string unit
    property bool compact: false
    property real textScale: 1
    // The room it has; the smaller controls are used when the larger do
    // not fit.
    property real availableWidth: 0
    readonly property alias input: input
    readonly property real looseWidth: captionText.implicitWidth + unitText.implicitWidth
        + 2 * DetailStyle.stepperButtonNarrow + 48 + 4 * 6
    readonly property bool small: root.compact || (root.availableWidth > 0 && root.looseWidth > root.availableWidth)

    signal edited(string text)
    signal stepped(int step)

    spacing: root.small ? 4 : 6

    Text {
        id: captionText
        anchors.verticalCenter: parent.verticalCenter
        text: root.caption
        textFormat: Text.PlainText
        color: Theme.colors.textSecondary
        font.pixelSize: DetailStyle.stepperFontSize * root.textScale
    }

    RecurrenceStepButton {
        objectName: "minusButton"
        anchors.verticalCenter: parent.verticalCenter
        glyph: "remove"
        compact: root.small
        onTapped: root.stepped(-1)
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: root.small ? 40 : 48
        height: root.small ? DetailStyle.stepperButtonWide : DetailStyle.stepperButtonNarrow
        radius: 8
        color: Theme.colors.surfaceVariant
        border.width: input.activeFocus ? 2 : 1
        border.color: input.activeFocus ? Theme.colors.activitiesAccent : Theme.colors.border

        TextInput {
            id: input
            objectName: "stepperInput"
            anchors.fill: parent
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: TextInput.AlignVCenter
            text: root.text
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            color: Theme.colors.textPrimary
            selectionColor: Theme.withAlpha(Theme.colors.activitiesAccent, 0.3)
            selectedTextColor: Theme.colors.textPrimary
            font.pixelSize: DetailStyle.stepperFontSize * root.textScale
            font.weight: Font.DemiBold
            selectByMouse: true
            clip: true
            onTextEdited: root.edited(input.text)
        }
    }

    RecurrenceStepButton {
        objectName: "plusButton"
        anchors.verticalCenter: parent.verticalCenter
        glyph: "add"
        compact: root.small
        onTapped: root.stepped(1)
    }

    Text {
        id: unitText
        anchors.verticalCenter: parent.verticalCenter
        visible: root.unit.length > 0
        text: root.unit
        textFormat: Text.PlainText
        color: Theme.colors.textSecondary
        font.pixelSize: DetailStyle.stepperFontSize * root.textScale
    }
}
