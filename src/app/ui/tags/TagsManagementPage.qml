import QtQuick
import Orvane

// The tags section of the main page; empty until it is built.
SectionPage {
    objectName: "tagsManagementPage"
    title: "Теги"
}
