pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The narrow form of the cards: one card per item, 8 apart, or "Нет
// записей" when there are none.
Item {
    id: root

    // Where a tap goes; its cards are shown.
    required property KnowledgeBasePageState pageState

    objectName: "knowledgeCardList"

    Text {
        textFormat: Text.PlainText
        objectName: "knowledgeListEmpty"
        visible: root.pageState.cards.count === 0
        anchors.centerIn: parent
        text: "Нет записей"
        font.pixelSize: 16
        color: Theme.colors.textSecondary
    }

    ListView {
        id: list

        objectName: "knowledgeList"
        anchors.fill: parent
        // Cards scrolled up would show through the transparent title bar.
        clip: true
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        topMargin: 8
        bottomMargin: 100
        spacing: 8
        model: root.pageState.cards

        SmoothScrolling {
            flickable: list
        }

        delegate: KnowledgeCardMobile {
            id: card

            required property string itemId
            required title
            required glyph
            required preview

            objectName: "listCard_" + card.itemId
            width: ListView.view.width
            onTapped: root.pageState.open(card.itemId)
        }
    }
}
