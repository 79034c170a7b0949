pragma ComponentBehavior: Bound

import QtQuick
import Orvane

// The start day as a time axis with one card per timed activity, the free
// time between them, a sun above the first card, a moon below the last and,
// on today, the pulsing current-time marker.
Item {
    id: root

    required property TimelineDayViewsState viewsState
    required property date day
    // Read only while shown: the cards are worked out when first read.
    readonly property var rows: root.visible ? root.viewsState.cardRows : []
    readonly property bool empty: root.rows.length === 0
    readonly property color axisColor: Qt.alpha(Theme.colors.border, 0.5)

    objectName: "timelineCardView"
    implicitHeight: root.empty ? emptyText.height : list.height + 64

    Text {
        id: emptyText
        objectName: "cardEmptyText"
        visible: root.empty
        width: root.width
        padding: 40
        horizontalAlignment: Text.AlignHCenter
        text: "Нет активностей с временем"
        textFormat: Text.PlainText
        font.pixelSize: 15
        color: Theme.colors.textTertiary
    }

    Item {
        id: list
        visible: !root.empty
        x: 8
        y: 32
        width: Math.max(0, root.width - 28)
        height: root.visible ? root.viewsState.cardsHeight : 0

        Column {
            width: list.width

            Repeater {
                model: root.rows

                delegate: Item {
                    id: cardRow
                    required property var modelData
                    readonly property real cardHeight: cardRow.modelData.height

                    width: list.width
                    height: cardRow.cardHeight + cardRow.modelData.gapHeight

                    Rectangle {
                        x: 30
                        width: 1
                        height: Math.max(0, cardRow.cardHeight / 2 - 10)
                        color: root.axisColor
                    }
                    Rectangle {
                        x: 30
                        y: cardRow.cardHeight / 2 + 10
                        width: 1
                        height: cardRow.height - y
                        color: root.axisColor
                    }
                    Text {
                        objectName: "cardStart"
                        y: cardRow.cardHeight / 2 - 8
                        width: 60
                        horizontalAlignment: Text.AlignHCenter
                        text: cardRow.modelData.startLabel
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: Theme.colors.textTertiary
                    }

                    TimelineActivityCard {
                        id: card
                        x: 64
                        width: cardRow.width - 64
                        height: cardRow.cardHeight
                        fixedHeight: cardRow.cardHeight
                        row: cardRow.modelData
                        day: root.day
                        onTapped: root.viewsState.open(cardRow.modelData.id)
                        onCompleteTapped: root.viewsState.complete(cardRow.modelData.id)
                        // A title on two lines needs a taller row.
                        onContentHeightChanged: root.viewsState.setCardContentHeight(cardRow.modelData.id, card.contentHeight)
                        Component.onCompleted: root.viewsState.setCardContentHeight(cardRow.modelData.id, card.contentHeight)
                    }

                    TimelineTimeGap {
                        visible: cardRow.modelData.gapText !== ""
                        x: 64
                        y: cardRow.cardHeight
                        width: cardRow.width - 64
                        text: cardRow.modelData.gapText
                    }
                }
            }
        }

        // Sun above the first card and moon below the last, joined to the
        // axis.
        Rectangle {
            x: 30
            y: -11
            width: 1
            height: 11
            color: root.axisColor
        }
        Rectangle {
            objectName: "sunMark"
            x: 18.5
            y: -35
            width: 24
            height: 24
            radius: 12
            color: Theme.colors.surface
            border.width: 1
            border.color: root.axisColor
            IconGlyph {
                anchors.centerIn: parent
                name: "wb_sunny"
                size: 14
                color: Theme.colors.warning
            }
        }
        Rectangle {
            x: 30
            y: list.height
            width: 1
            height: 11
            color: root.axisColor
        }
        Rectangle {
            objectName: "moonMark"
            x: 19
            y: list.height + 11
            width: 24
            height: 24
            radius: 12
            color: Theme.colors.surface
            border.width: 1
            border.color: root.axisColor
            IconGlyph {
                anchors.centerIn: parent
                name: "nightlight_round"
                size: 14
                color: Theme.colors.activitiesAccent
            }
        }

        // The current time: a 24 px band with 4 px around it.
        Item {
            id: marker
            objectName: "cardNowMarker"
            readonly property var info: root.visible ? root.viewsState.nowMarker : ({})
            visible: marker.info.visible === true
            y: marker.info.y ?? 0
            width: list.width
            height: 32
            z: 2

            TimelineNowIndicator {
                x: 24.5
                y: 4 + 6
                width: marker.width - x
            }
            Text {
                objectName: "cardNowLabel"
                visible: marker.info.showLabel === true
                y: 4 - 14
                width: 60
                horizontalAlignment: Text.AlignHCenter
                text: marker.info.label ?? ""
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: "#FF9800"
            }
        }
    }
}
