import QtQuick
import Orvane

// The window's overlay host, laid over everything: dialogs, sheets, menus,
// free overlays and the snack bar. Put one in every window, filling it.
OverlayHost {
    id: host

    // Off where the window answers Escape itself (pages and overlays in one
    // order).
    property bool dismissOnEscape: true

    z: 1000

    Repeater {
        model: host.entries

        delegate: Item {
            id: slot

            required property OverlayEntry entry
            readonly property int kind: slot.entry.kind
            readonly property bool isSheet: slot.kind === OverlayEntry.Sheet
            readonly property bool isMenu: slot.kind === OverlayEntry.Menu
            readonly property bool isFree: slot.kind === OverlayEntry.Overlay
            readonly property Item content: slot.entry.contentItem
            property real progress: 0
            readonly property real areaWidth: slot.parent ? slot.parent.width : 0
            readonly property real areaHeight: slot.parent ? slot.parent.height : 0

            objectName: "overlayEntry"
            // Entries and lifted pages share this host, drawn in the order
            // they were opened.
            z: slot.entry.order
            // Leaving, it takes no input: a click made while it fades out
            // reaches what it uncovers, as the user sees it.
            enabled: !slot.entry.closing
            width: slot.areaWidth
            height: slot.areaHeight

            Rectangle {
                objectName: "barrier"
                anchors.fill: parent
                visible: !slot.isFree
                color: slot.entry.barrierColor
                opacity: Math.min(1, slot.progress)

                // The wheel stops here too: what lies behind a dialog, sheet
                // or menu does not scroll under it.
                MouseArea {
                    anchors.fill: parent
                    onClicked: slot.entry.barrierTapped()
                    onWheel: wheel => wheel.accepted = true
                }
            }

            Rectangle {
                objectName: "sheetBackground"
                visible: slot.isSheet
                x: sheetSlot.x
                y: sheetSlot.y
                width: sheetSlot.width
                height: sheetSlot.height + radius
                radius: slot.entry.topRadius
                color: slot.entry.sheetColor.a > 0 ? slot.entry.sheetColor : Theme.theme.scaffoldBackground

                MouseArea {
                    anchors.fill: parent
                    onWheel: wheel => wheel.accepted = true
                }
            }

            Item {
                id: sheetSlot
                visible: slot.isSheet
                width: slot.areaWidth
                height: slot.content ? Math.min(slot.content.implicitHeight, slot.areaHeight * slot.entry.maxHeightFraction) : 0
                y: slot.areaHeight - height * (1 - Transitions.overlayOffset(slot.kind, slot.progress))
                clip: true
            }

            Item {
                id: centredSlot
                visible: !slot.isSheet
                x: slot.isMenu ? slot.entry.menuRect.x : (slot.isFree ? 0 : (slot.areaWidth - width) / 2)
                y: slot.isMenu ? slot.entry.menuRect.y : (slot.isFree ? 0 : (slot.areaHeight - height) * (1 + slot.entry.verticalAlignment) / 2)
                width: slot.isMenu ? slot.entry.menuRect.width : (slot.isFree ? slot.areaWidth : (slot.content ? slot.content.width : 0))
                height: slot.isMenu ? slot.entry.menuRect.height : (slot.isFree ? slot.areaHeight : (slot.content ? slot.content.height : 0))
                opacity: Transitions.overlayOpacity(slot.kind, slot.progress)
                scale: Transitions.overlayScale(slot.kind, slot.progress)

                // A click on a dialog or menu is not a click on the barrier,
                // nor is a turn of the wheel that its content leaves.
                MouseArea {
                    anchors.fill: parent
                    enabled: !slot.isFree
                    onWheel: wheel => wheel.accepted = true
                }
            }

            Binding {
                target: slot.content
                property: "width"
                value: slot.isSheet ? sheetSlot.width : centredSlot.width
                when: slot.content !== null && (slot.isSheet || slot.isMenu || slot.isFree)
            }

            Binding {
                target: slot.content
                property: "height"
                value: slot.isSheet ? sheetSlot.height : centredSlot.height
                when: slot.content !== null && (slot.isSheet || slot.isMenu || slot.isFree)
            }

            Connections {
                target: slot.content
                enabled: slot.isMenu && slot.content !== null
                function onImplicitWidthChanged() { slot.layoutMenu() }
                function onImplicitHeightChanged() { slot.layoutMenu() }
            }

            function layoutMenu() {
                if (slot.content)
                    slot.entry.layoutMenu(slot.content.implicitWidth, slot.content.implicitHeight, slot.areaWidth, slot.areaHeight)
            }

            NumberAnimation {
                id: enter
                target: slot
                property: "progress"
                to: 1
                duration: Transitions.overlayEnterMs(slot.kind)
            }

            NumberAnimation {
                id: exit
                target: slot
                property: "progress"
                to: 0
                duration: Transitions.overlayExitMs(slot.kind)
                onFinished: slot.entry.release()
            }

            Connections {
                target: slot.entry
                function onClosingChanged() {
                    enter.stop()
                    if (slot.isFree)
                        slot.entry.release()
                    else
                        exit.start()
                }
            }

            Component.onCompleted: {
                slot.entry.attach(slot.isSheet ? sheetSlot : centredSlot)
                slot.layoutMenu()
                enter.start()
            }
        }
    }

    SnackbarView {
        z: 2147483647
        queue: host.snackbars
    }

    Shortcut {
        sequence: "Esc"
        enabled: host.dismissOnEscape && host.entries.count > 0
        onActivated: host.dismissTop()
    }
}
