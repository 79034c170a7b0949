import QtQuick
import Orvane

// The knowledge section of the main page; empty until it is built.
SectionPage {
    objectName: "knowledgeBasePage"
    title: "База знаний"
}
