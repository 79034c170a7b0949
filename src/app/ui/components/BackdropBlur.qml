import QtQuick
import Qt5Compat.GraphicalEffects

// Frosted glass: draws, inside this item's rectangle rounded to `radius`,
// the part of `backdrop` that lies behind it, blurred with `sigma`. Place it
// under the translucent fill of a glass surface, filling it. The backdrop
// must not contain this item (it would capture itself).
//
// Where the scene graph runs without shaders (the software renderer, as
// offscreen) it draws nothing and creates no effect, so only the fill shows.
Item {
    id: root

    // The item whose drawing is blurred; nothing is drawn while it is null.
    property Item backdrop: null
    property real radius: 0
    // The Gaussian sigma of the glass, in logical pixels.
    property real sigma: 20
    readonly property bool active: effectLoader.status === Loader.Ready

    // This item's rectangle in the backdrop's coordinates; kept current by
    // the geometry watch below.
    property rect backdropRect: Qt.rect(0, 0, 0, 0)
    property bool watching: false
    // The items whose moves are followed; let go of when this item goes,
    // since the connections would outlive it.
    property var watchedItems: []

    function updateBackdropRect() {
        if (root.backdrop === null || root.width <= 0 || root.height <= 0)
            return;
        const r = root.mapToItem(root.backdrop, 0, 0, root.width, root.height);
        if (r.x !== root.backdropRect.x || r.y !== root.backdropRect.y
                || r.width !== root.backdropRect.width || r.height !== root.backdropRect.height)
            root.backdropRect = r;
    }

    // Moves of this item, of the backdrop or of any of their ancestors shift
    // the mapped rectangle; mapToItem alone is not a binding that sees them.
    function watchGeometry() {
        if (root.watching) {
            root.updateBackdropRect();
            return;
        }
        root.watching = true;
        const watched = [];
        for (let item = root; item !== null; item = item.parent)
            watched.push(item);
        for (let item = root.backdrop; item !== null; item = item.parent) {
            if (watched.indexOf(item) < 0)
                watched.push(item);
        }
        for (const item of watched) {
            item.xChanged.connect(root.updateBackdropRect);
            item.yChanged.connect(root.updateBackdropRect);
            item.scaleChanged.connect(root.updateBackdropRect);
        }
        root.watchedItems = watched;
        root.updateBackdropRect();
    }

    Component.onDestruction: {
        for (const item of root.watchedItems) {
            if (item) {
                item.xChanged.disconnect(root.updateBackdropRect);
                item.yChanged.disconnect(root.updateBackdropRect);
                item.scaleChanged.disconnect(root.updateBackdropRect);
            }
        }
    }

    onWidthChanged: root.updateBackdropRect()
    onHeightChanged: root.updateBackdropRect()

    // The effect proper, created only where shaders run.
    component Glass: Item {
        id: glass

        property Item backdrop: null
        property rect backdropRect: Qt.rect(0, 0, 0, 0)
        property real cornerRadius: 0
        property real sigma: 20

        ShaderEffectSource {
            id: grab

            anchors.fill: parent
            sourceItem: glass.backdrop
            sourceRect: glass.backdropRect
            live: true
            visible: false
        }

        FastBlur {
            id: blurred

            anchors.fill: parent
            source: grab
            // The fast blur's radius spans about 2.5 sigma of a Gaussian.
            radius: Math.min(64, glass.sigma * 2.5)
            visible: false
        }

        Rectangle {
            id: mask

            anchors.fill: parent
            radius: glass.cornerRadius
            color: "black"
            visible: false
        }

        OpacityMask {
            anchors.fill: parent
            source: blurred
            maskSource: mask
        }
    }

    Component {
        id: glassComponent

        Glass {}
    }

    Loader {
        id: effectLoader

        anchors.fill: parent
        active: GraphicsInfo.shaderType === GraphicsInfo.RhiShader && root.backdrop !== null
                && root.width > 0 && root.height > 0 && root.visible
        sourceComponent: glassComponent
        onLoaded: root.watchGeometry()
    }

    Binding {
        target: effectLoader.item
        property: "backdrop"
        value: root.backdrop
        when: effectLoader.item !== null
    }

    Binding {
        target: effectLoader.item
        property: "backdropRect"
        value: root.backdropRect
        when: effectLoader.item !== null
    }

    Binding {
        target: effectLoader.item
        property: "cornerRadius"
        value: root.radius
        when: effectLoader.item !== null
    }

    Binding {
        target: effectLoader.item
        property: "sigma"
        value: root.sigma
        when: effectLoader.item !== null
    }
}
