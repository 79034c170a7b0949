import QtQuick
import Orvane

// The editor of one knowledge item; empty until it is built.
SectionPage {
    // The item, none for a new one, and what saving and deleting do
    // (a KnowledgeEditorCallbacks).
    property var item: null
    property KnowledgeEditorCallbacks callbacks: null

    objectName: "knowledgeEditorPage"
    title: "Запись"
}
