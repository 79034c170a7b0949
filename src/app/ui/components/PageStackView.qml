import QtQuick
import Orvane

// The window's page stack. Pages pushed with the fade-and-scale transition
// fade in over the first 30 % of 380 ms while growing from 0.88; the exit
// plays it backwards in 280 ms. Faded pages fade in and out over 250 ms. The
// page below stays still. A lifted page (pushed while the overlay host showed
// something) is drawn in that host, above what it showed before.
PageStack {
    id: stack

    clip: true

    Repeater {
        model: stack.entries

        delegate: Item {
            id: page

            required property PageEntry entry
            required property int index
            readonly property bool animated: page.entry.transition !== PageEntry.Instant && page.index > 0
            property real progress: page.animated ? 0 : 1

            objectName: "page"
            z: page.entry.order
            width: page.parent ? page.parent.width : 0
            height: page.parent ? page.parent.height : 0
            visible: page.entry.pagesAbove < 2 || page.entry.closing
            // A covered page takes no input at all: a tap that a pointer
            // handler of the page above saw first still reaches the handlers
            // under it, past the input stop below.
            enabled: page.entry.pagesAbove === 0
            opacity: Transitions.pageOpacity(page.entry.transition, page.progress)
            scale: Transitions.pageScale(page.entry.transition, page.progress)

            Rectangle {
                anchors.fill: parent
                color: Theme.theme.scaffoldBackground
            }

            // The page below stays drawn: a click, wheel or hover that no
            // part of this page takes stops here instead of reaching it.
            MouseArea {
                objectName: "pageInputStop"
                anchors.fill: parent
                enabled: page.index > 0 && !page.entry.closing
                acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
                hoverEnabled: true
                onWheel: wheel => wheel.accepted = true
            }

            Binding {
                target: page.entry.contentItem
                property: "width"
                value: page.width
                when: page.entry.contentItem !== null
            }

            Binding {
                target: page.entry.contentItem
                property: "height"
                value: page.height
                when: page.entry.contentItem !== null
            }

            NumberAnimation {
                id: enter
                target: page
                property: "progress"
                to: 1
                duration: Transitions.pageEnterMs(page.entry.transition)
            }

            NumberAnimation {
                id: exit
                target: page
                property: "progress"
                to: 0
                duration: Transitions.pageExitMs(page.entry.transition)
                onFinished: page.entry.release()
            }

            Connections {
                target: page.entry
                function onClosingChanged() {
                    enter.stop()
                    if (page.animated)
                        exit.start()
                    else
                        page.entry.release()
                }
            }

            Component.onCompleted: {
                if (page.entry.liftedInto !== null)
                    page.parent = page.entry.liftedInto
                page.entry.attach(page)
                if (page.animated)
                    enter.start()
            }
        }
    }
}
