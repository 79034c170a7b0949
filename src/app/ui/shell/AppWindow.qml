import QtQuick
import Orvane

// The program's window: the page stack, following the router, with the
// shell at "/". Escape and the mouse's back button close what is on top,
// an overlay entry or a page.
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
    // The toolkit's own dialogs (the backup file pickers) draw with the
    // window's palette: the theme's colours, dark in the dark themes.
    palette.window: Theme.colors.surfaceElevated
    palette.windowText: Theme.colors.textPrimary
    palette.base: Theme.colors.surface
    palette.alternateBase: Theme.colors.surfaceVariant
    palette.text: Theme.colors.textPrimary
    palette.button: Theme.colors.surfaceVariant
    palette.buttonText: Theme.colors.textPrimary
    palette.brightText: Theme.colors.textPrimary
    palette.light: Theme.colors.surfaceVariant
    palette.midlight: Theme.colors.border
    palette.mid: Theme.colors.border
    palette.dark: Theme.colors.border
    palette.shadow: "black"
    palette.highlight: Theme.colors.accent
    palette.highlightedText: "white"
    palette.placeholderText: Theme.colors.textTertiary

    // Pushes the router's pages; AppContext hands it to the pages.
    readonly property PageNavigator navigator: navigator

    // The page of each route, by the route's name; the navigator builds its
    // properties from the route's extra value.
    readonly property var routePages: ({
        "main": mainPage,
        "activity-detail": activityDetailPage,
        "tag-detail": tagDetailPage,
        "knowledge-editor": knowledgeEditorPage,
        "settings": settingsPage,
        "login": loginPage,
        "register": registerPage,
        "sync-settings": syncSettingsPage
    })

    Component {
        id: mainPage

        MainPage {}
    }

    Component {
        id: routeErrorPage

        RouteErrorPage {}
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

    // The mouse's back button, wherever nothing above took it.
    Item {
        anchors.fill: parent

        TapHandler {
            acceptedButtons: Qt.BackButton
            onTapped: navigator.back()
        }
    }

    PageStackView {
        id: stack

        objectName: "pageStack"
        anchors.fill: parent
        overlayHost: overlays
    }

    // Dialogs, sheets, menus and snack bars, over every page but those
    // pushed while they were shown.
    OverlayLayer {
        id: overlays

        objectName: "overlays"
        anchors.fill: parent
        dismissOnEscape: false
    }

    PageNavigator {
        id: navigator

        router: window.router
        stack: stack
        overlayHost: overlays
        pages: window.routePages
        fixedProperties: ({ "main": { controller: window.controller } })
        errorPage: routeErrorPage
        knowledgeBloc: AppContext.knowledgeBloc
    }

    Shortcut {
        sequence: "Esc"
        onActivated: navigator.back()
    }

    // The backup file pickers, found by QuickBackupFileDialogs.
    BackupFileDialogHost {}

    // The global search over the holders' lists; what the user picks goes
    // back to the shell.
    SearchOverlay {
        id: search

        host: overlays
        backdrop: stack
        readsAhead: stack.depth > 0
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
