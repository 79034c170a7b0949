import QtQuick
import Orvane

// The date and time pickers in their dialog form, for a person to look at.
Rectangle {
    id: root

    property int themeMode: 0

    width: 760
    height: 600
    color: Theme.theme.scaffoldBackground
    Component.onCompleted: {
        Theme.mode = root.themeMode
        Theme.finishAnimation()
    }

    DatePickerPanel {
        objectName: "datePanel"
        x: 24
        y: 24
    }

    TimePickerPanel {
        objectName: "timePanel"
        x: 408
        y: 24
    }
}
