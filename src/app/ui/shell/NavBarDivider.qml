import QtQuick
import Orvane

// A hairline between entries of a bar.
Rectangle {
    property bool vertical: true
    property real length: 24

    implicitWidth: vertical ? 1 : length
    implicitHeight: vertical ? length : 1
    color: Theme.colors.glassBorder
}
