import QtQuick
import Orvane

// The narrow layout: the vertical timeline alone, below the title row with
// the profile button.
Item {
    id: root

    property int daysCount: 1

    signal profileTapped()

    // The search's choice: the timeline shows that activity's day and scrolls to it.
    function scrollToActivity(activity) { timelineWidget.scrollToActivity(activity) }

    objectName: "activitiesMobileLayout"

    Item {
        id: header

        objectName: "activitiesMobileHeader"
        x: 20
        y: 12
        width: root.width - 40
        height: 48

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Активности"
            textFormat: Text.PlainText
            font.pixelSize: 34
            font.weight: Font.Bold
            color: Theme.colors.textPrimary
        }

        Rectangle {
            objectName: "profileButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            radius: 19
            color: Theme.withAlpha(Theme.colors.activitiesAccent, 0.12)

            IconGlyph {
                anchors.centerIn: parent
                name: "person"
                size: 22
                color: Theme.colors.activitiesAccent
            }

            TapHandler {
                onTapped: root.profileTapped()
            }
        }
    }

    OrvaneTimelineWidget {
        id: timelineWidget
        objectName: "verticalTimeline"
        anchors.fill: parent
        anchors.topMargin: header.y + header.height
    }
}
