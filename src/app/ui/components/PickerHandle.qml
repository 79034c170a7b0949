import QtQuick
import Orvane

// The drag handle on top of a picker shown as a bottom sheet.
Rectangle {
    width: PickerStyle.handleWidth
    height: PickerStyle.handleHeight
    radius: height / 2
    color: PickerStyle.handleColor(Theme.isDark, Theme.colors)
}
