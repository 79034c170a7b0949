import QtQuick
import Orvane

// The program's window: the page stack, following the router, with the
// shell at "/".
Window {
    id: window

    // The router (Router) and the shell's controller (MainPageController).
    required property var router
    required property var controller
    // The state holders (BlocProviders); none when a test shows the bare
    // shell.
    property var providers: null

    width: 1000
    height: 700
    minimumWidth: 320
    minimumHeight: 480
    visible: true
    title: "Orvane"
    color: Theme.theme.scaffoldBackground

    function pageFor(page) {
        if (page.name === "main")
            return [mainPage, { controller: window.controller }];
        return [placeholderPage, { title: page.location }];
    }

    Component {
        id: mainPage

        MainPage {}
    }

    Component {
        id: placeholderPage

        SectionPage {}
    }

    PageStackView {
        id: stack

        objectName: "pageStack"
        anchors.fill: parent
    }

    // Dialogs, sheets, menus and snack bars, over every page.
    OverlayLayer {
        id: overlays

        objectName: "overlays"
        anchors.fill: parent
    }

    Connections {
        target: window.router
        function onReplaced(page) {
            const [component, properties] = window.pageFor(page);
            stack.clear();
            stack.pushPage(component, properties, PageEntry.Instant);
        }
        function onPushed(page) {
            const [component, properties] = window.pageFor(page);
            stack.pushPage(component, properties, PageEntry.FadeScale);
        }
        function onPopped() {
            stack.pop();
        }
    }

    Connections {
        target: window.controller
        function onPushRouteRequested(location, extra) {
            window.router.pushLocation(location, extra);
        }
        function onSettingsPageRequested() {
            window.router.pushLocation("/settings");
        }
    }
}
