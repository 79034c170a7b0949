import QtQuick
import Orvane

// The settings screen: the page of "/settings" on narrow windows and the
// content of the settings dialog on desktop ones; empty until its sections
// are built.
SectionPage {
    objectName: "settingsPage"
    title: "Настройки"
}
