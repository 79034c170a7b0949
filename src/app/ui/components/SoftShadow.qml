pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// A shadow that needs no shader effects: faint rounded rectangles widening
// over `blur`, the shape's size at their middle. Place it under the shape,
// offset as the shadow falls. The colour's alpha is the shadow's strength.
Item {
    id: root

    property real radius: 0
    property real blur: 20
    property color color: "black"

    Repeater {
        model: SoftShadowLayers.layers(root.blur, root.color.a)

        delegate: Rectangle {
            required property var modelData
            readonly property real spread: modelData.spread

            x: -spread
            y: -spread
            width: root.width + 2 * spread
            height: root.height + 2 * spread
            radius: Math.max(0, root.radius + spread)
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, 1)
            opacity: modelData.opacity
        }
    }
}
