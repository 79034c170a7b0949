import QtQuick
import Orvane

// The page of one activity, new or existing; empty until it is built.
SectionPage {
    objectName: "activityDetailPage"
    title: "Активность"
}
