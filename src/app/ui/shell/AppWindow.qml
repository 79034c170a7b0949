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

    // The page of each route, by the route's name; a route's extra value is
    // handed to its page as it came.
    readonly property var routePages: ({
        "activity-detail": activityDetailPage,
        "tag-detail": tagDetailPage,
        "knowledge-editor": knowledgeEditorPage,
        "settings": settingsPage,
        "login": loginPage,
        "register": registerPage,
        "sync-settings": syncSettingsPage
    })

    function pageFor(page) {
        if (page.name === "main")
            return [mainPage, { controller: window.controller }];
        return [window.routePages[page.name], { extra: page.extra }];
    }

    Component {
        id: mainPage

        MainPage {}
    }

    Component {
        id: activityDetailPage

        ActivityDetailPage {}
    }

    Component {
        id: tagDetailPage

        TagDetailPage {}
    }

    Component {
        id: knowledgeEditorPage

        KnowledgeEditorPage {}
    }

    Component {
        id: settingsPage

        SettingsPage {}
    }

    Component {
        id: loginPage

        LoginPage {}
    }

    Component {
        id: registerPage

        RegisterPage {}
    }

    Component {
        id: syncSettingsPage

        SyncSettingsPage {}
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
            stack.pushPage(component, properties, page.transition === "fade" ? PageEntry.Fade : PageEntry.FadeScale);
        }
        function onPopped() {
            stack.pop();
        }
    }

    // The backup file pickers, found by QuickBackupFileDialogs.
    BackupFileDialogHost {}

    // The global search over the holders' lists; what the user picks goes
    // back to the shell.
    SearchOverlay {
        id: search

        host: overlays
        backdrop: stack
        activitiesBloc: window.providers ? window.providers.activitiesBloc : null
        knowledgeBloc: window.providers ? window.providers.knowledgeBloc : null
        onActivitySelected: activity => window.controller.showActivityFromSearch(activity)
        onActivityOpenRequested: activity => window.controller.openActivityFromSearch(activity)
        onKnowledgeItemOpenRequested: item => window.controller.openKnowledgeItemFromSearch(item)
    }

    Connections {
        target: window.controller
        function onSearchRequested(context) {
            search.show(context);
        }
    }
}
