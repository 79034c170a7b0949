import QtQuick
import Orvane

// The synchronisation settings screen; empty until it is built.
SectionPage {
    objectName: "syncSettingsPage"
    title: "Синхронизация"
}
