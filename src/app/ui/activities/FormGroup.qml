import QtQuick
import Orvane

// A captioned card of rows, one under another. Put a FormDivider between
// two rows.
Column {
    id: root

    property string caption
    property string buttonText
    property bool compact: false
    default property alias rows: rowsColumn.data

    signal buttonTapped()

    spacing: 6

    SectionLabel {
        width: root.width
        text: root.caption
        buttonText: root.buttonText
        compact: root.compact
        visible: root.caption.length > 0
        onButtonTapped: root.buttonTapped()
    }

    PremiumCard {
        width: root.width
        height: rowsColumn.implicitHeight

        Column {
            id: rowsColumn
            width: parent.width
        }
    }
}
