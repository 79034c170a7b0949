import QtQuick
import Orvane

// The page of one activity, new or existing; empty until it is built.
SectionPage {
    // The stored activity, none for a new one; the type of a new one, none
    // for the default; the occurrence's day or the new activity's date.
    property var activity: null
    property var initialType: null
    property var initialDueDate: null

    objectName: "activityDetailPage"
    title: "Активность"
}
