import QtQuick
import Orvane

// The one page on which an activity is created or edited: the form of
// ActivityDetailPageState in one column, or two at 600 px and wider, under
// the floating "Готово" pill and, for a new activity, the close button.
Item {
    id: page

    objectName: "activityDetailPage"

    // The route's extra map: "activity", "initialType", "initialDueDate".
    property var extra
    // Only the desktop dialog saves the form when it is dismissed.
    property bool autoSaveOnPop: false
    // Built by the route "/activities/:id" (closed through the router);
    // false when shown by showActivityDetailOverlay.
    property bool routed: true
    // The page stack's entry when pushed, or the dialog's when hosted in it.
    property HostedEntry entry: null
    property real textScale: 1
    readonly property alias form: form
    // The height the whole form wants; the dialog sizes itself by it.
    readonly property real contentHeight: flick.contentHeight

    ActivityDetailPageState {
        id: form
        extra: page.extra
        autoSaveOnPop: page.autoSaveOnPop
        windowWidth: page.Window.width
        onCloseRequested: page.closeSelf()
    }

    function closeSelf() {
        if (page.routed && AppContext.router)
            AppContext.router.pop()
        else if (page.entry)
            page.entry.close()
    }

    // Any close not made by the page itself.
    Connections {
        target: page.entry
        function onClosingChanged() {
            if (page.entry && page.entry.closing)
                form.routePopped()
        }
    }

    // Pickers take the keyboard away from an open text field first.
    function openPicker(row) {
        page.forceActiveFocus()
        form.tapPickerRow(row)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.theme.scaffoldBackground
        visible: !page.autoSaveOnPop
    }

    Flickable {
        id: flick
        objectName: "detailForm"
        anchors.fill: parent
        contentWidth: width
        contentHeight: columns.height + DetailStyle.topPadding + DetailStyle.bottomPadding
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Item {
            id: columns
            readonly property bool two: form.twoColumns
            readonly property real usable: Math.min(flick.width - 2 * DetailStyle.sidePadding,
                                                    columns.two ? DetailStyle.formMaxWidth : 100000)
            readonly property real columnWidth: columns.two ? (columns.usable - DetailStyle.columnSpacing) / 2 : columns.usable
            x: (flick.width - columns.usable) / 2
            y: DetailStyle.topPadding
            width: columns.usable
            height: columns.two ? Math.max(left.height, right.height) : left.height + DetailStyle.groupSpacing + right.height

            Column {
                id: left
                width: columns.columnWidth
                spacing: DetailStyle.groupSpacing

                FormGroup {
                    width: parent.width
                    caption: "Основное"
                    compact: form.isDesktop

                    Item {
                        width: parent.width
                        height: titleInput.implicitHeight + (titleError.visible ? titleError.implicitHeight + 4 : 0) + 24

                        TextInput {
                            id: titleInput
                            objectName: "titleField"
                            x: DetailStyle.rowPadding
                            y: 12
                            width: parent.width - 2 * DetailStyle.rowPadding
                            text: form.title
                            color: Theme.colors.textPrimary
                            selectionColor: Theme.withAlpha(Theme.colors.activitiesAccent, 0.3)
                            selectedTextColor: Theme.colors.textPrimary
                            font.pixelSize: 17 * page.textScale
                            font.weight: Font.DemiBold
                            selectByMouse: true
                            clip: true
                            onTextEdited: form.title = titleInput.text

                            Text {
                                anchors.fill: parent
                                visible: titleInput.text.length === 0 && titleInput.preeditText.length === 0
                                text: "Введите название"
                                textFormat: Text.PlainText
                                color: Theme.colors.textTertiary
                                font: titleInput.font
                            }
                        }

                        Text {
                            id: titleError
                            objectName: "titleError"
                            x: DetailStyle.rowPadding
                            anchors.top: titleInput.bottom
                            anchors.topMargin: 4
                            visible: form.titleError.length > 0
                            text: form.titleError
                            textFormat: Text.PlainText
                            color: Theme.theme.colorScheme.error
                            font.pixelSize: 12
                        }
                    }

                    FormDivider {}

                    Flickable {
                        id: descriptionBox
                        x: DetailStyle.rowPadding
                        width: parent.width - 2 * DetailStyle.rowPadding
                        height: form.isDesktop ? DetailStyle.descriptionHeightWide : DetailStyle.descriptionHeightNarrow
                        contentWidth: width
                        contentHeight: Math.max(height, descriptionInput.implicitHeight + 20)
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true

                        TextEdit {
                            id: descriptionInput
                            objectName: "descriptionField"
                            y: 10
                            width: descriptionBox.width
                            text: form.description
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            color: Theme.colors.textPrimary
                            selectionColor: Theme.withAlpha(Theme.colors.activitiesAccent, 0.3)
                            selectedTextColor: Theme.colors.textPrimary
                            font.pixelSize: 14 * page.textScale
                            selectByMouse: true
                            onTextChanged: {
                                if (descriptionInput.activeFocus)
                                    form.description = descriptionInput.text
                            }
                            onCursorRectangleChanged: {
                                const r = descriptionInput.cursorRectangle
                                if (r.y + r.height + 10 > descriptionBox.contentY + descriptionBox.height)
                                    descriptionBox.contentY = r.y + r.height + 10 - descriptionBox.height
                                else if (r.y < descriptionBox.contentY)
                                    descriptionBox.contentY = r.y
                            }

                            Text {
                                anchors.fill: parent
                                visible: descriptionInput.text.length === 0 && descriptionInput.preeditText.length === 0
                                text: "Введите описание"
                                textFormat: Text.PlainText
                                color: Theme.colors.textTertiary
                                font: descriptionInput.font
                            }
                        }
                    }
                }

                Column {
                    width: parent.width
                    spacing: 6

                    SectionLabel {
                        objectName: "whenCaption"
                        width: parent.width
                        text: "Когда"
                        compact: form.isDesktop
                        buttonText: form.showsClearDateTime ? "Очистить" : ""
                        onButtonTapped: form.clearDateTime()
                    }

                    ActivityDetailDateSection {
                        width: parent.width
                        form: form
                        showCaptions: !form.twoColumns
                        textScale: page.textScale
                    }
                }

                FormGroup {
                    objectName: "notificationGroup"
                    width: parent.width
                    caption: "Уведомление"
                    compact: form.isDesktop
                    visible: form.showsNotificationGroup

                    ActivityPickerField {
                        objectName: "notificationField"
                        look: form.notificationLook
                        compact: form.isDesktop
                        textScale: page.textScale
                        onPressedAt: position => form.recordTap(position)
                        onTapped: page.openPicker(ActivityDetailPageState.NotificationRow)
                    }
                }

                FormGroup {
                    width: parent.width
                    caption: "Повторение"
                    compact: form.isDesktop

                    ActivityPickerField {
                        objectName: "periodicityField"
                        look: form.periodicityLook
                        compact: form.isDesktop
                        textScale: page.textScale
                        onPressedAt: position => form.recordTap(position)
                        onTapped: page.openPicker(ActivityDetailPageState.PeriodicityRow)
                    }
                }
            }

            Column {
                id: right
                x: columns.two ? columns.columnWidth + DetailStyle.columnSpacing : 0
                y: columns.two ? 0 : left.height + DetailStyle.groupSpacing
                width: columns.columnWidth
                spacing: DetailStyle.groupSpacing

                FormGroup {
                    width: parent.width
                    caption: "Детали"
                    compact: form.isDesktop

                    ActivityPickerField {
                        objectName: "statusField"
                        look: form.statusLook
                        compact: form.isDesktop
                        textScale: page.textScale
                        onPressedAt: position => form.recordTap(position)
                        onTapped: page.openPicker(ActivityDetailPageState.StatusRow)
                    }
                    FormDivider {}
                    ActivityPickerField {
                        objectName: "typeField"
                        look: form.typeLook
                        compact: form.isDesktop
                        textScale: page.textScale
                        onPressedAt: position => form.recordTap(position)
                        onTapped: page.openPicker(ActivityDetailPageState.TypeRow)
                    }
                    FormDivider {}
                    ActivityPickerField {
                        objectName: "priorityField"
                        look: form.priorityLook
                        compact: form.isDesktop
                        textScale: page.textScale
                        onPressedAt: position => form.recordTap(position)
                        onTapped: page.openPicker(ActivityDetailPageState.PriorityRow)
                    }
                    FormDivider {}
                    ActivityPickerField {
                        objectName: "iconField"
                        look: form.iconLook
                        compact: form.isDesktop
                        textScale: page.textScale
                        showsClear: form.hasIcon
                        onTapped: {
                            page.forceActiveFocus()
                            form.tapIconRow()
                        }
                        onClearTapped: form.clearIcon()
                    }
                    FormDivider {}
                    ActivityColorField {
                        form: form
                    }
                }

                FormGroup {
                    objectName: "linksGroup"
                    width: parent.width
                    caption: "Связи"
                    compact: form.isDesktop

                    LinkedRow {
                        objectName: "tagsHeader"
                        header: true
                        glyph: "label"
                        glyphColorRole: "tagsAccent"
                        text: "Теги"
                        compact: form.isDesktop
                        textScale: page.textScale
                        onTapped: {
                            page.forceActiveFocus()
                            form.tapTagsHeader()
                        }
                    }
                    Repeater {
                        model: form.linkedTags

                        delegate: LinkedRow {
                            id: tagRow
                            required property var modelData
                            objectName: "linkedTag"
                            showsDot: true
                            dotColor: tagRow.modelData.color
                            text: tagRow.modelData.name
                            compact: form.isDesktop
                            textScale: page.textScale
                            interactive: false
                            onRemoveTapped: form.removeTag(tagRow.modelData.id)
                        }
                    }
                    FormDivider {}
                    LinkedRow {
                        objectName: "knowledgeHeader"
                        header: true
                        glyph: "description"
                        glyphColorRole: "knowledgeAccent"
                        text: "Записи"
                        compact: form.isDesktop
                        textScale: page.textScale
                        onTapped: {
                            page.forceActiveFocus()
                            form.tapKnowledgeHeader()
                        }
                    }
                    Repeater {
                        model: form.linkedKnowledgeItems

                        delegate: LinkedRow {
                            id: itemRow
                            required property var modelData
                            objectName: "linkedKnowledgeItem"
                            glyph: "description"
                            glyphColorRole: "knowledgeAccent"
                            text: itemRow.modelData.title
                            compact: form.isDesktop
                            textScale: page.textScale
                            onTapped: form.openKnowledgeItem(itemRow.modelData.id)
                            onRemoveTapped: form.removeKnowledgeItem(itemRow.modelData.id)
                        }
                    }
                }

                DisplaySettingsSection {
                    width: parent.width
                    form: form
                    compact: form.isDesktop
                    textScale: page.textScale
                }

                PremiumCard {
                    objectName: "deleteButton"
                    width: parent.width
                    height: form.isDesktop ? DetailStyle.rowHeightWide : DetailStyle.rowHeightNarrow
                    visible: !form.isNew
                    tappable: true
                    onTapped: form.deleteActivity()

                    IconGlyph {
                        id: deleteIcon
                        x: DetailStyle.rowPadding
                        anchors.verticalCenter: parent.verticalCenter
                        name: "delete"
                        size: DetailStyle.rowIconSize
                        color: Theme.theme.colorScheme.error
                    }

                    Text {
                        anchors.left: deleteIcon.right
                        anchors.leftMargin: DetailStyle.rowGap
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Удалить активность"
                        textFormat: Text.PlainText
                        color: Theme.theme.colorScheme.error
                        font.pixelSize: DetailStyle.fontSize * page.textScale
                        font.weight: Font.Bold
                    }

                    IconGlyph {
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron_right"
                        size: 20
                        color: Theme.theme.colorScheme.error
                    }
                }
            }
        }
    }

    // The floating buttons over the form.
    Item {
        id: buttons
        readonly property real pillHeight: form.largeWindow ? DetailStyle.pillHeightLarge : DetailStyle.pillHeight
        x: DetailStyle.sidePadding
        y: 16
        width: page.width - 2 * DetailStyle.sidePadding
        height: buttons.pillHeight

        InstantPressedFeedback {
            id: donePill
            objectName: "doneButton"
            width: doneLabel.implicitWidth + 2 * DetailStyle.pillPadding
            height: buttons.pillHeight
            radius: height / 2
            onTapped: form.trySaveActivity()

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Theme.colors.glassBackground
                border.width: 1
                border.color: Theme.colors.glassBorder
            }

            Text {
                id: doneLabel
                anchors.centerIn: parent
                text: "Готово"
                textFormat: Text.PlainText
                color: Theme.colors.activitiesAccent
                font.pixelSize: 15 * page.textScale
                font.weight: Font.DemiBold
            }
        }

        InstantPressedFeedback {
            objectName: "closeButton"
            anchors.right: parent.right
            width: buttons.pillHeight
            height: buttons.pillHeight
            radius: height / 2
            visible: form.isNew
            onTapped: form.closeDiscarding()

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Theme.colors.glassBackground
                border.width: 1
                border.color: Theme.colors.glassBorder
            }

            IconGlyph {
                anchors.centerIn: parent
                name: "close"
                size: 20
                color: Theme.colors.textPrimary
            }
        }
    }
}
