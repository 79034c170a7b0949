import QtQuick
import Orvane

// The round back button of the tag pages, shown only on a pushed page; a
// tap asks the page's entry to close.
Rectangle {
    id: root

    property PageEntry entry: null
    readonly property bool shown: root.entry !== null && root.entry.pagesBelow > 0

    objectName: "tagsBackButton"
    visible: root.shown
    width: TagsPageStyle.backSize
    height: TagsPageStyle.backSize
    radius: width / 2
    color: Theme.withAlpha(Theme.colors.accentPurple, 0.12)

    Accessible.role: Accessible.Button
    Accessible.name: "Назад"

    IconGlyph {
        anchors.centerIn: parent
        name: "chevron_left"
        size: 20
        color: Theme.colors.accentPurple
    }

    TapHandler {
        onTapped: {
            if (root.shown)
                root.entry.requestBack()
        }
    }
}
