import QtQuick
import QtQuick.Controls.Basic as Controls
import Orvane

// One activity of the desktop list as a table row. It changes nothing by
// itself: every control reports to the panel by the activity's id.
InstantPressedFeedback {
    id: root

    required property DesktopListPanelState panel
    required property string activityId
    required property string title
    required property string timeText
    required property color customColor
    required property string typeColorRole
    required property string iconName
    required property bool hasIconName
    required property bool done
    required property bool inProgress
    required property string tagsText
    required property string knowledgeText
    readonly property color rowColor: root.typeColorRole === "" ? root.customColor : Theme.colors[root.typeColorRole]

    objectName: "desktopListRow_" + root.activityId
    height: 44
    radius: 12
    onTapped: root.panel.open(root.activityId)

    component Cell: Item {
        id: cell

        property alias text: label.text
        property int weight: Font.DemiBold
        signal pressedAt(point position)

        height: 44

        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: cell.weight
            color: Theme.colors.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        MouseArea {
            anchors.fill: parent
            onPressed: (mouse) => cell.pressedAt(cell.mapToItem(null, mouse.x, mouse.y))
        }
    }

    // A compact button of the actions cell, named by its tooltip.
    component ActionButton: IconGlyph {
        id: button

        property string tip
        // Pressed, the tip goes: what the press opens would show under it,
        // and the pointer has not left to hide it. It comes back on the
        // next hover.
        property bool tipDismissed: false
        signal clicked()

        anchors.verticalCenter: parent.verticalCenter
        size: 22
        Controls.ToolTip.text: button.tip
        Controls.ToolTip.visible: hover.hovered && !button.tipDismissed
        Controls.ToolTip.delay: 500

        HoverHandler {
            id: hover
            onHoveredChanged: {
                if (!hovered)
                    button.tipDismissed = false
            }
        }

        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onPressed: button.tipDismissed = true
            onClicked: button.clicked()
        }
    }

    Row {
        width: root.width - 20
        height: 44
        x: 10

        Rectangle {
            objectName: "completionCircle"
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 9
            border.width: 2
            border.color: root.done ? root.rowColor : Theme.colors.border
            color: root.done ? Theme.withAlpha(root.rowColor, 0.18) : "transparent"

            Behavior on color {
                ColorAnimation { duration: 160 }
            }

            Behavior on border.color {
                ColorAnimation { duration: 160 }
            }

            IconGlyph {
                anchors.centerIn: parent
                visible: root.done
                name: "check"
                size: 10
                color: root.rowColor
            }

            MouseArea {
                anchors.fill: parent
                anchors.margins: -6
                onClicked: root.panel.toggleComplete(root.activityId)
            }
        }

        Item { width: 12; height: 1 }

        Row {
            objectName: "titleCell"
            width: root.panel.titleWidth
            height: 44
            spacing: 8

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                text: root.hasIconName ? AppIcons.glyph(root.iconName) : "\ue855"
                textFormat: Text.PlainText
                font.family: root.hasIconName ? Theme.iconFont : "Material Symbols Outlined"
                font.pixelSize: 18
                color: root.rowColor
            }

            Text {
                objectName: "rowTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, parent.width - 26)
                text: root.title
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                font.letterSpacing: -0.2
                font.strikeout: root.done
                color: Theme.colors.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        Item { width: 10; height: 1 }

        Cell {
            objectName: "timeCell"
            width: root.panel.timeWidth
            text: root.timeText
            weight: Font.Bold
            onPressedAt: (position) => root.panel.openTimeMenu(root.activityId, position)
        }

        Item { width: 14; height: 1 }

        Cell {
            objectName: "tagsCell"
            width: root.panel.tagsWidth
            text: root.tagsText
            onPressedAt: (position) => root.panel.openTagsMenu(root.activityId, position)
        }

        Item { width: 14; height: 1 }

        Cell {
            objectName: "knowledgeCell"
            width: root.panel.knowledgeWidth
            text: root.knowledgeText
            onPressedAt: (position) => root.panel.openKnowledgeMenu(root.activityId, position)
        }

        Row {
            width: root.panel.actionsWidth
            height: 44
            spacing: 4
            layoutDirection: Qt.RightToLeft

            ActionButton {
                objectName: "openButton"
                name: "chevron_right"
                color: Theme.colors.textSecondary
                tip: root.panel.text("open")
                onClicked: root.panel.open(root.activityId)
            }

            ActionButton {
                objectName: "progressButton"
                name: root.inProgress ? "pause_circle_filled" : "play_circle_fill"
                color: root.inProgress ? Theme.colors.activitiesAccent : Theme.colors.textSecondary
                tip: root.inProgress ? root.panel.text("stop") : root.panel.text("start")
                onClicked: root.panel.toggleInProgress(root.activityId)
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.withAlpha(Theme.colors.border, 0.18)
    }
}
