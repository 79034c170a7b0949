import QtQuick
import Orvane

// One value row of the detail form: the value's glyph in its colour, its
// label, anything put in `trailing`, and a chevron. A press reports where it
// happened (the picker that the tap opens is anchored there).
InstantPressedFeedback {
    id: row

    // {icon, label, colorRole}
    property var look: ({})
    property bool compact: false
    property real textScale: 1
    property string iconColorRole: ""
    // Whether a press is reported through pressedAt.
    property bool reportsPress: true
    // Controls between the label and the chevron.
    property alias trailing: trailingRow.data

    signal pressedAt(point scenePosition)

    width: parent ? parent.width : 0
    height: row.compact ? DetailStyle.rowHeightWide : DetailStyle.rowHeightNarrow
    radius: DetailStyle.rowRadius
    onTapDown: position => {
        if (row.reportsPress)
            row.pressedAt(row.mapToItem(null, position.x, position.y))
    }

    IconGlyph {
        id: glyph
        x: DetailStyle.rowPadding
        anchors.verticalCenter: parent.verticalCenter
        name: row.look.icon || ""
        size: DetailStyle.rowIconSize
        color: Theme.colors[row.iconColorRole.length > 0 ? row.iconColorRole : (row.look.colorRole || "textPrimary")]
    }

    Text {
        objectName: "fieldLabel"
        anchors.left: glyph.right
        anchors.leftMargin: DetailStyle.rowGap
        anchors.right: trailingRow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.look.label || ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.colors.textPrimary
        font.pixelSize: DetailStyle.fontSize * row.textScale
        // The form's column is narrow (at most 480 for two): a label a
        // little too long steps down a size or two before it is cut.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(DetailStyle.fieldLabelMinSize * row.textScale)
    }

    Row {
        id: trailingRow
        anchors.right: chevron.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
    }

    IconGlyph {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 20
        color: Theme.colors.textTertiary
    }
}
