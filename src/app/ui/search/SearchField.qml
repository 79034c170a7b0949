import QtQuick
import Orvane

// The search's query field, 48 high: a search icon, a one-line field with
// the kind's hint and, while the field holds text, a clear button.
Item {
    id: root

    property SearchOverlayController controller

    function focusField() {
        input.forceActiveFocus()
    }

    implicitHeight: 48
    height: 48

    IconGlyph {
        id: searchIcon
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 22
        color: Theme.colors.textTertiary
    }

    TextInput {
        id: input
        objectName: "searchInput"
        anchors.left: searchIcon.right
        anchors.leftMargin: 12
        anchors.right: clearButton.visible ? clearButton.left : parent.right
        anchors.rightMargin: clearButton.visible ? 0 : 16
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        color: Theme.colors.textPrimary
        selectionColor: Theme.withAlpha(Theme.colors.accent, 0.3)
        selectedTextColor: Theme.colors.textPrimary
        font.pixelSize: 16
        font.weight: Font.Medium
        font.letterSpacing: -0.2
        selectByMouse: true
        onTextChanged: root.controller.query = input.text

        Text {
            textFormat: Text.PlainText
            objectName: "searchHint"
            anchors.fill: parent
            verticalAlignment: Text.AlignVCenter
            visible: input.text.length === 0 && input.preeditText.length === 0
            text: root.controller.hintText
            color: Theme.colors.textTertiary
            font: input.font
            elide: Text.ElideRight
        }
    }

    Item {
        id: clearButton
        objectName: "searchClearButton"
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        visible: root.controller.showsClearButton

        IconGlyph {
            anchors.centerIn: parent
            name: "close"
            size: 20
            color: Theme.colors.textTertiary
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: input.clear()
        }
    }
}
