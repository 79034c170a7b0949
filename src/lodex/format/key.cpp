/*
 * Converts keys to text, checks that they fit the file format and hashes them, each according to
 * whether the variant holds an integer or a string.
 */
#include "lodex/format/key.h"

#include "lodex/format/utf8.h"
#include "lodex/lodex_error.h"

#include <QHash>

namespace lodex {

QString Key::toString() const
{
    if (isInt()) {
        return QString::number(std::get<std::int64_t>(m_value));
    }
    return std::get<QString>(m_value);
}

const QString& Key::stringRef() const
{
    // An integer key yields this one static string, so the returned reference never dangles.
    static const QString empty;
    return isString() ? std::get<QString>(m_value) : empty;
}

void Key::checkStorable() const
{
    if (isInt()) {
        const auto v = std::get<std::int64_t>(m_value);
        if (v < 0 || v > 4294967295LL) {
            throw ArgumentError(QStringLiteral("Integer key %1 is out of range: keys must lie in 0 to 4294967295.").arg(v));
        }
        return;
    }
    const auto& s = std::get<QString>(m_value);
    const auto bytes = utf8::encodedLength(s);
    // Tested before the limit, because -1 would pass as short enough.
    if (bytes < 0) {
        throw ArgumentError(QStringLiteral("String key is not valid UTF-16 text."));
    }
    // The limit counts bytes: 128 two-byte Cyrillic letters make 256 and are refused.
    if (bytes > 255) {
        throw ArgumentError(
            QStringLiteral("String key is too long: %1 bytes of UTF-8, at most 255 are allowed.").arg(bytes));
    }
}

std::size_t Key::hash() const
{
    if (isInt()) {
        return std::hash<std::int64_t>()(std::get<std::int64_t>(m_value));
    }
    return qHash(std::get<QString>(m_value)) ^ 0x9e3779b97f4a7c15ULL;
}

} // namespace lodex
