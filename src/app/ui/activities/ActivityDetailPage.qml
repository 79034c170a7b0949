pragma ComponentBehavior: Bound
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
        entry: page.entry
        windowWidth: page.Window.width
        onCloseRequested: page.closeSelf()
    }

    function closeSelf() {
        if (page.routed)
            form.popRoute()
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

    // The desktop dialog dismissed from outside: the form decides.
    Connections {
        target: page.entry as OverlayEntry
        ignoreUnknownSignals: true
        function onDismissRequested() {
            form.dismiss()
        }
    }

    // Closing the window ends the program: an edited form is saved first,
    // with its questions, while the window stays; the form closes the
    // window again once the page has closed.
    Connections {
        target: page.Window.window
        function onClosing(close) {
            if (!form.closeWithWindow())
                close.accepted = false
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

                    ActivityTitleField {
                        id: titleField
                        form: form
                        textScale: page.textScale
                        nextField: descriptionField.input
                    }

                    FormDivider {}

                    ActivityDescriptionField {
                        id: descriptionField
                        form: form
                        textScale: page.textScale
                        previousField: titleField.input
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
                    FormDivider {
                        visible: form.showsRecurrenceDetails
                    }
                    RecurrenceEditorSection {
                        editor: form.recurrence
                        compact: form.largeWindow
                        textScale: page.textScale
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
                    ActivityIconField {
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

                ActivityDetailDeleteButton {
                    width: parent.width
                    visible: !form.isNew
                    compact: form.isDesktop
                    textScale: page.textScale
                    onTapped: form.deleteActivity()
                }
            }
        }
    }

    // Once the form scrolls, what passes under the floating buttons fades
    // into the page's background: no field lies half under a pill.
    Item {
        id: band
        objectName: "buttonsBand"
        // Inside the dialog's border and round top corners.
        readonly property real inset: page.autoSaveOnPop ? 1 : 0
        readonly property real corner: page.autoSaveOnPop ? DetailStyle.dialogRadius - 1 : 0
        x: band.inset
        y: band.inset
        width: page.width - 2 * band.inset
        height: buttons.y + buttons.height + 8 - band.inset
        opacity: flick.contentY > 1 ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150 } }

        Rectangle {
            width: parent.width
            height: parent.height
            radius: band.corner
            color: Theme.theme.scaffoldBackground
        }
        Rectangle {
            y: band.corner
            width: parent.width
            height: parent.height - band.corner
            color: Theme.theme.scaffoldBackground
        }
        Rectangle {
            y: parent.height
            width: parent.width
            height: 16
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.theme.scaffoldBackground }
                GradientStop { position: 1; color: Qt.alpha(Theme.theme.scaffoldBackground, 0) }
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
