#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The spacing of a TextEdit's lines as a multiple of their natural height,
// which Qt Quick's TextEdit lacks (Text has lineHeight). Every paragraph of
// the edit's document takes it, also each one typed, pasted or set later;
// a multiple of 1 leaves the document as it is.
class TextLineHeight : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(qreal multiple READ multiple WRITE setMultiple NOTIFY multipleChanged)

public:
    explicit TextLineHeight(QObject* parent = nullptr);

    QQuickTextDocument* document() const { return m_document; }
    void setDocument(QQuickTextDocument* document);
    qreal multiple() const { return m_multiple; }
    void setMultiple(qreal multiple);

signals:
    void documentChanged();
    void multipleChanged();

private:
    void follow();
    // Gives the paragraphs from `position` through `position + length` the
    // line height, where they lack it.
    void apply(int position, int length);

    QPointer<QQuickTextDocument> m_document;
    QMetaObject::Connection m_changes;
    qreal m_multiple = 1.0;
    // Set while this object changes the formats, whose change the document
    // announces as well.
    bool m_applying = false;
};

} // namespace orvane
