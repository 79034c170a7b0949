/*
 * Writes enum values as text using Qt's meta-object data, so the text follows the spelling of the
 * enumerators. Reading compares with fixed literals instead. Renaming `left`, for example, would
 * change what is written while the reader still looked for "left", and the stored choice would
 * come back as bottom.
 */
#include "core/navigation/navigation_enums.h"

#include <QMetaEnum>

namespace orvane::navigation {

namespace {

template <typename E>
QString valueName(E value)
{
    // valueToKey gives null for a number without an enumerator, which becomes a null QString.
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value)));
}

template <typename E>
QString qualifiedName(E value)
{
    return QString::fromLatin1(QMetaEnum::fromType<E>().enumName()) + QLatin1Char('.')
        + valueName(value);
}

} // namespace

DesktopNavPlacement desktopNavPlacementFromSettingsString(const QString& text)
{
    return text == QLatin1String("left") ? DesktopNavPlacement::left : DesktopNavPlacement::bottom;
}

DesktopLeftNavStyle desktopLeftNavStyleFromSettingsString(const QString& text)
{
    if (text == QLatin1String("floatingCompact")) {
        return DesktopLeftNavStyle::floatingCompact;
    }
    if (text == QLatin1String("fullHeightWide")) {
        return DesktopLeftNavStyle::fullHeightWide;
    }
    return DesktopLeftNavStyle::fullHeightCompact;
}

QString settingsString(DesktopNavPlacement value) { return valueName(value); }
QString settingsString(DesktopLeftNavStyle value) { return valueName(value); }

QString toString(DesktopNavPlacement value) { return qualifiedName(value); }
QString toString(DesktopLeftNavStyle value) { return qualifiedName(value); }
QString toString(DesktopDisplayMode value) { return qualifiedName(value); }

} // namespace orvane::navigation
