import QtQuick
import Orvane

// The global search. Place one in the window; show(context) opens it for a
// search kind (SearchContext: activities 0, knowledge 1) as a dialog on a
// wide window or a bottom sheet on a narrow one. It closes itself before it
// tells the shell what the user picked.
Item {
    id: root

    // The window's overlay host (an OverlayLayer).
    property OverlayHost host
    // The state holders whose lists are searched; they are read when the
    // search opens and as the user types, not followed.
    property QtObject activitiesBloc
    property QtObject knowledgeBloc
    // The window's content behind the search (the page stack), which the
    // wide form draws blurred behind its panel.
    property Item backdrop: null
    // The search's current entry, while it is shown.
    property OverlayEntry entry: null
    readonly property bool shown: root.entry !== null && !root.entry.closing
    // Whether the holders' lists are read ahead for the first keystroke; a
    // window holds it back until it shows a page, whose first frame the
    // reading would delay.
    property bool readsAhead: true
    readonly property SearchOverlayController controller: searchController

    // Each choice carries the entry (an Activity or a KnowledgeItem, opaque
    // to QML) and its id.
    // Narrow form, row or locate button: show the activity on the timeline.
    signal activitySelected(var activity, string id)
    // Open the activity's detail page.
    signal activityOpenRequested(var activity, string id)
    // Open the knowledge item in the editor.
    signal knowledgeItemOpenRequested(var item, string id)

    function show(context) {
        if (root.host === null)
            return
        if (root.entry !== null)
            root.entry.close()
        const wide = root.host.desktop
        searchController.start(context, wide)
        root.entry = wide
            ? root.host.openDialog("qrc:/Orvane/SearchDialog.qml",
                                   { controller: searchController, backdrop: root.backdrop },
                                   Qt.rgba(0, 0, 0, 0.35), true, -0.15)
            : root.host.openSheet("qrc:/Orvane/SearchSheet.qml", { controller: searchController },
                                  1.0, 24, Theme.colors.surfaceElevated)
    }

    SearchOverlayController {
        id: searchController
        activitiesBloc: root.activitiesBloc
        knowledgeBloc: root.knowledgeBloc
        window: root.readsAhead ? root.Window.window : null
        onCloseRequested: {
            if (root.entry !== null)
                root.entry.close()
        }
        onActivitySelected: (activity, id) => root.activitySelected(activity, id)
        onActivityOpenRequested: (activity, id) => root.activityOpenRequested(activity, id)
        onKnowledgeItemOpenRequested: (item, id) => root.knowledgeItemOpenRequested(item, id)
    }
}
