import QtQuick
import Orvane

// The desktop layout: the title, the mode bar and the chosen view. The view
// is built afresh and enters again whenever its key changes.
Item {
    id: root

    property real horizontalPadding: 0
    readonly property ActivitiesDesktopLayoutState layoutState: layoutState

    objectName: "activitiesDesktopLayout"

    ActivitiesDesktopLayoutState {
        id: layoutState
    }

    Item {
        id: header

        width: root.width
        height: 56

        Text {
            x: 45
            anchors.verticalCenter: parent.verticalCenter
            text: "Активности"
            textFormat: Text.PlainText
            font.pixelSize: 38
            font.weight: Font.Bold
            color: Theme.colors.textPrimary
        }
    }

    DesktopModeBar {
        id: modeBar

        y: header.height + 20
        width: root.width
        layoutState: layoutState
    }

    Item {
        id: content

        anchors.fill: parent
        anchors.topMargin: modeBar.y + modeBar.height + 20
        anchors.leftMargin: root.horizontalPadding
        anchors.rightMargin: root.horizontalPadding

        Repeater {
            model: [layoutState.contentKey]

            delegate: Item {
                id: entrance

                required property string modelData

                objectName: modelData
                width: content.width
                height: content.height
                transformOrigin: Item.Center

                NumberAnimation on scale {
                    from: 0.96
                    to: 1.0
                    duration: 450
                    easing.type: Easing.OutBack
                }

                Loader {
                    anchors.fill: parent
                    sourceComponent: layoutState.content === 0 ? listPanel : timelinePlaceholder
                }
            }
        }
    }

    Component {
        id: listPanel

        DesktopListPanel {
            day: layoutState.startDay
        }
    }

    Component {
        id: timelinePlaceholder

        SectionPage {
            title: layoutState.timelineName
        }
    }
}
