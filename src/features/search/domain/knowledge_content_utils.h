#pragma once

#include <QString>

#include <optional>

namespace orvane {

// The plain text of a knowledge item's stored content, read through the same
// block reader as the editor: the card preview and the global search both
// use it, so that neither shows nor matches the document's JSON markup.
class KnowledgeContentUtils {
public:
    // The texts of the top-level text blocks joined by one space, without
    // markdown marks; for content that is not a block document (older plain
    // text, or text that only begins like JSON) the whole content without
    // markdown marks. None for well-formed JSON that is not a block document
    // (no "blocks" array, an element that is not a block object, a key of
    // the wrong kind), which the editor opens as plain text.
    static std::optional<QString> getContentPreview(const QString& content);

    // Removes heading marks ("#" runs followed by a space), the marks of bold
    // and inline-code spans, turns runs of line feeds into one space, and
    // trims the ends.
    static QString stripMarkdown(const QString& text);
};

} // namespace orvane
