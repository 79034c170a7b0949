import QtQuick
import Orvane

// The compact card of one activity on one day. Everything it shows comes
// from its presenter; a tap on the check circle emits toggleComplete().
Rectangle {
    id: root

    readonly property ActivityCardPresenter presenter: cardPresenter

    signal toggleComplete()

    implicitWidth: 320
    implicitHeight: Math.max(root.presenter.minHeight, column.implicitHeight + 2 * root.presenter.paddingV)
    radius: root.presenter.radius
    color: root.presenter.fill
    border.width: root.presenter.borderWidth
    border.color: root.presenter.borderColor

    ActivityCardPresenter {
        id: cardPresenter
        colors: Theme.colors
        isDark: Theme.isDark
        desktop: ResponsiveUtils.isDesktopWidth(root.Window.width)
    }

    Column {
        id: column
        x: root.presenter.paddingH
        width: root.width - 2 * root.presenter.paddingH
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Row {
            id: row
            width: parent.width
            spacing: 14

            IconGlyph {
                objectName: "activityIcon"
                anchors.verticalCenter: parent.verticalCenter
                name: root.presenter.glyph
                size: 26
                color: root.presenter.iconColor
            }

            Column {
                width: row.width - 26 - 24 - 2 * row.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Text {
                    textFormat: Text.PlainText
                    objectName: "activityTitle"
                    width: parent.width
                    text: root.presenter.title
                    color: root.presenter.completed ? Theme.colors.textTertiary : root.presenter.titleColor
                    font.pixelSize: 15
                    font.weight: Font.Medium
                    font.letterSpacing: -0.2
                    font.strikeout: root.presenter.completed
                    lineHeight: 1.2
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "activityTime"
                    visible: text.length > 0
                    text: root.presenter.timeText
                    color: Theme.colors.textTertiary
                    font.pixelSize: 12
                    font.weight: Font.Medium
                }
            }

            Rectangle {
                objectName: "checkCircle"
                width: 24
                height: 24
                radius: 12
                anchors.verticalCenter: parent.verticalCenter
                color: "transparent"
                border.width: 2
                border.color: root.presenter.checkBorderColor

                IconGlyph {
                    anchors.centerIn: parent
                    visible: root.presenter.completed
                    name: "check"
                    size: 16
                    color: root.presenter.iconColor
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: root.toggleComplete()
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "activityDescription"
            visible: root.presenter.description.length > 0
            width: parent.width
            text: root.presenter.description
            color: Theme.colors.textSecondary
            font.pixelSize: 11
            lineHeight: 1.3
            maximumLineCount: 3
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
    }
}
