import QtQuick
import Orvane

// The section's title bar: "База знаний" in bold and, on a narrow window
// with a settings action, the round person button after it.
Item {
    id: root

    property bool desktop: false
    property bool showPerson: false

    signal personTapped()

    objectName: "knowledgeBaseHeader"
    implicitHeight: 24 + title.implicitHeight + 12

    Row {
        x: 20
        y: 24
        spacing: 12

        Text {
            id: title
            textFormat: Text.PlainText
            objectName: "knowledgeBaseTitle"
            text: "База знаний"
            font.pixelSize: root.desktop ? 38 : 34
            font.weight: Font.Bold
            color: Theme.colors.textPrimary
        }

        Rectangle {
            objectName: "knowledgePersonButton"
            visible: !root.desktop && root.showPerson
            anchors.verticalCenter: title.verticalCenter
            width: 38
            height: 38
            radius: 19
            color: Theme.colors.surfaceElevated
            border.width: 1
            border.color: Theme.colors.border

            IconGlyph {
                anchors.centerIn: parent
                name: "person"
                size: 22
                color: Theme.colors.textSecondary
            }

            MouseArea {
                anchors.fill: parent
                onClicked: root.personTapped()
            }
        }
    }
}
