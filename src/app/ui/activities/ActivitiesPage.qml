import QtQuick
import Orvane

// The activities section of the main page; empty until it is built.
SectionPage {
    objectName: "activitiesPage"
    title: "Активности"
}
