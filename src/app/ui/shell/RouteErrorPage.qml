import QtQuick
import Orvane

// What a location without a route shows: the router's error and one way
// out, to the main page.
Item {
    id: root

    // The router's error text.
    property string error

    objectName: "routeErrorPage"

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 16

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Страница не найдена"
            font.pixelSize: 22
            font.weight: Font.DemiBold
            color: Theme.colors.textPrimary
        }

        Text {
            objectName: "routeError"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.error
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: Theme.colors.textSecondary
        }

        Rectangle {
            objectName: "homeButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: homeLabel.implicitWidth + 40
            height: 44
            radius: 22
            color: Theme.colors.accent

            Text {
                id: homeLabel

                anchors.centerIn: parent
                text: "На главную"
                font.pixelSize: 15
                color: "#FFFFFF"
            }

            TapHandler {
                onTapped: {
                    if (AppContext.navigator !== null)
                        AppContext.navigator.go("/")
                }
            }
        }
    }
}
