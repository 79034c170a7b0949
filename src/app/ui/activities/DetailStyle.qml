pragma Singleton
import QtQuick

// The activity detail page's sizes, radii and paddings, in one place.
QtObject {
    // The page.
    readonly property real formMaxWidth: 480
    readonly property real columnSpacing: 16
    readonly property real groupSpacing: 18
    readonly property real sidePadding: 16
    readonly property real topPadding: 72
    readonly property real bottomPadding: 32

    // Rows.
    readonly property real rowHeightWide: 44
    readonly property real rowHeightNarrow: 52
    readonly property real rowRadius: 12
    readonly property real rowPadding: 14
    readonly property real rowIconSize: 20
    readonly property real rowGap: 12
    readonly property real fontSize: 15
    readonly property real fieldLabelMinSize: 13
    readonly property real captionSize: 12
    readonly property real descriptionHeightWide: 72
    readonly property real descriptionHeightNarrow: 82

    // Floating buttons.
    readonly property real pillHeight: 40
    readonly property real pillHeightLarge: 36
    readonly property real pillPadding: 18

    // The date section.
    readonly property real dateButtonHeight: 40
    readonly property real dateButtonRadius: 12

    // The recurrence editor.
    readonly property real stepperButtonWide: 26
    readonly property real stepperButtonNarrow: 32
    readonly property real stepperFontSize: 14

    // The colour row.
    readonly property real colorCircle: 26
    readonly property real colorSelectedRing: 2.5

    // Sheets and dialogs.
    readonly property real sheetPaddingSide: 16
    readonly property real sheetPaddingTop: 12
    readonly property real sheetPaddingBottom: 16
    readonly property real typedDialogWidth: 420
    readonly property real typedDialogRadius: 24
    readonly property real dialogRadius: 24
    readonly property real optionRowGap: 8
    readonly property real linkDialogWidth: 520
    readonly property real linkDialogHeight: 560
    readonly property real linkSheetHeightFraction: 0.7
    readonly property real digitFieldWidth: 64
    readonly property real yearFieldWidth: 104
    readonly property real digitFontSize: 32
    // A digit field's hint below the caret.
    readonly property real digitHintSize: 11
    readonly property real buttonHeight: 48
}
