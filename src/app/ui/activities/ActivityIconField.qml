import QtQuick
import Orvane

// The icon row: the chosen icon (or the placeholder) in the given colour,
// and, once an icon is chosen, a clear button that only clears it. It opens
// a chooser in the middle, so it reports no press position.
ActivityPickerField {
    id: row

    property bool showsClear: false

    signal clearTapped()

    reportsPress: false

    trailing: InstantPressedFeedback {
        objectName: "clearButton"
        width: 32
        height: 32
        radius: 16
        visible: row.showsClear
        onTapped: row.clearTapped()

        IconGlyph {
            anchors.centerIn: parent
            name: "clear"
            size: 18
            color: Theme.colors.textTertiary
        }
    }
}
