import QtQuick
import Orvane

// The search's results: one row per entry in the model's order, or the
// empty block. naturalHeight is what the rows need without scrolling.
Item {
    id: root

    property SearchOverlayController controller
    readonly property real rowHeight: 64
    readonly property real listPadding: 8
    readonly property real naturalHeight: root.controller.count > 0
        ? root.controller.count * root.rowHeight + 2 * root.listPadding
        : empty.implicitHeight

    ListView {
        id: activityList
        objectName: "activityResults"
        anchors.fill: parent
        visible: root.controller.activitiesKind && root.controller.count > 0
        topMargin: root.listPadding
        bottomMargin: root.listPadding
        clip: true
        model: root.controller.activitiesKind ? root.controller.results : null

        delegate: SearchActivityTile {
            width: ListView.view.width
        }

        SmoothScrolling {
            flickable: activityList
        }
    }

    ListView {
        id: knowledgeList
        objectName: "knowledgeResults"
        anchors.fill: parent
        visible: !root.controller.activitiesKind && root.controller.count > 0
        topMargin: root.listPadding
        bottomMargin: root.listPadding
        clip: true
        model: root.controller.activitiesKind ? null : root.controller.results

        delegate: SearchKnowledgeTile {
            width: ListView.view.width
        }

        SmoothScrolling {
            flickable: knowledgeList
        }
    }

    SearchEmptyResults {
        id: empty
        objectName: "emptyResults"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        visible: root.controller.count === 0
        controller: root.controller
    }
}
