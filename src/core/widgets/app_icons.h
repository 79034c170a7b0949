#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace orvane {

// An icon as records store and compare it: a code point of a font, with the
// font's family and package and whether it mirrors in right-to-left text.
// Two icons are equal when all four agree.
class IconData {
    Q_GADGET
    QML_VALUE_TYPE(iconData)
    Q_PROPERTY(int codePoint MEMBER codePoint CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)
    Q_PROPERTY(QString fontPackage MEMBER fontPackage CONSTANT)
    Q_PROPERTY(bool matchTextDirection MEMBER matchTextDirection CONSTANT)

public:
    int codePoint = 0;
    QString fontFamily;
    QString fontPackage;
    bool matchTextDirection = false;

    bool operator==(const IconData&) const = default;
};

// The fixed table of the 83 icon names records may hold, and the 70 that the
// chooser offers. Glyphs are drawn from the "Material Icons" font by their
// ligature name; the code points only identify an icon and read stored
// numbers.
class AppIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ glyphFontFamily CONSTANT)
    Q_PROPERTY(QStringList pickerIconNames READ pickerIconNames CONSTANT)

public:
    static inline const QString kIconFontFamily = QStringLiteral("MaterialIcons");
    // The font that draws the glyphs on this platform.
    static inline const QString kGlyphFontFamily = QStringLiteral("Material Icons");

    using QObject::QObject;

    static const std::vector<QString>& names();
    static const QStringList& pickerIconNames();
    static IconData tableIcon(int index);

    static std::optional<IconData> iconFromName(const std::optional<QString>& name);
    static std::optional<QString> iconToName(const std::optional<IconData>& icon);

    // The ligature that draws a table name in the glyph font; names the font
    // lacks map to the nearest glyph it has. Empty for names outside the table.
    static QString ligatureFor(const QString& tableName);

    // For views: the ligature of a stored icon name (a name or a number),
    // empty when it shows no table icon.
    Q_INVOKABLE QString glyph(const QString& storedName) const;
    // The canonical table name of a stored icon name, empty when none.
    Q_INVOKABLE QString canonicalName(const QString& storedName) const;
    QString glyphFontFamily() const { return kGlyphFontFamily; }

private:
    // Reads a number the way stored icon names may hold one: white space
    // around it, an optional sign, decimal digits or hex digits after 0x.
    static std::optional<qint64> parseInteger(const QString& text);
    friend class AppIconsParseAccess;
};

// Test access to the number reader.
class AppIconsParseAccess {
public:
    static std::optional<qint64> parse(const QString& text) { return AppIcons::parseInteger(text); }
};

} // namespace orvane
