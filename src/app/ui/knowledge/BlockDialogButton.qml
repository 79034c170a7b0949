import QtQuick
import Orvane

// A text button of the block dialogs; `raised` fills it with the primary
// colour, the text colour of the theme, so its caption takes the page's
// background (white on the dark text of the light theme, dark on the white
// text of the dark ones).
Rectangle {
    id: root

    property string label
    property bool raised: false
    property color textColor: root.raised ? Theme.colors.background : Theme.theme.primaryColor

    signal clicked()

    width: caption.implicitWidth + 32
    height: 40
    radius: 20
    color: root.raised ? (area.pressed ? Qt.darker(Theme.theme.primaryColor, 1.15) : Theme.theme.primaryColor)
                       : (area.pressed ? Theme.colors.border : "transparent")

    Text {
        id: caption

        anchors.centerIn: parent
        text: root.label
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: Font.Medium
        color: root.textColor
    }

    MouseArea {
        id: area

        anchors.fill: parent
        onClicked: root.clicked()
    }
}
