#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// The fonts bundled in the program's resources, so every platform draws the
// same: Inter for text (regular, medium, semibold and bold) and the outlined
// Material Symbols for the navigation glyphs taken from it.
class AppFonts {
public:
    static inline const QString kTextFamily = QStringLiteral("Inter");
    static inline const QString kSymbolsFamily = QStringLiteral("Material Symbols Outlined");

    // Registers the bundled files once and makes Inter the application's
    // font. Returns the files that could not be read (none when all went in).
    static QStringList install();

    static QStringList bundledFiles();

    // The first colour emoji family installed, else kTextFamily: the text
    // font's fallback picks a plain glyph for a sign such as U+26A0, drawn
    // in the text colour, even where a colour emoji font has it.
    static QString emojiFamily();
};

} // namespace orvane
