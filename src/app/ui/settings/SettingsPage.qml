import QtQuick
import Orvane

// The settings screen: the page of "/settings" on narrow windows and the
// content of the settings dialog on desktop ones. It follows the window's
// width in both: one column below 600, two at 600 and wider.
Rectangle {
    id: root

    // Set by the page stack when the page is a route's.
    property PageEntry entry: null
    // What holds the page when it is not a route's page: the dialog's entry.
    property HostedEntry holder: null
    // The back button closes whatever holds the page.
    readonly property HostedEntry closer: root.holder !== null ? root.holder : root.entry
    readonly property bool desktop: ResponsiveUtils.isDesktopWidth(root.Window.width)
    readonly property alias controller: page
    // What the page lies on, into which the band under the back button
    // fades, and the rounding of its top corners: the dialog sets its
    // panel's.
    property color groundColor: Theme.theme.scaffoldBackground
    property real groundRadius: 0

    objectName: "settingsPage"
    // In the dialog the panel's own surface shows through.
    color: root.holder !== null ? "transparent" : Theme.theme.scaffoldBackground

    SettingsPageController {
        id: page
        context: AppContext
        pageClosed: root.closer !== null && root.closer.closing
    }

    Flickable {
        id: scroller
        objectName: "settingsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.y + content.height + (root.desktop ? 50 : 60)
        boundsBehavior: Flickable.DragAndOvershootBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        // Always scrollable, so the content bounces also when it fits.
        interactive: true

        Item {
            id: content
            readonly property real side: root.desktop ? 30 : 20
            x: root.desktop ? Math.max(side, (scroller.width - width) / 2) : side
            y: root.desktop ? 68 : 84
            width: root.desktop ? Math.min(480, scroller.width - 2 * side) : scroller.width - 2 * side
            height: page.loaded ? sections.height : 0

            Item {
                id: sections
                visible: page.loaded
                width: parent.width
                height: root.desktop ? Math.max(leftColumn.height, developer.height) : leftColumn.height + 24 + developer.height

                Column {
                    id: leftColumn
                    width: root.desktop ? (parent.width - 30) / 2 : parent.width
                    spacing: root.desktop ? 16 : 24

                    AccountSettingsSection {
                        width: parent.width
                        controller: page
                    }
                    GeneralSettingsSection {
                        width: parent.width
                        controller: page
                    }
                    InterfaceSettingsSection {
                        width: parent.width
                        controller: page
                    }
                }

                DeveloperSettingsSection {
                    id: developer
                    x: root.desktop ? leftColumn.width + 30 : 0
                    y: root.desktop ? 0 : leftColumn.height + 24
                    width: leftColumn.width
                    controller: page
                }
            }
        }
    }

    AuthSpinner {
        objectName: "settingsProgress"
        visible: !page.loaded
        anchors.centerIn: parent
        width: 36
        height: 36
        color: Theme.colors.accent
    }

    // Once the page scrolls, what passes under the back button fades into
    // the page's ground: no row lies half under the button.
    Item {
        id: band
        objectName: "settingsBackBand"
        width: root.width
        height: back.y + back.height + 8
        opacity: back.visible && scroller.contentY > 1 ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150 } }

        Rectangle {
            width: parent.width
            height: parent.height
            radius: root.groundRadius
            color: root.groundColor
        }
        Rectangle {
            y: root.groundRadius
            width: parent.width
            height: Math.max(0, parent.height - root.groundRadius)
            color: root.groundColor
        }
        Rectangle {
            y: parent.height
            width: parent.width
            height: 16
            gradient: Gradient {
                GradientStop { position: 0; color: root.groundColor }
                GradientStop { position: 1; color: Qt.alpha(root.groundColor, 0) }
            }
        }
    }

    // The round back button over the content.
    Item {
        id: back
        objectName: "settingsBack"
        // The first page of the stack has nothing to go back to.
        readonly property bool canClose: root.holder !== null || (root.entry !== null && root.entry.pagesBelow > 0)
        readonly property real size: root.desktop ? 36 : 44
        visible: back.canClose
        x: root.desktop ? 40 : 20
        y: root.desktop ? 20 : 6
        width: back.size
        height: back.size

        Accessible.role: Accessible.Button
        Accessible.name: "Назад"

        SoftShadow {
            y: 4
            width: back.size
            height: back.size
            radius: back.size / 2
            blur: 12
            color: Theme.colors.shadow
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.colors.glassBackground
            border.width: 1
            border.color: Theme.colors.glassBorder
        }

        IconGlyph {
            anchors.centerIn: parent
            name: "chevron_left"
            size: root.desktop ? 22 : 28
            color: Theme.colors.textPrimary
        }

        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (back.canClose)
                    root.closer.close()
            }
        }
    }
}
