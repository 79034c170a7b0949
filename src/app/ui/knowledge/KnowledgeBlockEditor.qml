pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// The block editor: one row per top-level block, drop zones between them,
// and in a wide window the drag card and the marquee. All of it shows and
// drives a KnowledgeBlockEditorController.
Item {
    id: root

    // The stored content; edits come back through edited().
    property string content
    readonly property KnowledgeBlockEditorController controller: controller
    // The width from which handles, drag targets and the marquee exist, and
    // the one under which text is larger.
    readonly property int wideWidth: 800
    readonly property int narrowTextWidth: 600
    readonly property real windowWidth: root.Window.width
    // Room kept free below the last row (a toolbar floats there).
    property real bottomInset: 0
    // The area whose presses feed the marquee: the editor, or the page's
    // editor area around it, so that a drag from its margins selects rows.
    property Item marqueeArea: root

    signal edited(string content)

    // Focus the first text block (a tap on the empty area).
    function focusFirst() {
        const first = root.shownRowAt(0);
        if (first !== null)
            first.focusText(-1);
    }

    // Whether the focus is in the editor (a text block, or the editor itself).
    function holdsFocus() {
        return root.holds(root.Window.activeFocusItem);
    }
    function holds(item) {
        for (; item !== null; item = item.parent) {
            if (item === root)
                return true;
        }
        return false;
    }

    // The field of a block the user types in, or null.
    readonly property TextEdit typingField: {
        const item = root.Window.activeFocusItem;
        return item instanceof TextEdit && root.holds(item) ? item as TextEdit : null;
    }

    // The caret stays in sight while the user types: Enter on the last line
    // shown, or the focus going to a block below the view, scrolls to it.
    function keepCaretInSight() {
        const field = root.typingField;
        if (field === null || scroll.running || controller.draggedIndex >= 0)
            return;
        // A line just added may not be in the view's height yet.
        flick.forceLayout();
        const caret = field.cursorRectangle;
        const top = field.mapToItem(flick.contentItem, caret.x, caret.y).y;
        const shown = flick.height - flick.bottomMargin;
        let wanted = flick.contentY;
        if (top < flick.contentY)
            wanted = top;
        else if (top + caret.height > flick.contentY + shown)
            wanted = top + caret.height - shown;
        else
            return;
        const last = flick.originY + flick.contentHeight + flick.bottomMargin - flick.height;
        flick.contentY = Math.max(flick.originY, Math.min(wanted, last));
    }

    // Typing, or going on to another block than the one a new block's
    // insertion focused (Enter, a click), ends the bringing into sight of
    // that new block: from then on the view follows the caret. (Held on, it
    // kept the caret out of view and could scroll the typed-in row away,
    // and the focus with it.)
    function stopRevealing() {
        if (root.revealing === null)
            return;
        root.revealing = null;
        scroll.stop();
    }

    onTypingFieldChanged: {
        if (root.revealFocusPending)
            root.revealFocusPending = false;
        else
            root.stopRevealing();
        root.keepCaretInSight();
    }

    Connections {
        target: root.typingField
        function onTextChanged() {
            root.stopRevealing();
        }
        function onCursorRectangleChanged() {
            root.keepCaretInSight();
        }
    }

    // A wheel turned beside the note, over the page's margins, scrolls it
    // as one turned over its rows does.
    function wheelScroll(angleDelta, pixelDelta) {
        // While a row or a card is dragged the list takes no wheel either.
        if (!flick.interactive)
            return;
        root.revealing = null;
        scroll.stop();
        flick.contentY = SmoothScrollBehavior.wheeledOffset(flick.contentY, angleDelta, pixelDelta, true,
            flick.contentHeight + flick.topMargin + flick.bottomMargin, flick.height,
            flick.originY - flick.topMargin);
    }

    // The row at `index`, or null while it is not made.
    function rowAt(index) {
        return flick.itemAtIndex(index) as BlockRow;
    }

    // The row at `index`, brought into the view first when it is not made.
    function shownRowAt(index) {
        // A row the model has just inserted is made at the view's next
        // layout; lay out now so a focus or scroll request finds it.
        flick.forceLayout();
        if (index < 0 || index >= flick.count)
            return null;
        if (root.rowAt(index) === null)
            flick.positionViewAtIndex(index, ListView.Contain);
        return root.rowAt(index);
    }

    function rowBoxes() {
        const boxes = [];
        for (let i = 0; i < flick.count; ++i) {
            const item = root.rowAt(i);
            boxes.push(item !== null ? item.contentBox(root) : null);
        }
        return boxes;
    }

    function handleRowAt(x, y) {
        for (let i = 0; i < flick.count; ++i) {
            const item = root.rowAt(i);
            if (item !== null && item.handleVisible && item.handleContains(root, x, y))
                return i;
        }
        return -1;
    }

    KnowledgeBlockEditorController {
        id: controller

        content: root.content
        wide: root.windowWidth >= root.wideWidth
        onEdited: content => root.edited(content)
        onFocusRequested: (blockId, caret) => {
            const item = root.shownRowAt(controller.indexOfBlock(blockId));
            if (item !== null)
                item.focusText(caret);
        }
        onScrollRequested: blockId => {
            root.revealing = root.shownRowAt(controller.indexOfBlock(blockId));
            // The insertion's own focus request comes next.
            root.revealFocusPending = true;
            root.reveal();
        }
    }

    // The row of a new block being brought into sight. It may still grow
    // (a board measures its columns after its first frames): the scroll
    // follows until the user scrolls, presses, types or goes on.
    property Item revealing: null
    property bool revealFocusPending: false
    function reveal() {
        const item = root.revealing;
        if (item === null)
            return;
        const shown = flick.height - flick.bottomMargin;
        const last = flick.originY + flick.contentHeight + flick.bottomMargin - flick.height;
        const wanted = controller.revealOffset(item.y, item.height, shown, flick.originY, last);
        if (Math.abs(wanted - (scroll.running ? scroll.to : flick.contentY)) < 0.5)
            return;
        scroll.to = wanted;
        scroll.restart();
    }

    Connections {
        target: root.revealing
        function onHeightChanged() {
            root.reveal();
        }
        function onYChanged() {
            root.reveal();
        }
    }

    Connections {
        target: flick
        function onMovementStarted() {
            root.revealing = null;
        }
        function onContentHeightChanged() {
            root.reveal();
        }
    }

    Keys.onPressed: event => {
        if (controller.editorKey(event.key, event.modifiers, event.nativeScanCode, event.isAutoRepeat))
            event.accepted = true;
    }
    // With rows selected, Escape clears them here instead of closing the
    // page through the window's shortcut.
    Keys.onShortcutOverride: event => {
        if (controller.claimsShortcut(event.key, event.modifiers, event.nativeScanCode))
            event.accepted = true;
    }


    // Rows are made as they come near the view, so that a long note opens
    // as fast as a short one; rows not made have no box for the marquee.
    ListView {
        id: flick

        objectName: "editorFlick"
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        interactive: controller.draggedIndex < 0 && !controller.viewDragging
        cacheBuffer: 320
        bottomMargin: root.bottomInset
        model: controller.blocks

        // A tap below the last row goes to the first text block. A handler
        // of the list itself (an item in the list under its rows never saw
        // the press, which the list took); it sees the taps on the blocks'
        // own buttons, and on the toolbar floating over the bottom margin,
        // too, so it looks only below the rows and above that margin.
        TapHandler {
            objectName: "emptyAreaTap"
            onTapped: eventPoint => {
                const y = eventPoint.position.y;
                if (y + flick.contentY - flick.originY >= flick.contentHeight && y < flick.height - flick.bottomMargin)
                    root.focusFirst();
            }
        }

        NumberAnimation {
            id: scroll

            target: flick
            property: "contentY"
            duration: 220
            easing.type: Easing.OutCubic
        }

        delegate: BlockRow {
            id: delegateRow

            width: flick.width
            controller: root.controller
            viewport: flick
            narrow: root.windowWidth < root.narrowTextWidth
            wideWindow: root.controller.wide
            last: delegateRow.index === flick.count - 1
            endZoneActive: root.controller.endZoneIsDropTarget
            onDragBegan: (index, scenePoint, offset) => {
                dragCard.sourceIndex = index;
                dragCard.grab = offset;
                dragCard.follow(scenePoint);
                // A block inside a column shows the card, but no target
                // takes it.
                if (index >= 0)
                    root.controller.dragStarted(index);
                else
                    root.controller.clearSelection();
                dragCard.Drag.active = true;
            }
            onDragMoved: scenePoint => dragCard.follow(scenePoint)
            onDragFinished: {
                const topLevel = dragCard.sourceIndex >= 0;
                if (topLevel)
                    dragCard.Drag.drop();
                dragCard.Drag.active = false;
                if (topLevel)
                    root.controller.dragEnded();
            }
        }

    }

    // Sees every press, move and release inside the marquee's area without
    // taking them from the views below.
    Item {
        id: marqueeInput

        parent: root.marqueeArea
        anchors.fill: parent
        z: 2

        PointHandler {
            id: marquee

            enabled: controller.wide
            acceptedButtons: Qt.LeftButton
            onActiveChanged: {
                if (marquee.active) {
                    root.revealing = null;
                    const p = marqueeInput.mapToItem(root, marquee.point.pressPosition);
                    // A marquee begun off the blocks takes the keys, so that
                    // Escape reaches the selection, not the page.
                    if (controller.selectionPressed(p.x, p.y, root.handleRowAt(p.x, p.y), root.rowBoxes())
                            && !root.holdsFocus())
                        root.forceActiveFocus();
                } else {
                    controller.selectionReleased();
                }
            }
            onPointChanged: {
                if (marquee.active && controller.draggedIndex < 0 && !dragCard.Drag.active && !controller.viewDragging) {
                    const p = marqueeInput.mapToItem(root, marquee.point.position);
                    controller.selectionMoved(p.x, p.y, root.rowBoxes());
                }
            }
        }
    }

    SelectionRectanglePainter {
        objectName: "marquee"
        z: 3
        visible: controller.marqueeShown
        start: controller.marqueeStart
        end: controller.marqueeEnd
        fillColor: Qt.alpha(Theme.theme.primaryColor, 0.2)
        borderColor: Theme.theme.primaryColor
    }

    // What a dragged row looks like under the pointer.
    Rectangle {
        id: dragCard

        property int sourceIndex: -1
        property point grab

        // The card keeps whole inside the editor, near an edge too; its hot
        // spot stays under the pointer, so the drop lands where the pointer is.
        function follow(scenePoint) {
            const p = root.mapFromItem(null, scenePoint.x, scenePoint.y);
            const x = Math.max(0, Math.min(p.x - dragCard.grab.x, root.width - dragCard.width));
            const y = Math.max(0, Math.min(p.y - dragCard.grab.y, root.height - dragCard.height));
            dragCard.Drag.hotSpot = Qt.point(p.x - x, p.y - y);
            dragCard.x = x;
            dragCard.y = y;
        }

        objectName: "dragCard"
        z: 4
        visible: dragCard.Drag.active
        width: 220
        height: cardRow.height + 16
        radius: 10
        color: "#2A2A2A"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
        Drag.keys: ["orvane/block-row"]
        Drag.source: dragCard

        Row {
            id: cardRow

            x: 12
            y: 8
            spacing: 8

            IconGlyph {
                name: "drag_indicator"
                size: 14
                color: Qt.rgba(1, 1, 1, 0.38)
            }

            Text {
                text: "Перемещение блока..."
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Qt.rgba(1, 1, 1, 0.7)
            }
        }
    }
}
