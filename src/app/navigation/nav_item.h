#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane::navigation {

// A navigation glyph: a ligature name of the Material Icons font, or a code
// point of the outlined Material Symbols font.
struct NavGlyph {
    enum class Font { materialIcons, materialSymbolsOutlined };

    Font font = Font::materialIcons;
    QString text; // ligature name, or the code point as one character

    static NavGlyph icon(const QString& ligature) { return {Font::materialIcons, ligature}; }
    static NavGlyph symbol(char16_t codePoint)
    {
        return {Font::materialSymbolsOutlined, QString(QChar(codePoint))};
    }
    QString fontFamily() const;

    friend bool operator==(const NavGlyph&, const NavGlyph&) = default;
};

// An entry of the narrow bar and of the desktop bottom bar.
struct FloatingNavItem {
    NavGlyph icon;
    QString label;
    bool filled = false;
    std::optional<int> weight; // the font's stroke weight; none is the default

    friend bool operator==(const FloatingNavItem&, const FloatingNavItem&) = default;
};

// An entry of the left navigation; the same fields as FloatingNavItem.
struct SideNavItem {
    NavGlyph icon;
    QString label;
    bool filled = false;
    std::optional<int> weight;

    friend bool operator==(const SideNavItem&, const SideNavItem&) = default;
};

// An entry of the desktop bottom bar, which draws no label.
struct DesktopBottomNavItem {
    NavGlyph icon;
    bool filled = false;
    std::optional<int> weight;

    static DesktopBottomNavItem from(const FloatingNavItem& item)
    {
        return {item.icon, item.filled, item.weight};
    }

    friend bool operator==(const DesktopBottomNavItem&, const DesktopBottomNavItem&) = default;
};

// The keys QML reads: "glyph", "fontFamily", "label" (absent for the bottom
// bar), "filled" and "weight" (0 when the font's default applies).
QVariantMap toVariantMap(const FloatingNavItem& item);
QVariantMap toVariantMap(const SideNavItem& item);
QVariantMap toVariantMap(const DesktopBottomNavItem& item);

} // namespace orvane::navigation
