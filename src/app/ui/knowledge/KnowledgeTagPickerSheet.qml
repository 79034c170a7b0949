pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The details panel's tag picker: a card per tag with its colour's dot and
// a check mark when chosen; every way of closing keeps the toggles.
Item {
    id: root

    property OverlayEntry entry
    property LinkPickerState picker

    objectName: "knowledgeTagPicker"
    implicitHeight: root.Window.height * 0.6

    Column {
        id: header

        x: 16
        y: 12
        width: root.width - 32
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 4
            radius: 2
            color: Theme.withAlpha(Theme.colors.textTertiary, 0.4)
        }

        Text {
            text: "Теги"
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.weight: Font.Bold
            color: Theme.colors.textPrimary
        }
    }

    Text {
        objectName: "tagPickerEmpty"
        visible: root.picker !== null && root.picker.count === 0
        anchors.centerIn: list
        text: "Нет тегов"
        textFormat: Text.PlainText
        font.pixelSize: 15
        color: Theme.colors.textTertiary
    }

    ListView {
        id: list

        x: 16
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: doneButton.top
        anchors.bottomMargin: 16
        width: root.width - 32
        clip: true
        spacing: 8
        model: root.picker

        delegate: PremiumCard {
            id: tagRow

            required property int index
            required property string title
            required property bool checked
            required property color tagColor

            objectName: "tagPickerRow" + tagRow.index
            width: list.width
            height: 48
            tappable: true
            onTapped: root.picker.toggle(tagRow.index)

            Rectangle {
                id: dot

                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                radius: 7
                color: tagRow.tagColor
            }

            Text {
                anchors.left: dot.right
                anchors.leftMargin: 14
                anchors.right: check.left
                anchors.verticalCenter: parent.verticalCenter
                text: tagRow.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 15
                color: Theme.colors.textPrimary
            }

            IconGlyph {
                id: check

                visible: tagRow.checked
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                name: "check"
                size: 20
                color: tagRow.tagColor
            }
        }
    }

    InstantPressedFeedback {
        id: doneButton

        objectName: "tagPickerDone"
        x: 16
        width: root.width - 32
        height: 48
        y: root.height - 16 - height
        radius: 12
        onTapped: root.entry.close()

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.colors.knowledgeAccent
        }

        Text {
            anchors.centerIn: parent
            text: "Готово"
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: "white"
        }
    }
}
