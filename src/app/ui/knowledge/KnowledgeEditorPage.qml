import QtQuick
import Orvane

// The editor of one knowledge item: an app bar (back, title, star, details),
// the block editor and the formatting toolbar. Every rule is the
// controller's; this lays it out.
Rectangle {
    id: root

    // The item, none for a new one, and what saving and deleting do
    // (a KnowledgeEditorCallbacks).
    property var item: null
    property KnowledgeEditorCallbacks callbacks: null
    property real leftInset: 0
    // Set by the page stack when the page was pushed.
    property PageEntry entry: null
    readonly property bool desktop: ResponsiveUtils.isDesktopWidth(root.Window.width)
    readonly property KnowledgeEditorPageController controller: page

    objectName: "knowledgeEditorPage"
    color: Theme.theme.scaffoldBackground

    KnowledgeEditorPageController {
        id: page

        objectName: "knowledgeEditorPageController"
        callbacks: root.callbacks
        entry: root.entry
        editor: editor.controller
        overlayHost: AppContext.overlayHost
        pageStack: AppContext.pageStack
        knowledgeBloc: AppContext.knowledgeBloc
        settingsBloc: AppContext.settingsBloc
        tagsBloc: AppContext.tagsBloc
    }

    // Closing the window ends the program: what is not stored yet (the open
    // details panel's too) is written first while the window stays; the
    // page closes the window again once it is stored.
    Connections {
        target: root.Window.window
        function onClosing(close) {
            if (!page.closeWithWindow())
                close.accepted = false
        }
    }

    // A circular glass button of the app bar.
    component BarButton: InstantPressedFeedback {
        id: barButton

        property string glyph
        property real glyphSize: 20
        property color glyphColor: Theme.colors.textPrimary
        property bool compact: true

        width: barButton.compact ? 36 : 44
        height: width
        radius: width / 2

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.colors.glassBackground
            border.width: 1
            border.color: Theme.colors.glassBorder
        }

        IconGlyph {
            anchors.centerIn: parent
            name: barButton.glyph
            size: barButton.glyphSize
            color: barButton.glyphColor
        }
    }

    Item {
        id: appBar

        objectName: "editorAppBar"
        width: parent.width
        height: root.desktop ? 56 : 64

        BarButton {
            id: backButton

            compact: root.desktop
            objectName: "editorBackButton"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            glyph: "chevron_left"
            glyphSize: root.desktop ? 22 : 28
            Accessible.role: Accessible.Button
            Accessible.name: "Назад"
            onTapped: page.goBack()
        }

        Text {
            objectName: "editorTitle"
            anchors.left: backButton.right
            anchors.leftMargin: 12
            anchors.right: starButton.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: page.appBarTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: root.desktop ? 18 : 20
            font.weight: Font.DemiBold
            color: Theme.colors.textPrimary
        }

        BarButton {
            id: starButton

            compact: root.desktop
            objectName: "editorStarButton"
            anchors.right: detailsButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            glyph: page.favorite ? "star" : "star_border"
            glyphSize: root.desktop ? 20 : 26
            glyphColor: page.favorite ? "#FFC107" : Theme.colors.textPrimary
            Accessible.role: Accessible.Button
            Accessible.name: "Избранное"
            onTapped: page.toggleFavorite()
        }

        BarButton {
            id: detailsButton

            compact: root.desktop
            objectName: "editorDetailsButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            glyph: "more_horiz"
            glyphSize: root.desktop ? 20 : 26
            Accessible.role: Accessible.Button
            Accessible.name: "Детали"
            onTapped: page.openDetailsPanel()
        }
    }

    Item {
        id: body

        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        // The wheel anywhere over the page scrolls the note: over its rows
        // the list takes it itself, beside them this passes it on.
        WheelHandler {
            target: null
            acceptedModifiers: Qt.NoModifier
            acceptedDevices: SmoothScrollBehavior.wheelDevices
            onWheel: event => {
                if (!editor.contains(editor.mapFromItem(body, event.x, event.y)))
                    editor.wheelScroll(event.angleDelta, event.pixelDelta);
            }
        }

        EditorDesktopBottomToolbar {
            id: desktopToolbar

            // Above the note, which its tooltips reach over.
            z: 1
            visible: root.desktop && page.toolbarShown
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            availableHeight: body.height - 20
            backdrop: editorArea
            onAction: a => page.handleToolbarAction(a)
        }

        Item {
            id: editorArea

            objectName: "editorArea"
            readonly property real toolbarWidth: desktopToolbar.visible ? desktopToolbar.x + desktopToolbar.width : 0
            readonly property real leftInset: root.desktop ? 45 : 2

            x: editorArea.toolbarWidth + editorArea.leftInset
            y: 24
            width: body.width - x - (root.desktop ? 67 : 24)
            height: body.height - 48

            // A tap beside the note, which no block takes, goes to the first
            // text block (the editor takes those below its last block).
            TapHandler {
                onTapped: eventPoint => {
                    const p = editor.mapFromItem(editorArea, eventPoint.position);
                    if (!editor.contains(p))
                        editor.focusFirst();
                }
            }

            KnowledgeBlockEditor {
                id: editor

                objectName: "blockEditor"
                width: root.desktop && !page.fullWidth ? Math.min(parent.width, 800) : parent.width
                height: parent.height
                anchors.horizontalCenter: parent.horizontalCenter
                content: page.content
                marqueeArea: editorArea
                // The narrow bar floats over the last rows.
                bottomInset: mobileToolbar.visible ? mobileToolbar.height + 40 : 0
                onEdited: content => page.contentEdited(content)
            }
        }

        EditorBottomToolbar {
            id: mobileToolbar

            visible: !root.desktop && page.toolbarShown
            x: 20
            width: body.width - 40
            y: body.height - 40 - height
            backdrop: editorArea
            onAction: a => page.handleToolbarAction(a)
        }
    }
}
