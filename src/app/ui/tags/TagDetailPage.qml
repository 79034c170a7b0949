import QtQuick
import Orvane

// The page of one tag; empty until it is built.
SectionPage {
    objectName: "tagDetailPage"
    title: "Тег"
}
