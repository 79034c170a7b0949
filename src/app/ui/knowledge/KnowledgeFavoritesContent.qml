pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The favourites as they were when opened: a header with the count, then
// one card per favourite that a swipe towards the start removes, or the
// empty message.
Column {
    id: root

    required property KnowledgeCardsModel cards
    // The number of favourites when opened; it stays while rows are swiped.
    required property int count

    signal open(var item)
    signal remove(var item)

    objectName: "favoritesContent"
    spacing: 14

    Row {
        spacing: 8

        IconGlyph {
            name: "star"
            size: 22
            color: "#FFC107"
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: "Избранное"
            font.pixelSize: 18
            font.weight: Font.Bold
            color: Theme.colors.textPrimary
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: countText.implicitWidth + 14
            height: 22
            radius: 11
            color: Theme.withAlpha("#FFC107", 0.18)

            Text {
                id: countText
                textFormat: Text.PlainText
                objectName: "favoritesCount"
                anchors.centerIn: parent
                text: String(root.count)
                font.pixelSize: 12
                font.weight: Font.Bold
                color: "#FFA000"
            }
        }
    }

    Column {
        objectName: "favoritesList"
        visible: root.cards.count > 0 || root.count > 0
        width: root.width
        spacing: 8

        Repeater {
            model: root.cards

            delegate: Item {
                id: row

                required property int index
                required property string itemId
                required property string title
                required property string glyph
                required property string preview

                objectName: "favoriteRow_" + row.itemId
                width: root.width
                height: card.implicitHeight
                clip: true

                // What a swipe uncovers: a pale amber strip, its star at the end.
                Rectangle {
                    anchors.fill: parent
                    visible: swipe.offset < 0
                    radius: card.radius
                    color: Theme.withAlpha("#FFC107", 0.15)

                    IconGlyph {
                        anchors.right: parent.right
                        anchors.rightMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                        name: "star"
                        size: 22
                        color: "#FFC107"
                    }
                }

                KnowledgeCardMobile {
                    id: card

                    x: swipe.offset
                    width: parent.width
                    title: row.title
                    glyph: row.glyph
                    preview: row.preview
                    tappable: false
                }

                // A drag towards the start past a third of the row removes it.
                MouseArea {
                    id: swipe

                    property real offset: 0
                    property real startX: 0
                    property bool swiping: false

                    objectName: "favoriteSwipe"
                    anchors.fill: parent
                    preventStealing: swipe.swiping
                    onPressed: (mouse) => {
                        swipe.startX = mouse.x
                        swipe.swiping = false
                    }
                    onPositionChanged: (mouse) => {
                        const dx = mouse.x - swipe.startX
                        if (!swipe.swiping && dx < -8)
                            swipe.swiping = true
                        if (swipe.swiping)
                            swipe.offset = Math.min(0, dx)
                    }
                    onReleased: {
                        if (swipe.swiping && swipe.offset < -row.width / 3) {
                            const item = root.cards.itemAt(row.index)
                            root.cards.removeItem(row.itemId)
                            root.remove(item)
                            return
                        }
                        if (!swipe.swiping)
                            root.open(root.cards.itemAt(row.index))
                        swipe.swiping = false
                        back.start()
                    }
                    onCanceled: back.start()

                    NumberAnimation {
                        id: back
                        target: swipe
                        property: "offset"
                        to: 0
                        duration: 180
                        easing.type: Easing.OutCubic
                    }
                }
            }
        }
    }

    Column {
        objectName: "favoritesEmpty"
        visible: root.count === 0
        width: root.width
        spacing: 8
        topPadding: 12
        bottomPadding: 12

        IconGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "star_border"
            size: 40
            color: Theme.colors.textTertiary
        }

        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Нет избранных записей"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Theme.colors.textSecondary
        }

        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Долгое нажатие на узел добавляет запись в избранное"
            font.pixelSize: 13
            color: Theme.colors.textTertiary
        }
    }
}
