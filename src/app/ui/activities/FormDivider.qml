import QtQuick
import Orvane

// The thin line between two rows of a group, inset at both ends.
Item {
    width: parent ? parent.width : 0
    height: 1

    Rectangle {
        x: 14
        width: parent.width - 28
        height: 1
        color: Theme.withAlpha(Theme.colors.border, 0.5)
    }
}
