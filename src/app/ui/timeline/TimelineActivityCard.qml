import QtQuick
import Orvane

// One activity of the timeline's list or card view: the activity card,
// pressed feedback over it and the moving in-progress border around it.
AnimatedBorderCard {
    id: root

    // {id, activity, inProgress, borderStyle[, done]} from the views' state.
    required property var row
    required property date day
    // Zero keeps the card's own height.
    property real fixedHeight: 0
    readonly property alias feedback: feedback
    // What the card's own content needs, whatever height it is given.
    readonly property real contentHeight: card.implicitHeight

    signal tapped()
    signal completeTapped()

    objectName: "timelineCard_" + root.row.id
    implicitHeight: root.fixedHeight > 0 ? root.fixedHeight : card.implicitHeight
    borderRadius: 26
    isActive: root.row.inProgress
    style: root.row.borderStyle

    InstantPressedFeedback {
        id: feedback
        width: root.width
        height: root.height
        radius: 26
        onTapped: root.tapped()

        UniversalActivityCard {
            id: card
            width: root.width
            height: root.height
            objectName: "timelineCardBody"
            onToggleComplete: root.completeTapped()
            Component.onCompleted: card.follow()
            function follow() {
                card.presenter.activityValue = root.row.activity
                card.presenter.day = root.day
                // The presenter picks white or the own fill as the theme goes.
                card.presenter.whiteInLight = true
                if (root.row.done !== undefined)
                    card.presenter.setCompleted(root.row.done)
            }
            Connections {
                target: root
                function onRowChanged() { card.follow() }
                function onDayChanged() { card.follow() }
            }
        }
    }
}
