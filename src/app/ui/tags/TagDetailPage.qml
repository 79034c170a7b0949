import QtQuick
import Orvane

// The page of one tag: above, the tag's activities on the vertical timeline
// under the tag's header; below, the tag's knowledge items as the graph with
// their count. A node's tap opens the item, a long press flips its
// favourite mark.
// Not ComponentBehavior: Bound: the timeline makes the header from its own
// loader, which a bound component refuses. The header reads the page's ids
// from the enclosing scope, which the linter reports as unqualified; they
// resolve at run time as intended.
// qmllint disable unqualified
Item {
    id: root

    // The Tag shown, as the route "/tags/:id" hands it over.
    property var tag: null
    // Set by the page stack.
    property PageEntry entry: null
    readonly property alias pageState: pageState
    readonly property alias knowledge: knowledge
    readonly property bool backShown: back.shown

    objectName: "tagDetailPage"

    TagDetailPageState {
        id: pageState

        tag: root.tag
    }

    KnowledgeBasePageState {
        id: knowledge

        tagFilter: pageState.tagId
        shown: root.visible
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.theme.scaffoldBackground
    }

    Item {
        id: activitiesSection

        objectName: "tagActivitiesSection"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Math.round(parent.height / 2)

        OrvaneTimelineWidget {
            id: timeline

            objectName: "tagTimeline"
            anchors.fill: parent
            tagFilter: pageState.tagId
            initialDaysCount: pageState.daysCount
            header: tagHeader
            floatingNavLeftInset: back.shown ? TagsPageStyle.backSize + TagsPageStyle.backGap : 0
            onDaysCountChanged: (count) => pageState.daysCount = count
        }
    }

    Component {
        id: tagHeader

        // Scrolls with the timeline; clear of the back button when pushed.
        Item {
            implicitHeight: TagsPageStyle.titleTop + headerRow.height + TagsPageStyle.headerBottom

            Row {
                id: headerRow

                objectName: "tagHeader"
                x: TagsPageStyle.titleInset + (root.backShown ? TagsPageStyle.backSize + TagsPageStyle.backGap : 0)
                y: TagsPageStyle.titleTop
                width: parent.width - x - TagsPageStyle.titleInset
                spacing: 12

                TagBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    width: TagsPageStyle.headerBadge
                    height: width
                    tagColor: root.pageState.tagColor
                    dotSize: TagsPageStyle.headerDot
                }

                Text {
                    objectName: "tagDetailName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: headerRow.width - TagsPageStyle.headerBadge - headerRow.spacing
                    text: root.pageState.tagName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.colors.textPrimary
                    font.pixelSize: TagsPageStyle.titleSize
                    font.weight: Font.Bold
                }
            }
        }
    }

    Item {
        objectName: "tagKnowledgeSection"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: activitiesSection.bottom
        anchors.bottom: parent.bottom
        clip: true

        KnowledgeGraphView {
            objectName: "tagGraph"
            anchors.fill: parent
            items: knowledge.graphItems
            showPageButtons: false
            onItemTapped: (item) => knowledge.openItem(item)
            onItemLongPressed: (item) => knowledge.toggleFavorite(item)
        }

        Rectangle {
            x: 20
            width: parent.width - 40
            height: 1
            color: Theme.colors.border
        }

        Rectangle {
            objectName: "tagKnowledgeLabel"
            x: 20
            y: 16
            width: labelRow.implicitWidth + 24
            height: labelRow.implicitHeight + 12
            radius: 12
            color: Theme.withAlpha(Theme.colors.surfaceElevated, 0.92)
            border.width: 1
            border.color: Theme.colors.border

            Row {
                id: labelRow

                anchors.centerIn: parent
                spacing: 8

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "БАЗА ЗНАНИЙ"
                    textFormat: Text.PlainText
                    color: Theme.colors.textTertiary
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    font.letterSpacing: 0.5
                }

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: countText.implicitWidth + 12
                    height: countText.implicitHeight + 4
                    radius: 6
                    color: Theme.withAlpha(pageState.tagColor, TagsPageStyle.badgeFillAlpha)

                    Text {
                        id: countText

                        objectName: "tagKnowledgeCount"
                        anchors.centerIn: parent
                        text: String(knowledge.itemCount)
                        textFormat: Text.PlainText
                        color: pageState.tagColor
                        font.pixelSize: 11
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }

    TagsBackButton {
        id: back

        x: TagsPageStyle.titleInset
        y: TagsPageStyle.titleTop
        entry: root.entry
    }
}
