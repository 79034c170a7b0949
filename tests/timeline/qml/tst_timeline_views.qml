import QtQuick
import QtTest
import Orvane

// The list view: a check circle completes the activity with confetti and
// the undo card, whose button brings the activity back; a long press drags
// an undated tile to a new place, which is stored as the new order.
Item {
    id: root
    width: 420
    height: 760

    Component {
        id: widgetComponent
        OrvaneTimelineWidget {
            width: 420
            height: 760
            initialDaysCount: 1
        }
    }

    OverlayLayer {
        id: overlays
        anchors.fill: parent
    }

    TestCase {
        name: "TimelineListView"
        when: windowShown

        function listed(widget) {
            const widgetList = widget
            const views = findChild(widgetList, "dayViews")
            return views.sections.map(s => s.rows.map(r => r.id).join(","))
        }

        function openList(maps) {
            const widget = createTemporaryObject(widgetComponent, root)
            widget.controller.setActivitiesFromMaps(maps)
            widget.controller.listTap()
            // The list view makes its rows when it next lays out.
            const views = findChild(widget, "dayViews")
            tryVerify(() => {
                const list = findChild(widget, "timelineListView")
                return list !== null && list.visible && list.count === views.listRows.count
                    && (list.count === 0 || list.itemAtIndex(0) !== null)
            })
            return widget
        }

        function test_completionShowsConfettiAndUndoBringsItBack() {
            const widget = openList([
                { id: "run", title: "Пробежка", dayOffset: 0, start: "09:00" },
                { id: "read", title: "Чтение", dayOffset: 0, start: "10:00" }
            ])
            compare(listed(widget), ["run,read"])
            const card = findChild(widget, "timelineCard_run")
            verify(card !== null)
            mouseClick(findChild(card, "checkCircle"))

            compare(listed(widget), ["read"], "the completed activity leaves the list")
            verify(findChild(overlays, "timelineConfetti") !== null, "confetti over the window")
            const message = findChild(overlays, "undoMessage")
            verify(message !== null)
            compare(message.text, "Пробежка")
            // The burst ends by itself and takes its entry with it.
            tryVerify(() => findChild(overlays, "timelineConfetti") === null, 5000)

            mouseClick(findChild(overlays, "undoButton"))
            compare(listed(widget), ["run,read"], "undo restores the activity as it was")
            tryVerify(() => findChild(overlays, "undoMessage") === null)
            // The offer ends after its countdown.
            const views = findChild(widget, "dayViews")
            tryCompare(views, "undoOffers", 0, 10000)
        }

        function test_longPressDragsAnUndatedTileToANewPlace() {
            const widget = openList([
                { id: "a", title: "Задача A", undated: true, sortOrder: 0 },
                { id: "b", title: "Задача B", undated: true, sortOrder: 1 },
                { id: "c", title: "Задача C", undated: true, sortOrder: 2 }
            ])
            compare(listed(widget), ["a,b,c"])
            const views = findChild(widget, "dayViews")
            const third = findChild(widget, "timelineCard_c")
            const first = findChild(widget, "timelineCard_a")
            const grab = third.mapToItem(root, 60, third.height / 2)
            // Above the first tile: the drag only follows past its threshold.
            const top = first.mapToItem(root, 60, -30)
            mousePress(root, grab.x, grab.y)
            tryVerify(() => views.dragging, 3000, "a long press picks the tile up")
            for (let y = grab.y; y >= top.y; y -= 10)
                mouseMove(root, grab.x, y, -1, Qt.LeftButton)
            mouseMove(root, grab.x, top.y, -1, Qt.LeftButton)
            mouseRelease(root, grab.x, top.y)
            verify(!views.dragging)
            compare(listed(widget), ["c,a,b"])
        }

        // Rows made by the list: its delegates, each one tile.
        function madeRows(list) {
            const items = list.contentItem.children
            let made = 0
            for (let i = 0; i < items.length; ++i) {
                if (items[i].objectName.startsWith("undatedSlot_") || items[i].objectName.startsWith("listRow_"))
                    ++made
            }
            return made
        }

        // A long list makes about a screenful of tiles, wherever it is
        // scrolled; the captions and the empty text stay with the rows.
        function test_aLongListMakesOnlyTheTilesNearTheView() {
            const maps = [{ id: "today", title: "Сегодня днём", dayOffset: 0, start: "09:00" }]
            for (let i = 0; i < 400; ++i)
                maps.push({ id: "u" + i, title: "Задача " + i, undated: true, sortOrder: i })
            const widget = openList(maps)
            const list = findChild(widget, "timelineListView")
            tryCompare(list, "count", 401)
            verify(findChild(list, "listSection_0") !== null, "the day's caption")
            verify(findChild(list, "listSection_2") !== null, "the undated caption")
            const screenful = Math.ceil((list.height + 2 * list.cacheBuffer) / 60) + 2
            verify(madeRows(list) > 3 && madeRows(list) <= screenful, madeRows(list) + " rows made")
            verify(findChild(widget, "timelineCard_u399") === null)

            list.positionViewAtEnd()
            tryVerify(() => findChild(list, "timelineCard_u399") !== null)
            verify(madeRows(list) <= screenful, madeRows(list) + " rows made at the end")
            verify(findChild(list, "timelineCard_today") === null, "the top's rows are gone")
            verify(!findChild(widget, "listEmptyText").visible)
        }

        // The pill follows the view shown: the list scrolled down shows it,
        // and back on the cards, which stand at their top, it goes.
        function test_theTimelineHearsWhereTheShownViewStands() {
            const maps = []
            for (let i = 0; i < 60; ++i)
                maps.push({ id: "u" + i, title: "Задача " + i, undated: true, sortOrder: i })
            const widget = openList(maps)
            const list = findChild(widget, "timelineListView")
            verify(!widget.controller.showFloatingNav)
            compare(widget.flickable, list)
            list.contentY = list.originY + 1500
            tryVerify(() => widget.controller.showFloatingNav, 3000, "scrolled down the list")
            widget.controller.listTap()
            tryVerify(() => findChild(widget, "timelineListView") === null)
            compare(widget.flickable.objectName, "timelineScroller")
            tryVerify(() => !widget.controller.showFloatingNav, 3000, "the cards stand at their top")
        }

        function test_anEmptyDaySaysSo() {
            const widget = openList([])
            const empty = findChild(widget, "listEmptyText")
            verify(empty !== null)
            tryVerify(() => empty.visible)
            compare(empty.text, "Нет активностей")
        }

        // The cards of the card view and of the list view are white in a
        // light theme and take the dark fill as soon as the theme turns dark.
        function test_cardsFollowTheThemeWhileShown() {
            const shownMode = Theme.mode
            const shownMs = Theme.animationMs
            Theme.animationMs = 0
            Theme.mode = Theme.Light
            try {
                const widget = createTemporaryObject(widgetComponent, root)
                widget.controller.setActivitiesFromMaps([
                    { id: "run", title: "Пробежка", dayOffset: 0, start: "09:00", end: "10:00" }
                ])
                for (const list of [false, true]) {
                    if (list) {
                        widget.controller.listTap()
                        tryVerify(() => findChild(widget, "timelineListView").visible)
                    }
                    const view = findChild(widget, list ? "timelineListView" : "timelineCardView")
                    tryVerify(() => findChild(view, "timelineCard_run") !== null)
                    const body = findChild(findChild(view, "timelineCard_run"), "timelineCardBody")
                    Theme.mode = Theme.Light
                    compare(body.color, Qt.color("white"), "light, list " + list)
                    Theme.mode = Theme.Dark
                    verify(!Qt.colorEqual(body.color, "white"), "dark, list " + list)
                    compare(body.color, body.presenter.fill)
                    verify(body.presenter.fill.a < 0.5, "the card's own translucent fill")
                }
            } finally {
                Theme.mode = shownMode
                Theme.animationMs = shownMs
            }
        }
    }
}
