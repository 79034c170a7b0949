/*
 * Keeps a line height on the paragraphs of a text document through their block formats. Setting
 * the document or the multiple runs follow(), which formats the whole text once and then listens
 * for content changes, so that apply() visits only the blocks an edit reached. With a multiple of
 * 1 the text is set to single height once and nothing is listened to.
 */
#include "text_line_height.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace orvane {

TextLineHeight::TextLineHeight(QObject* parent) : QObject(parent) {}

void TextLineHeight::setDocument(QQuickTextDocument* document)
{
    if (document == m_document) {
        return;
    }
    m_document = document;
    follow();
    emit documentChanged();
}

void TextLineHeight::setMultiple(qreal multiple)
{
    if (qFuzzyCompare(multiple, m_multiple)) {
        return;
    }
    m_multiple = multiple;
    follow();
    emit multipleChanged();
}

void TextLineHeight::follow()
{
    // Without this a second call would leave two listeners, or one still on the former document.
    QObject::disconnect(m_changes);
    QTextDocument* text = m_document ? m_document->textDocument() : nullptr;
    if (text == nullptr) {
        return;
    }
    apply(0, text->characterCount());
    if (qFuzzyCompare(m_multiple, 1.0)) {
        return;
    }
    m_changes = connect(text, &QTextDocument::contentsChange, this,
                        [this](int position, int, int added) { apply(position, added); });
}

void TextLineHeight::apply(int position, int length)
{
    QTextDocument* text = m_document ? m_document->textDocument() : nullptr;
    if (m_applying || text == nullptr) {
        return;
    }
    // Percent of the natural height, as QTextBlockFormat counts it.
    const qreal percent = std::round(m_multiple * 100.0);
    const bool plain = qFuzzyCompare(m_multiple, 1.0);
    // Setting a block format makes the document emit contentsChange again, which would come back
    // here through the listener.
    m_applying = true;
    QTextBlock block = text->findBlock(position);
    const QTextBlock last = text->findBlock(position + length);
    while (block.isValid()) {
        const QTextBlockFormat now = block.blockFormat();
        const bool has = plain ? now.lineHeightType() == QTextBlockFormat::SingleHeight
                               : now.lineHeightType() == QTextBlockFormat::ProportionalHeight
                                     && qFuzzyCompare(now.lineHeight(), percent);
        if (!has) {
            QTextBlockFormat format = now;
            if (plain) {
                format.setLineHeight(0, QTextBlockFormat::SingleHeight);
            } else {
                format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
            }
            QTextCursor(block).setBlockFormat(format);
        }
        // When the range ends past the text, `last` is invalid and the loop runs on until the
        // blocks end.
        if (block == last) {
            break;
        }
        block = block.next();
    }
    m_applying = false;
}

} // namespace orvane
