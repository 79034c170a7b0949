import QtQuick
import QtTest
import Orvane

// Every shared component created in a window, clicked where it is
// clickable and checked against what it must do.
Item {
    id: root

    width: 900
    height: 700

    PageStackView {
        id: pages
        anchors.fill: parent
    }

    OverlayLayer {
        id: overlays
        anchors.fill: parent
    }

    Component {
        id: pageComponent
        Rectangle {
            property OverlayEntry entry
            color: "steelblue"
        }
    }

    Component {
        id: dialogComponent
        Rectangle {
            property OverlayEntry entry
            width: 300
            height: 200
            color: "white"
        }
    }

    Component {
        id: feedbackComponent
        InstantPressedFeedback {
            width: 120
            height: 40
            radius: 8
            Rectangle { anchors.fill: parent; color: "grey" }
        }
    }

    Component {
        id: cardComponent
        PremiumCard {
            width: 200
            height: 60
            padding: 10
            Text { text: "карта" }
        }
    }

    Component {
        id: activityCardComponent
        UniversalActivityCard {
            width: 400
        }
    }

    Component {
        id: tagChipComponent
        TagChip {
            name: "Работа"
            tagColor: "#000000"
        }
    }

    Component {
        id: borderComponent
        AnimatedBorderCard {
            width: 200
            height: 60
            borderRadius: 12
            Rectangle { anchors.fill: parent; radius: 12; color: "grey" }
        }
    }

    Component {
        id: confettiComponent
        ConfettiAnimation {
            width: 400
            height: 300
        }
    }

    Component {
        id: listItemComponent
        AnimatedListItem {
            width: 100
            height: 40
            index: 4
            Rectangle { anchors.fill: parent; color: "grey" }
        }
    }

    Component {
        id: tapCounterComponent
        MouseArea {
            property int taps: 0
            anchors.fill: parent
            onClicked: taps++
        }
    }

    SignalSpy {
        id: finishedSpy
        signalName: "finished"
    }

    TestCase {
        id: test
        name: "UiComponents"
        when: windowShown

        // The entry's dialog, sheet or menu has finished coming in (its
        // content sits in a slot of the overlay layer's entry).
        function entryIn(entry) {
            const content = entry.contentItem
            return content !== null && content.parent !== null && content.parent.parent !== null
                   && content.parent.parent.progress >= 1
        }

        function cleanup() {
            Theme.mode = Theme.Light
            for (let i = 0; i < 10 && overlays.dismissTop(); ++i) {
            }
            // Every entry has left, its barrier with it.
            tryCompare(overlays.entries, "count", 0, 2000)
            finishedSpy.clear()
        }

        function test_pressedFeedbackHighlightsAndTapsLater() {
            const f = createTemporaryObject(feedbackComponent, root)
            let taps = 0
            f.tapped.connect(() => taps++)
            const highlight = findChild(f, "highlight")
            mousePress(f, 10, 10)
            verify(highlight.visible)
            mouseRelease(f, 10, 10)
            compare(taps, 0)
            tryCompare(f, "pressed", false, 500)
            tryVerify(() => taps === 1, 500)
        }

        function test_pressedFeedbackSlideAwayCancels() {
            const f = createTemporaryObject(feedbackComponent, root)
            let taps = 0
            f.tapped.connect(() => taps++)
            mousePress(f, 10, 10)
            verify(f.pressed)
            mouseMove(f, 500, 500)
            mouseRelease(f, 500, 500)
            verify(!f.pressed)
            compare(taps, 0)
            // A tap comes 40 ms after its release, before the highlight of
            // its press clears (110 ms): once a later tap's highlight has
            // cleared, a tap left over from the slide would have come too.
            mouseClick(f, 10, 10)
            tryCompare(f, "pressed", false, 1000)
            compare(taps, 1)
        }

        function test_premiumCardBorderAndTap() {
            const card = createTemporaryObject(cardComponent, root)
            const frame = findChild(card, "frame")
            compare(frame.border.width, 0.8)
            compare(frame.color, Theme.colors.surfaceElevated)
            compare(card.radius, 16)
            let taps = 0
            card.tapped.connect(() => taps++)
            mouseClick(card)
            compare(taps, 0) // not tappable
            card.tappable = true
            mouseClick(card)
            // Its highlight clears after its own tap came, and after any
            // that the first click might have sent.
            const highlight = findChild(card, "highlight")
            tryVerify(() => taps >= 1 && !highlight.visible, 1000)
            compare(taps, 1)
            card.color = "red"
            compare(frame.border.width, 0)
            card.color = Theme.colors.surfaceElevated
            compare(frame.border.width, 0.8)
        }

        function test_pageStackPushFadesInAndPopReturnsTheResult() {
            verify(pages.entries.count === 0)
            pages.pushPage(pageComponent, {}, PageEntry.Instant)
            const entry = pages.pushPage(pageComponent)
            finishedSpy.target = entry
            compare(pages.depth, 2)
            tryVerify(() => entry.contentItem !== null)
            const page = entry.contentItem.parent
            tryCompare(page, "opacity", 1, 2000)
            tryCompare(page, "scale", 1, 2000)
            compare(entry.contentItem.width, pages.width)
            verify(pages.pop("done"))
            compare(finishedSpy.count, 1)
            compare(finishedSpy.signalArguments[0][0], "done")
            tryCompare(pages.entries, "count", 1, 1000)
            verify(!pages.pop())
            pages.clear()
            tryCompare(pages.entries, "count", 0, 500)
        }

        function test_premiumDialogIgnoresTheBarrier() {
            const entry = overlays.openPremiumDialog(dialogComponent)
            finishedSpy.target = entry
            tryVerify(() => entryIn(entry), 2000)
            mouseClick(root, 20, 20)
            wait(0) // a barrier closes at the click itself (see below)
            compare(finishedSpy.count, 0)
            verify(entryIn(entry))
            verify(!overlays.dismissTop())
            entry.close(7)
            compare(finishedSpy.count, 1)
            compare(finishedSpy.signalArguments[0][0], 7)
            tryCompare(overlays.entries, "count", 0, 1000)
        }

        function test_dialogBarrierClosesWithNone() {
            const entry = overlays.openDialog(dialogComponent, {}, Qt.rgba(0, 0, 0, 0.45), true)
            finishedSpy.target = entry
            tryVerify(() => entry.contentItem !== null)
            // A click on the dialog itself does not close it.
            mouseClick(entry.contentItem)
            wait(0)
            compare(finishedSpy.count, 0)
            mouseClick(root, 10, 10)
            compare(finishedSpy.count, 1)
            compare(finishedSpy.signalArguments[0][0], undefined)
            tryCompare(overlays.entries, "count", 0, 1000)
        }

        function test_dialogSitsAtItsVerticalAlignment() {
            const cases = [[0, 0.5], [-0.15, 0.425], [-1, 0], [1, 1], [-3, 0]]
            for (const [alignment, share] of cases) {
                const entry = overlays.openDialog(dialogComponent, {}, Qt.rgba(0, 0, 0, 0.45), true, alignment)
                tryVerify(() => entry.contentItem !== null)
                const content = entry.contentItem
                // Once the entry has grown in, its top is where the alignment puts it.
                tryVerify(() => Math.abs(content.mapToItem(root, 0, 0).y - (root.height - content.height) * share) < 1,
                          1000, "alignment " + alignment)
                entry.close(0)
                tryCompare(overlays.entries, "count", 0, 1000)
            }
        }

        function test_sheetTakesAtMostItsShareOfTheHeight() {
            const entry = overlays.openSheet("qrc:/Orvane/IconMenuSheetView.qml", { selectedName: "work" }, 1.0, 20)
            tryVerify(() => entryIn(entry), 2000)
            const content = entry.contentItem
            verify(Math.abs(content.height - root.height * 0.7) < 1)
            compare(content.width, root.width)
            keyClick(Qt.Key_Escape)
            verify(entry.closing)
        }

        function test_iconChooserReturnsTheTappedIcon() {
            const entry = overlays.openDialog("qrc:/Orvane/IconMenuDialog.qml", { selectedName: "work" }, Qt.rgba(0, 0, 0, 0.45), true)
            finishedSpy.target = entry
            tryVerify(() => entryIn(entry), 2000)
            const dialog = entry.contentItem
            compare(dialog.width, 560)
            compare(dialog.height, 520)
            const chosen = findChild(dialog, "iconCell_work")
            verify(chosen)
            const frame = findChild(chosen, "cellFrame")
            compare(frame.border.width, 2)
            const other = findChild(dialog, "iconCell_favorite")
            const icon = findChild(other, "cellIcon")
            compare(icon.color, Theme.colors.textPrimary) // seen on the light surface
            mouseClick(other)
            tryCompare(finishedSpy, "count", 1, 500)
            compare(finishedSpy.signalArguments[0][0], "favorite")
        }

        function test_iconChooserCellsInTheDarkTheme() {
            Theme.mode = Theme.Dark
            const entry = overlays.openDialog("qrc:/Orvane/IconMenuDialog.qml", {}, Qt.rgba(0, 0, 0, 0.45), true)
            tryVerify(() => entryIn(entry), 2000)
            // Once the theme's colours have faded in.
            tryVerify(() => !Theme.animating, 2000)
            const icon = findChild(findChild(entry.contentItem, "iconCell_home"), "cellIcon")
            compare(icon.color, Qt.rgba(1, 1, 1, 0xB3 / 255))
        }

        function test_datePickerChoosesOnlyDaysInRangeAndReturnsTheDay() {
            const entry = overlays.openDialog("qrc:/Orvane/DatePickerPanel.qml", {}, Qt.rgba(0, 0, 0, 0.45), true)
            finishedSpy.target = entry
            tryVerify(() => entry.contentItem !== null)
            const panel = entry.contentItem
            const picker = panel.picker
            picker.today = new Date(2026, 11, 15)
            picker.firstDate = new Date(2026, 11, 10)
            picker.lastDate = new Date(2027, 0, 20)
            picker.setInitialDate(new Date(2026, 11, 15))
            compare(findChild(panel, "monthTitle").text, "Декабрь 2026")
            compare(findChild(panel, "selectedDate").text, "15 декабря 2026")
            // 1 December 2026 is a Tuesday: the second cell.
            compare(findChild(findChild(panel, "dayCell_1"), "dayText").text, "1")
            verify(!findChild(findChild(panel, "dayCell_0"), "dayText").visible)
            // Before the first day: nothing changes; inside: chosen.
            mouseClick(findChild(panel, "dayCell_5"))
            compare(picker.resultText, "2026-12-15")
            mouseClick(findChild(panel, "dayCell_18"))
            compare(picker.resultText, "2026-12-18")
            compare(findChild(panel, "selectedDate").text, "18 декабря 2026")
            // No month before the range; the next one is reachable.
            mouseClick(findChild(panel, "previousMonth"))
            compare(findChild(panel, "monthTitle").text, "Декабрь 2026")
            mouseClick(findChild(panel, "nextMonth"))
            compare(findChild(panel, "monthTitle").text, "Январь 2027")
            compare(findChild(panel, "dayCell_0").selectable, false) // 28 December, of the grid only
            mouseClick(findChild(panel, "confirmButton"))
            compare(finishedSpy.count, 1)
            compare(finishedSpy.signalArguments[0][0], "2026-12-18")
        }

        function test_datePickerCancelGivesNone() {
            const entry = overlays.openDialog("qrc:/Orvane/DatePickerPanel.qml", {}, Qt.rgba(0, 0, 0, 0.45), true)
            finishedSpy.target = entry
            tryVerify(() => entry.contentItem !== null)
            mouseClick(findChild(entry.contentItem, "cancelButton"))
            compare(finishedSpy.count, 1)
            compare(finishedSpy.signalArguments[0][0], undefined)
        }

        function test_timePickerWheelsSetTheTime() {
            const entry = overlays.openSheet("qrc:/Orvane/TimePickerPanel.qml", {}, 1.0, 20)
            finishedSpy.target = entry
            tryVerify(() => entry.contentItem !== null)
            const panel = entry.contentItem
            const hours = findChild(panel, "hourWheel")
            const minutes = findChild(panel, "minuteWheel")
            // The picker moves the wheels, the wheels move the picker.
            panel.picker.hour = 9
            panel.picker.minute = 30
            compare(hours.currentIndex, 9)
            compare(minutes.currentIndex, 30)
            compare(hours.count, 24)
            compare(minutes.count, 60)
            hours.currentIndex = 14
            compare(panel.picker.timeText, "14:30")
            verify(findChild(panel, "cancelButton").visible)
            mouseClick(findChild(panel, "confirmButton"))
            compare(finishedSpy.count, 1)
            compare(finishedSpy.signalArguments[0][0], "14:30")
        }

        // Not only a drag: a click on a row turns the wheel to it, the mouse
        // wheel turns it a row per notch (a touchpad's small steps summed),
        // round the clock, each wheel on its own.
        function test_timePickerTurnsWithClicksAndTheWheel() {
            const entry = overlays.openSheet("qrc:/Orvane/TimePickerPanel.qml", {}, 1.0, 20)
            finishedSpy.target = entry
            tryVerify(() => entryIn(entry), 2000)
            const panel = entry.contentItem
            const picker = panel.picker
            const hours = findChild(panel, "hourWheel")
            const minutes = findChild(panel, "minuteWheel")
            picker.hour = 9
            picker.minute = 30
            const row = PickerStyle.wheelRowHeight
            const cases = [
                // [wheel, how, amount, hour, minute]
                [hours, "click", -1, 8, 30],
                [hours, "click", 2, 10, 30],
                [minutes, "wheel", -120, 10, 31],
                [minutes, "wheel", 240, 10, 29],
                [minutes, "wheel", 40, 10, 29],
                [minutes, "wheel", 40, 10, 29],
                [minutes, "wheel", 40, 10, 28],
                [hours, "wheel", -120, 11, 28],
            ]
            for (const [wheel, how, amount, hour, minute] of cases) {
                if (how === "click")
                    mouseClick(wheel, wheel.width / 2, wheel.height / 2 + amount * row)
                else
                    mouseWheel(wheel, wheel.width / 2, wheel.height / 2, 0, amount)
                compare(picker.hour, hour, how + " " + amount)
                compare(picker.minute, minute, how + " " + amount)
                compare(hours.currentIndex, hour)
                compare(minutes.currentIndex, minute)
            }
            picker.hour = 23
            picker.minute = 59
            mouseWheel(minutes, minutes.width / 2, minutes.height / 2, 0, -120)
            compare(picker.timeText, "23:00")
            mouseClick(hours, hours.width / 2, hours.height / 2 + row)
            compare(picker.timeText, "00:00")
            mouseClick(findChild(panel, "confirmButton"))
            compare(finishedSpy.count, 1)
            compare(finishedSpy.signalArguments[0][0], "00:00")
        }

        function test_anchoredMenuClampsAndReturnsTheValue() {
            const entry = overlays.openMenu(Qt.point(root.width - 3, 40),
                [{ value: "low", text: "Низкий" }, { value: "high", text: "Высокий", iconName: "flag" }])
            finishedSpy.target = entry
            tryVerify(() => entryIn(entry), 2000)
            const rect = entry.menuRect
            compare(rect.x + rect.width, root.width - 8)
            compare(rect.width, 220)
            mouseClick(findChild(entry.contentItem, "menuRow1"))
            tryCompare(finishedSpy, "count", 1, 500)
            compare(finishedSpy.signalArguments[0][0], "high")
        }

        function test_anchoredMenuDismissedByAClickOutside() {
            const entry = overlays.openMenu(Qt.point(100, 100), [{ value: 1, text: "Один" }])
            finishedSpy.target = entry
            tryVerify(() => entry.contentItem !== null)
            mouseClick(root, 600, 600)
            compare(finishedSpy.count, 1)
            compare(finishedSpy.signalArguments[0][0], undefined)
        }

        function test_undoCardUndoEndsItAtOnce() {
            const entry = overlays.openOverlay("qrc:/Orvane/UndoOverlay.qml", { message: "Пробежка", accentColor: "orange" })
            finishedSpy.target = entry
            tryVerify(() => entry.contentItem !== null)
            const card = entry.contentItem
            compare(findChild(card, "countdownNumber").text, "5")
            compare(findChild(card, "undoMessage").text, "Пробежка")
            // The card has slid in under the pointer.
            tryCompare(card, "progress", 1, 2000)
            mouseClick(findChild(card, "undoButton"))
            compare(finishedSpy.count, 1)
            compare(finishedSpy.signalArguments[0][0], "undo")
            compare(overlays.entries.count, 0)
        }

        function test_undoCardCountsDown() {
            const entry = overlays.openOverlay("qrc:/Orvane/UndoOverlay.qml", { message: "x" })
            tryVerify(() => entry.contentItem !== null)
            tryCompare(findChild(entry.contentItem, "countdownNumber"), "text", "4", 1500)
            entry.close("test")
            entry.release()
        }

        function test_snackbarShowsTheMessage() {
            overlays.snackbars.show(SnackbarQueue.Error, "Ошибка сети")
            compare(overlays.snackbars.visible, true)
            compare(overlays.snackbars.iconName, "error")
            compare(findChild(overlays, "snackbarMessage").text, "Ошибка сети")
            compare(findChild(overlays, "snackbar").color, Theme.colors.error)
        }

        function test_activityCardShowsAndTogglesTheCheck() {
            const card = createTemporaryObject(activityCardComponent, root)
            card.presenter.setActivityFromMap({ title: "Пробежка", dueTime: "09:00", endTime: "10:30", iconName: "nope" })
            compare(findChild(card, "activityTime").text, "09:00–10:30 (1ч 30мин)")
            compare(card.presenter.glyph, "alarm")
            verify(card.height >= 54)
            let toggles = 0
            card.toggleComplete.connect(() => toggles++)
            mouseClick(findChild(card, "checkCircle"))
            compare(toggles, 1)
            mouseClick(findChild(card, "activityTitle"))
            compare(toggles, 1)
            card.presenter.setCompleted(true)
            verify(findChild(card, "activityTitle").font.strikeout)
        }

        function test_tagChipColoursAndTakesTaps() {
            Theme.mode = Theme.Dark
            // Under the chip, something that counts the taps reaching it.
            const under = createTemporaryObject(tapCounterComponent, root)
            const chip = createTemporaryObject(tagChipComponent, root)
            // Black in the dark theme: the name halfway to white, the fill
            // black at 22 %.
            compare(findChild(chip, "tagName").color, Qt.rgba(127 / 255, 127 / 255, 127 / 255, 1))
            compare(chip.color.toString(), "#38000000")
            compare(chip.radius, 6)
            mouseClick(root, root.width - 10, root.height - 10)
            compare(under.taps, 1)
            mouseClick(chip)
            compare(under.taps, 1)
        }

        function test_borderRunsOnlyWhileActive() {
            const card = createTemporaryObject(borderComponent, root)
            const painter = findChild(card, "borderPainter")
            verify(!painter.visible)
            card.isActive = true
            tryVerify(() => painter.elapsedMs > 100, 1000)
            card.isActive = false
            verify(!painter.active)
            const stopped = painter.elapsedMs
            // Frames go on drawing another running border: over 100 ms of
            // them the stopped one keeps its time.
            const other = createTemporaryObject(borderComponent, root, { isActive: true })
            const otherPainter = findChild(other, "borderPainter")
            tryVerify(() => otherPainter.elapsedMs > 100, 1000)
            compare(painter.elapsedMs, stopped)
            card.style = AnimatedBorderPainter.SingleArc
            card.isActive = true
            tryVerify(() => painter.elapsedMs > stopped + 50, 1000)
        }

        function test_confettiCompletesOnce() {
            const burst = createTemporaryObject(confettiComponent, root)
            let completions = 0
            burst.completed.connect(() => completions++)
            tryCompare(burst, "progress", 1, 1500)
            // A second burst started now runs a whole burst's frames.
            const later = createTemporaryObject(confettiComponent, root)
            tryCompare(later, "progress", 1, 1500)
            compare(completions, 1)
        }

        function test_listItemAppears() {
            const item = createTemporaryObject(listItemComponent, root)
            const holder = findChild(item, "listItemContent")
            // Index 4 starts hidden and low, then lands in place.
            verify(holder.opacity < 0.5)
            verify(holder.y > 0)
            tryCompare(holder, "opacity", 1, 1500)
            tryCompare(holder, "y", 0, 1500)
        }
    }
}
