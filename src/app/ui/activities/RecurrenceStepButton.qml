import QtQuick
import Orvane

// The square minus or plus of a recurrence stepper.
InstantPressedFeedback {
    id: button

    property string glyph
    property bool compact: false

    width: button.compact ? DetailStyle.stepperButtonWide : DetailStyle.stepperButtonNarrow
    height: button.width
    radius: 8

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.colors.surfaceVariant
        border.width: 1
        border.color: Theme.colors.border
    }

    IconGlyph {
        anchors.centerIn: parent
        name: button.glyph
        size: 18
        color: Theme.colors.activitiesAccent
    }
}
