import QtQuick
import Orvane

// The registration screen; empty until it is built.
SectionPage {
    objectName: "registerPage"
    title: "Регистрация"
}
