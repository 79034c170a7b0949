import QtQuick
import Orvane

// The sign-in screen; empty until it is built.
SectionPage {
    objectName: "loginPage"
    title: "Вход"
}
