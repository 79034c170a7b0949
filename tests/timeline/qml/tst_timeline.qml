import QtQuick
import QtTest
import Orvane

// The timeline scrolls to the current time when it appears and to an
// activity when asked, moving its start day to the activity's day.
Item {
    id: root
    width: 1000
    height: 700

    Component {
        id: widgetComponent
        OrvaneTimelineWidget {
            width: 1000
            height: 700
            initialDaysCount: 3
        }
    }

    // Embedded as the activities section does: made while the section is
    // hidden, with the default single day.
    Component {
        id: sectionComponent
        Item {
            property alias layout: mobile
            width: 1000
            height: 700
            visible: false
            ActivitiesMobileLayout {
                id: mobile
                anchors.fill: parent
            }
        }
    }

    Component {
        id: desktopComponent
        ActivitiesDesktopLayout {
            width: 1000
            height: 700
        }
    }

    Component {
        id: narrowWeekComponent
        OrvaneTimelineWidget {
            width: 480
            height: 700
            initialDaysCount: 7
        }
    }

    TestCase {
        name: "TimelineScrolling"
        when: windowShown

        function offsetAt(widget, hours) {
            const c = widget.controller
            return c.clampOffset(hours * c.hourHeight - 140,
                                                  widget.flickable.contentHeight - widget.flickable.height)
        }

        function settledAt(widget, offset) {
            tryVerify(() => !findChild(widget, "scrollAnimation").running
                      && Math.abs(widget.flickable.contentY - offset) < 0.5, 5000,
                      "scrolled to " + offset + ", at " + widget.flickable.contentY)
        }

        function test_scrollsToNowWhenShown() {
            const widget = createTemporaryObject(widgetComponent, root)
            const now = widget.controller.now
            verify(widget.controller.showsGrid)
            settledAt(widget, offsetAt(widget, now.getHours() + now.getMinutes() / 60))
            verify(findChild(widget, "nowLine").visible, "today is shown")
        }

        function test_embeddedScrollsToNowWhenFirstShownAndToAnActivity() {
            const section = createTemporaryObject(sectionComponent, root)
            const widget = findChild(section.layout, "verticalTimeline")
            verify(widget !== null)
            compare(widget.flickable.contentY, 0, "nothing moves while hidden")
            section.visible = true
            const now = widget.controller.now
            settledAt(widget, offsetAt(widget, now.getHours() + now.getMinutes() / 60))

            widget.controller.setActivitiesFromMaps([
                { id: "read", title: "Чтение", dayOffset: 2, start: "07:15", end: "08:00" }
            ])
            section.layout.scrollToActivity("read")
            settledAt(widget, offsetAt(widget, 7.25))
            // The single day is the card view: the activity's day shows its card.
            const cards = findChild(widget, "timelineCardView")
            verify(cards.visible)
            tryVerify(() => findChild(cards, "timelineCard_read") !== null
                      && findChild(cards, "timelineCard_read").visible)
        }

        function test_desktopDaysModeOpensScrolledToNow() {
            const layout = createTemporaryObject(desktopComponent, root)
            layout.layoutState.chooseMode(2) // days
            let widget = null
            tryVerify(() => (widget = findChild(layout, "verticalTimeline")) !== null)
            const now = widget.controller.now
            settledAt(widget, offsetAt(widget, now.getHours() + now.getMinutes() / 60))
        }

        function test_scrollsToAnActivityOnItsDay() {
            const widget = createTemporaryObject(widgetComponent, root)
            const now = widget.controller.now
            settledAt(widget, offsetAt(widget, now.getHours() + now.getMinutes() / 60))

            widget.controller.setActivitiesFromMaps([
                { id: "swim", title: "Бассейн", dayOffset: 9, start: "10:30", end: "11:30", type: 2 },
                { id: "gym", title: "Зал", dayOffset: 9, start: "11:00", end: "12:00" }
            ])
            widget.scrollToActivity("swim")
            settledAt(widget, offsetAt(widget, 10.5))
            const today = new Date(now.getFullYear(), now.getMonth(), now.getDate())
            const start = widget.controller.startDay
            compare(Math.round((start - today) / 86400000), 9, "the start day moved to the activity's day")

            const swim = findChild(widget, "activityBlock_swim")
            const gym = findChild(widget, "activityBlock_gym")
            verify(swim !== null && gym !== null)
            verify(swim.visible && swim.width > 0)
            verify(gym.x >= swim.x + swim.width, "overlapping blocks stand side by side")
            compare(findChild(swim, "blockTitle").text, "Бассейн")
            verify(!findChild(widget, "nowLine").visible, "today is not shown")
        }

        // Seven days in a narrow window: a block's column has room for the
        // start time, not the range; the start is shown whole, not cut.
        function test_aNarrowWeekKeepsTheStartTimeWhole() {
            const widget = createTemporaryObject(narrowWeekComponent, root)
            widget.controller.setActivitiesFromMaps([
                { id: "run", title: "Morning run", dayOffset: 0, start: "07:00", end: "08:00" }
            ])
            let block = null
            tryVerify(() => (block = findChild(widget, "activityBlock_run")) !== null && block.width > 0)
            const below = findChild(block, "blockTimeBelow")
            tryVerify(() => below.visible, 5000, "the time goes under the title")
            compare(below.text, "07:00")
            verify(!below.truncated, "the start time is not cut")
        }
    }
}
