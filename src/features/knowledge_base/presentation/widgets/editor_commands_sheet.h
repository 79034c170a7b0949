#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The rows of the editor's commands sheet: the nine kinds of block that can
// be inserted at the end, with the sheet's own labels (not the slash menu's).
class EditorCommands : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each a map: glyph, label, subtitle, type (an insert type of the block
    // editor).
    Q_PROPERTY(QVariantList commands READ commands CONSTANT)

public:
    using QObject::QObject;

    static QVariantList commands();
};

} // namespace orvane
