import QtQuick
import Orvane

// The editor of one knowledge item; empty until it is built.
SectionPage {
    objectName: "knowledgeEditorPage"
    title: "Запись"
}
