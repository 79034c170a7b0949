import QtQuick
import Orvane

// The typed time sheet: hours and minutes.
TypedSheetFrame {
    id: root

    property OverlayEntry entry
    property TimeSheetContentState timeSheet

    objectName: "timeSheet"
    sheet: root.timeSheet
    onDoneTapped: root.timeSheet.done()
    Component.onCompleted: hour.input.forceActiveFocus()

    Connections {
        target: root.timeSheet
        function onFocusRequested(field) {
            if (field === TypedSheetState.Minute)
                minute.input.forceActiveFocus()
        }
    }

    DigitField {
        id: hour
        objectName: "hourField"
        hint: "ЧЧ"
        text: root.timeSheet ? root.timeSheet.hourText : ""
        onEdited: text => root.timeSheet.hourText = text
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: ":"
        color: Theme.colors.textTertiary
        font.pixelSize: DetailStyle.digitFontSize
    }
    DigitField {
        id: minute
        objectName: "minuteField"
        hint: "ММ"
        text: root.timeSheet ? root.timeSheet.minuteText : ""
        onEdited: text => root.timeSheet.minuteText = text
    }
}
