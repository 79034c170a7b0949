import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// The frosted container of the navigation bars and pills: what lies behind
// it (`backdrop`) blurred, under a translucent glass fill with a thin border
// and the palette's shadow. The content goes into `content`; the container's
// size follows it unless given.
Item {
    id: root

    property real borderRadius: 28
    property real padding: 0
    property real horizontalPadding: root.padding
    // The item drawn behind the container, blurred through the glass.
    property Item backdrop: null
    default property alias content: holder.data
    readonly property Item contentHolder: holder

    implicitWidth: holder.childrenRect.width + 2 * root.horizontalPadding
    implicitHeight: holder.childrenRect.height + 2 * root.padding

    readonly property bool shaders: GraphicsInfo.shaderType === GraphicsInfo.RhiShader

    // The shadow, offset 8 downwards and softened over 20: by the glow where
    // shaders run, else by faint widening layers.
    SoftShadow {
        visible: !root.shaders
        y: 8
        width: root.width
        height: root.height
        radius: root.borderRadius
        blur: 20
        color: Theme.colors.shadow
    }

    component GlowShadow: RectangularGlow {
        glowRadius: 20
        spread: 0
    }

    Component {
        id: softShadow

        GlowShadow {}
    }

    Loader {
        id: shadowLoader

        active: root.shaders
        x: 0
        y: 8
        width: root.width
        height: root.height
        sourceComponent: softShadow
    }

    Binding {
        target: shadowLoader.item
        property: "color"
        value: Theme.colors.shadow
        when: shadowLoader.item !== null
    }

    Binding {
        target: shadowLoader.item
        property: "cornerRadius"
        value: root.borderRadius + 20
        when: shadowLoader.item !== null
    }

    BackdropBlur {
        anchors.fill: parent
        backdrop: root.backdrop
        radius: root.borderRadius
        sigma: 20
    }

    Rectangle {
        anchors.fill: parent
        radius: root.borderRadius
        color: Theme.withAlpha(Theme.colors.glassBackground, Theme.isDark ? 0.82 : 0.78)
        border.width: 1
        border.color: Theme.colors.glassBorder
        clip: true
    }

    Item {
        id: holder

        x: root.horizontalPadding
        y: root.padding
        width: root.width - 2 * root.horizontalPadding
        height: root.height - 2 * root.padding
    }
}
