import QtQuick
import QtTest
import Orvane

// The window's navigation as the program wires it: the page stack under the
// overlay host, the navigator between them and the router, Escape as back.
Item {
    id: root

    readonly property color mainColor: "#FFFFFF"
    readonly property color routedColor: "#2050A0"
    readonly property color routelessColor: "#20A050"
    readonly property color dialogColor: "#C03030"

    width: 800
    height: 600

    component ColouredPage: Rectangle {
        property HostedEntry entry: null
    }

    Component {
        id: mainPage

        ColouredPage {
            objectName: "mainTestPage"
            color: root.mainColor
        }
    }

    Component {
        id: routedPage

        ColouredPage {
            objectName: "routedTestPage"
            color: root.routedColor
        }
    }

    Component {
        id: routelessPage

        ColouredPage {
            objectName: "routelessTestPage"
            color: root.routelessColor
        }
    }

    Component {
        id: errorPage

        Item {
            property string error
        }
    }

    // A dialog whose button pushes the sync settings, as the settings do;
    // `typed` stands for what the user had entered.
    Component {
        id: dialog

        Rectangle {
            property int typed: 0

            objectName: "testDialog"
            width: 400
            height: 300
            color: root.dialogColor

            TapHandler {
                onTapped: navigator.router.pushLocation("/sync-settings")
            }
        }
    }

    PageStackView {
        id: stack

        anchors.fill: parent
        overlayHost: overlays
    }

    OverlayLayer {
        id: overlays

        anchors.fill: parent
        dismissOnEscape: false
    }

    PageNavigator {
        id: navigator

        router: AppContext.router
        stack: stack
        overlayHost: overlays
        pages: ({
            "main": mainPage,
            "sync-settings": routedPage,
            "settings": routedPage
        })
        errorPage: errorPage
    }

    Shortcut {
        sequence: "Esc"
        onActivated: navigator.back()
    }

    TestCase {
        id: test

        name: "Navigation"
        when: windowShown

        // The colour shown at the window's centre, once the transitions are
        // over.
        function showsAtCentre(color) {
            tryVerify(() => Qt.colorEqual(test.grabImage(root).pixel(root.width / 2, root.height / 2), color), 3000,
                      "the centre shows " + color)
        }

        function init() {
            navigator.go("/")
            tryVerify(() => navigator.router.depth === 1 && stack.depth === 1 && overlays.entries.count === 0)
            showsAtCentre(root.mainColor)
        }

        function test_aPagePushedFromADialogShowsAboveItAndTheDialogComesBack() {
            const entry = overlays.openDialog(dialog, {})
            tryVerify(() => entry.contentItem !== null)
            const shown = entry.contentItem
            shown.typed = 5
            showsAtCentre(root.dialogColor)

            mouseClick(shown)
            tryVerify(() => stack.depth === 2 && navigator.router.depth === 2)
            showsAtCentre(root.routedColor)
            verify(!entry.closing)

            keyClick(Qt.Key_Escape)
            tryVerify(() => stack.depth === 1 && navigator.router.depth === 1)
            showsAtCentre(root.dialogColor)
            verify(!entry.closing)
            compare(entry.contentItem, shown, "the same dialog")
            compare(shown.typed, 5, "with what was entered")

            keyClick(Qt.Key_Escape)
            tryVerify(() => overlays.entries.count === 0)
            showsAtCentre(root.mainColor)
        }

        function test_aRoutelessPageStaysWhenTheRouterPops() {
            navigator.router.pushLocation("/settings")
            tryVerify(() => stack.depth === 2)
            stack.pushPage(routelessPage, {})
            compare(stack.depth, 3)
            showsAtCentre(root.routelessColor)

            verify(navigator.router.pop())
            compare(navigator.router.depth, 1)
            compare(stack.depth, 2, "the router took its own page only")
            showsAtCentre(root.routelessColor)
            verify(!navigator.router.pop(), "the router has nothing of its own left to pop")

            keyClick(Qt.Key_Escape)
            tryVerify(() => stack.depth === 1)
            showsAtCentre(root.mainColor)
        }
    }
}
