pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The start and end rows of "Когда": a date button and a time button each,
// the row captions only in the single-column layout.
PremiumCard {
    id: root

    required property ActivityDetailPageState form
    property bool showCaptions: true
    property real textScale: 1

    height: content.implicitHeight + (endNote.visible ? endNote.implicitHeight + 10 : 0)

    Column {
        id: content
        width: parent.width

        Repeater {
            model: [
                { caption: "Начало", start: true },
                { caption: "Конец", start: false }
            ]

            delegate: Column {
                id: row
                required property var modelData
                required property int index
                width: content.width

                FormDivider { visible: row.index > 0 }

                Item {
                    width: row.width
                    height: DetailStyle.dateButtonHeight + 16

                    Text {
                        id: caption
                        x: 14
                        width: root.showCaptions ? 64 : 0
                        visible: root.showCaptions
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.caption
                        textFormat: Text.PlainText
                        color: Theme.colors.textSecondary
                        font.pixelSize: 14 * root.textScale
                    }

                    DateTimeButton {
                        id: dateButton
                        objectName: row.modelData.start ? "startDateButton" : "endDateButton"
                        x: root.showCaptions ? caption.x + caption.width : 10
                        anchors.verticalCenter: parent.verticalCenter
                        // The larger share, less what the time button
                        // needs for its whole text on a narrow column.
                        width: Math.min((parent.width - x - 10 - 8) * 0.58,
                                        parent.width - x - 10 - 8 - timeButton.naturalWidth)
                        glyph: "calendar_today"
                        glyphColorRole: "activitiesAccent"
                        textScale: root.textScale
                        text: row.modelData.start ? root.form.startDateText : root.form.endDateText
                        onTapped: row.modelData.start ? root.form.tapStartDate() : root.form.tapEndDate()
                    }

                    DateTimeButton {
                        id: timeButton
                        objectName: row.modelData.start ? "startTimeButton" : "endTimeButton"
                        anchors.left: dateButton.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "hourglass_empty"
                        glyphColorRole: "knowledgeAccent"
                        textScale: root.textScale
                        text: row.modelData.start ? root.form.startTimeText : root.form.endTimeText
                        onTapped: row.modelData.start ? root.form.tapStartTime() : root.form.tapEndTime()
                    }
                }
            }
        }
    }

    Text {
        id: endNote
        objectName: "endTimeNote"
        anchors.top: content.bottom
        x: 14
        width: parent.width - 28
        visible: text.length > 0
        text: root.form.endTimeNote
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.colors.textSecondary
        font.pixelSize: 13 * root.textScale
    }
}
