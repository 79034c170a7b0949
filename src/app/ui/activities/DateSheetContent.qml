import QtQuick
import Orvane

// The typed date sheet: day, month and year, "Сегодня" when offered.
TypedSheetFrame {
    id: root

    property OverlayEntry entry
    property DateSheetContentState dateSheet

    objectName: "dateSheet"
    sheet: root.dateSheet
    onDoneTapped: root.dateSheet.done()
    Component.onCompleted: day.input.forceActiveFocus()

    Connections {
        target: root.dateSheet
        function onFocusRequested(field) {
            if (field === TypedSheetState.Month)
                month.input.forceActiveFocus()
            else if (field === TypedSheetState.Year)
                year.input.forceActiveFocus()
        }
    }

    DigitField {
        id: day
        objectName: "dayField"
        hint: "ДД"
        text: root.dateSheet ? root.dateSheet.dayText : ""
        onEdited: text => root.dateSheet.dayText = text
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "."
        color: Theme.colors.textTertiary
        font.pixelSize: DetailStyle.digitFontSize
    }
    DigitField {
        id: month
        objectName: "monthField"
        hint: "ММ"
        text: root.dateSheet ? root.dateSheet.monthText : ""
        onEdited: text => root.dateSheet.monthText = text
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "."
        color: Theme.colors.textTertiary
        font.pixelSize: DetailStyle.digitFontSize
    }
    DigitField {
        id: year
        objectName: "yearField"
        implicitWidth: DetailStyle.yearFieldWidth
        hint: "ГГГГ"
        maxLength: 4
        text: root.dateSheet ? root.dateSheet.yearText : ""
        onEdited: text => root.dateSheet.yearText = text
    }

    extraRow: PremiumCard {
        objectName: "todayRow"
        width: parent ? parent.width : 0
        height: 48
        visible: root.dateSheet && root.dateSheet.showToday
        tappable: true
        onTapped: root.dateSheet.today()

        IconGlyph {
            id: todayIcon
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "today"
            size: 20
            color: Theme.colors.activitiesAccent
        }

        Text {
            anchors.left: todayIcon.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "Сегодня"
            textFormat: Text.PlainText
            color: Theme.colors.textPrimary
            font.pixelSize: 15
        }
    }
}
