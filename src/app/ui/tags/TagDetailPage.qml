import QtQuick
import Orvane

// The page of one tag; empty until it is built.
SectionPage {
    // The Tag shown.
    property var tag: null

    objectName: "tagDetailPage"
    title: "Тег"
}
