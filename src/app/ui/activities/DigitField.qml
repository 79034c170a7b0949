import QtQuick
import Orvane

// One large digit field of the typed sheets, with its hint.
Rectangle {
    id: root

    property alias text: input.text
    property string hint
    property int maxLength: 2
    readonly property alias input: input

    signal edited(string text)

    implicitWidth: DetailStyle.digitFieldWidth
    implicitHeight: 64
    radius: 12
    color: Theme.colors.surfaceVariant
    border.width: input.activeFocus ? 2 : 0
    border.color: Theme.colors.activitiesAccent

    TextInput {
        id: input
        anchors.fill: parent
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        maximumLength: root.maxLength
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        color: Theme.colors.textPrimary
        // A faint tint of the accent over the field: the selected digits keep
        // the field's own text colour (the toolkit's white is lost on it in
        // the light theme).
        selectionColor: Theme.withAlpha(Theme.colors.activitiesAccent, 0.3)
        selectedTextColor: Theme.colors.textPrimary
        font.pixelSize: DetailStyle.digitFontSize
        font.weight: Font.Bold
        // Room below the caret for the hint while the field is empty.
        bottomPadding: hintText.aside && hintText.visible ? DetailStyle.digitHintSize + 4 : 0
        selectByMouse: true
        onTextEdited: root.edited(input.text)
        // A field that takes the focus full of digits has them selected, so
        // what is typed replaces them instead of being refused at the limit.
        onActiveFocusChanged: {
            if (input.activeFocus)
                input.selectAll()
        }

        // In the middle while the field waits; with the focus the caret
        // takes the middle, so the hint steps down below it, small.
        Text {
            id: hintText
            objectName: "digitHint"
            readonly property bool aside: input.activeFocus
            width: parent.width
            height: aside ? DetailStyle.digitHintSize + 4 : parent.height
            y: aside ? parent.height - height - 4 : 0
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            visible: input.text.length === 0 && input.preeditText.length === 0
            text: root.hint
            textFormat: Text.PlainText
            color: Theme.colors.textTertiary
            font.pixelSize: aside ? DetailStyle.digitHintSize : input.font.pixelSize
            font.weight: aside ? Font.DemiBold : input.font.weight
        }
    }
}
