pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import Orvane

// The cards of the knowledge details panel: title, icon, tags, full width
// (wide windows) and delete (existing items the opener lets delete).
Flickable {
    id: root

    property KnowledgeDetailsPanel panel
    readonly property color accent: Theme.colors.knowledgeAccent

    objectName: "knowledgeDetailsContent"
    contentHeight: column.height + 84 + 60
    boundsBehavior: Flickable.DragAndOvershootBounds
    clip: true

    // A card's row: icon, text, trailing items.
    component CardRow: Row {
        spacing: 12
    }

    Column {
        id: column

        x: 20
        y: 84
        width: root.width - 40
        spacing: 14

        PremiumCard {
            objectName: "detailsTitleCard"
            width: column.width
            height: titleField.implicitHeight + 26

            TextInput {
                id: titleField

                objectName: "detailsTitleField"
                x: 16
                y: 13
                width: parent.width - 32
                text: root.panel ? root.panel.page.title : ""
                font.pixelSize: 16
                color: Theme.colors.textPrimary
                selectByMouse: true
                clip: true
                onTextEdited: root.panel.page.titleEdited(titleField.text)
                onCursorPositionChanged: {
                    if (titleField.activeFocus)
                        root.panel.page.titleCaretMoved();
                }
                // A press puts the caret before the focus comes, so the
                // stand-in stays selected whole.
                onActiveFocusChanged: {
                    if (titleField.activeFocus && root.panel.page.untitled)
                        titleField.selectAll();
                }

                Text {
                    visible: titleField.text.length === 0
                    text: "Введите название..."
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    color: Theme.colors.textTertiary
                }
            }
        }

        PremiumCard {
            objectName: "detailsIconCard"
            width: column.width
            height: 50
            tappable: true
            onTapped: {
                root.forceActiveFocus();
                root.panel.pickIcon();
            }

            IconGlyph {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                name: root.panel ? root.panel.iconGlyph : ""
                size: 24
                color: root.accent
            }

            Text {
                x: 52
                anchors.verticalCenter: parent.verticalCenter
                text: root.panel ? root.panel.iconText : ""
                textFormat: Text.PlainText
                font.pixelSize: 15
                color: Theme.colors.textPrimary
            }

            InstantPressedFeedback {
                objectName: "detailsClearIcon"
                visible: root.panel !== null && root.panel.hasIcon
                anchors.right: iconChevron.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                radius: 16
                onTapped: {
                    root.forceActiveFocus();
                    root.panel.clearIcon();
                }

                IconGlyph {
                    anchors.centerIn: parent
                    name: "close"
                    size: 24
                    color: Theme.colors.textSecondary
                }
            }

            IconGlyph {
                id: iconChevron

                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                size: 20
                color: Theme.colors.textTertiary
            }
        }

        PremiumCard {
            objectName: "detailsTagCard"
            width: column.width
            height: tagColumn.height + 26
            tappable: true
            onTapped: {
                root.forceActiveFocus();
                root.panel.openTagPicker();
            }

            Column {
                id: tagColumn

                x: 16
                y: 13
                width: parent.width - 32
                spacing: 12

                Item {
                    width: parent.width
                    height: 24

                    IconGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "label"
                        size: 24
                        color: root.accent
                    }

                    Text {
                        objectName: "detailsTagText"
                        x: 36
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.panel ? root.panel.tagText : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 15
                        color: Theme.colors.textPrimary
                    }

                    IconGlyph {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron_right"
                        size: 20
                        color: Theme.colors.textTertiary
                    }
                }

                Flow {
                    id: chipFlow

                    visible: root.panel !== null && root.panel.chips.length > 0
                    width: parent.width
                    spacing: 8

                    Repeater {
                        model: root.panel ? root.panel.chips : []

                        delegate: Rectangle {
                            id: chip

                            required property var modelData
                            required property int index

                            objectName: "detailsTagChip" + chip.index
                            width: chipRow.implicitWidth + 20
                            height: chipRow.implicitHeight + 10
                            radius: 20
                            color: Theme.withAlpha(chip.modelData.color, 0.15)
                            border.width: 1
                            border.color: Theme.withAlpha(chip.modelData.color, 0.4)

                            // A tap on a chip removes its tag; it does not
                            // open the picker.
                            TapHandler {
                                onTapped: root.panel.removeChip(chip.modelData.tagId)
                            }

                            Row {
                                id: chipRow

                                objectName: "detailsTagChipContent"
                                anchors.centerIn: parent
                                spacing: 6

                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 8
                                    height: 8
                                    radius: 4
                                    color: chip.modelData.color
                                }

                                // A name too long for the panel is cut, so that
                                // the chip and its close mark stay inside it.
                                Text {
                                    id: chipName

                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.max(0, Math.min(chipName.implicitWidth, chipFlow.width - 20 - 8 - 14 - 2 * chipRow.spacing))
                                    elide: Text.ElideRight
                                    text: chip.modelData.name
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: chip.modelData.color
                                }

                                IconGlyph {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "close"
                                    size: 14
                                    color: chip.modelData.color
                                }
                            }
                        }
                    }
                }
            }
        }

        PremiumCard {
            objectName: "detailsFullWidthCard"
            visible: root.panel !== null && root.panel.showFullWidthCard
            width: column.width
            height: 54

            IconGlyph {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                name: root.panel !== null && root.panel.fullWidth ? "fit_screen" : "width_normal"
                size: 24
                color: root.accent
            }

            Text {
                x: 52
                anchors.verticalCenter: parent.verticalCenter
                text: "Полная ширина"
                textFormat: Text.PlainText
                font.pixelSize: 15
                color: Theme.colors.textPrimary
            }

            Basic.Switch {
                id: fullWidthSwitch

                objectName: "detailsFullWidthSwitch"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                checked: root.panel ? root.panel.fullWidth : false
                onToggled: root.panel.fullWidth = fullWidthSwitch.checked
                indicator: Rectangle {
                    implicitWidth: 44
                    implicitHeight: 24
                    x: fullWidthSwitch.leftPadding
                    y: (fullWidthSwitch.height - height) / 2
                    radius: 12
                    color: fullWidthSwitch.checked ? Theme.withAlpha(root.accent, 0.5) : Theme.colors.surfaceVariant

                    Rectangle {
                        x: fullWidthSwitch.checked ? parent.width - width - 2 : 2
                        y: 2
                        width: 20
                        height: 20
                        radius: 10
                        color: fullWidthSwitch.checked ? root.accent : Theme.colors.textTertiary
                    }
                }
            }
        }

        Item {
            visible: root.panel !== null && root.panel.showDeleteCard
            width: column.width
            height: 14 + 1 + 24 + deleteCard.height

            Rectangle {
                y: 14
                width: parent.width
                height: 1
                color: Theme.colors.border
            }

            PremiumCard {
                id: deleteCard

                objectName: "detailsDeleteCard"
                y: 39
                width: parent.width
                height: 50
                tappable: true
                color: Theme.colors.surfaceElevated
                onTapped: root.panel.confirmDelete()

                IconGlyph {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "delete_outline"
                    size: 24
                    color: Theme.colors.error
                }

                Text {
                    x: 52
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Удалить запись"
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.colors.error
                }

                IconGlyph {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron_right"
                    size: 20
                    color: Theme.colors.error
                }
            }
        }
    }
}
