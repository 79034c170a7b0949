import QtQuick
import Orvane

// The confetti burst after a completion, over the whole window; its overlay
// entry ends with the burst.
Item {
    id: root

    property OverlayEntry entry

    objectName: "timelineConfetti"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    ConfettiAnimation {
        anchors.fill: parent
        onCompleted: {
            if (root.entry) {
                root.entry.close()
                root.entry.release()
            }
        }
    }
}
