/*
 * Translates between stored icon names, numbers, IconData values and the ligatures that draw them,
 * by linear searches of one fixed table. A stored string is tried as a table name first and as a
 * code point second. For drawing, glyph turns it into the canonical table name and then into a
 * ligature, with a substitute where the font lacks one. The name lists are built on first use and
 * kept for the life of the process.
 */
#include "core/widgets/app_icons.h"

#include <array>

namespace orvane {
namespace {

struct IconEntry {
    const char* name;
    int codePoint;
    bool mirrored;
};

#include "core/widgets/icon_table_data.inc"

// Table names that this build's "Material Icons" font has no ligature for,
// with the glyph drawn in their place.
struct GlyphSubstitute {
    const char* name;
    const char* ligature;
};
constexpr std::array<GlyphSubstitute, 1> kGlyphSubstitutes = { {
    { "diversity_3", "groups" },
} };

// Leaves fontPackage empty, so iconToName finds no name for an icon that has a package.
IconData iconOf(const IconEntry& entry)
{
    IconData icon;
    icon.codePoint = entry.codePoint;
    icon.fontFamily = AppIcons::kIconFontFamily;
    icon.matchTextDirection = entry.mirrored;
    return icon;
}

int indexOfName(const QString& name)
{
    for (std::size_t i = 0; i < kIconsByName.size(); ++i) {
        if (name == QLatin1String(kIconsByName[i].name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

const std::vector<QString>& AppIcons::names()
{
    // Keeps the order of kIconsByName, so a position here is also an index for tableIcon.
    static const std::vector<QString> list = [] {
        std::vector<QString> out;
        for (const auto& entry : kIconsByName) {
            out.push_back(QString::fromLatin1(entry.name));
        }
        return out;
    }();
    return list;
}

const QStringList& AppIcons::pickerIconNames()
{
    static const QStringList list = [] {
        QStringList out;
        for (const char* name : kPickerIcons) {
            out.append(QString::fromLatin1(name));
        }
        return out;
    }();
    return list;
}

IconData AppIcons::tableIcon(int index)
{
    // at() throws for an index outside the table; a negative one becomes a huge unsigned value and
    // is refused too.
    return iconOf(kIconsByName.at(static_cast<std::size_t>(index)));
}

// For " -0x1F " the spaces are trimmed, the sign is noted and the prefix skipped; "1F" is then
// read in base 16 as 31 and returned as -31.
std::optional<qint64> AppIcons::parseInteger(const QString& text)
{
    const QString s = text.trimmed();
    int pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) {
        negative = s[pos] == u'-';
        ++pos;
    }
    int base = 10;
    if (pos + 1 < s.size() && s[pos] == u'0' && (s[pos + 1] == u'x' || s[pos + 1] == u'X')) {
        base = 16;
        pos += 2;
    }
    const QStringView digits = QStringView(s).mid(pos);
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    // toLongLong would itself accept another sign or prefix, so only plain digits may reach it.
    // isDigit alone would let through the digits of other scripts, hence the ASCII limit.
    for (QChar c : digits) {
        const bool ok = base == 10 ? c.isDigit() && c.unicode() < 128 : QStringLiteral("0123456789abcdefABCDEF").contains(c);
        if (!ok) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, base);
    if (!ok) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<IconData> AppIcons::iconFromName(const std::optional<QString>& name)
{
    if (!name) {
        return std::nullopt;
    }
    const int index = indexOfName(*name);
    if (index >= 0) {
        return tableIcon(index);
    }
    const auto number = parseInteger(*name);
    if (!number) {
        return std::nullopt;
    }
    for (const auto& entry : kIconsByName) {
        // Compared as 64-bit values, so a number too large for an int matches nothing instead of
        // wrapping round.
        if (entry.codePoint == *number) {
            return iconOf(entry);
        }
    }
    return std::nullopt;
}

std::optional<QString> AppIcons::iconToName(const std::optional<IconData>& icon)
{
    if (!icon) {
        return std::nullopt;
    }
    for (const auto& entry : kIconsByName) {
        if (iconOf(entry) == *icon) {
            return QString::fromLatin1(entry.name);
        }
    }
    return std::nullopt;
}

QString AppIcons::ligatureFor(const QString& tableName)
{
    if (indexOfName(tableName) < 0) {
        return {};
    }
    for (const auto& substitute : kGlyphSubstitutes) {
        if (tableName == QLatin1String(substitute.name)) {
            return QString::fromLatin1(substitute.ligature);
        }
    }
    return tableName;
}

QString AppIcons::canonicalName(const QString& storedName) const
{
    // Either step may find nothing, and both cases end as an empty string.
    return iconToName(iconFromName(storedName)).value_or(QString());
}

QString AppIcons::glyph(const QString& storedName) const
{
    return ligatureFor(canonicalName(storedName));
}

} // namespace orvane
