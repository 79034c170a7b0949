#include "lodex/format/key.h"

#include "lodex/format/utf8.h"
#include "lodex/lodex_error.h"

#include <QHash>

#include <string_view>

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
    if (bytes < 0) {
        throw ArgumentError(QStringLiteral("String key is not valid UTF-16 text."));
    }
    if (bytes > 255) {
        throw ArgumentError(
            QStringLiteral("String key is too long: %1 bytes of UTF-8, at most 255 are allowed.").arg(bytes));
    }
}

int Key::compare(const Key& a, const Key& b)
{
    if (a.isInt() != b.isInt()) {
        return a.isInt() ? -1 : 1;
    }
    if (a.isInt()) {
        const auto x = std::get<std::int64_t>(a.m_value);
        const auto y = std::get<std::int64_t>(b.m_value);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // By UTF-16 code units, a proper prefix first. A plain code-unit view
    // compares inline; the index compares keys on every lookup and at open.
    const auto& x = std::get<QString>(a.m_value);
    const auto& y = std::get<QString>(b.m_value);
    const std::u16string_view xs(QStringView(x).utf16(), static_cast<std::size_t>(x.size()));
    const std::u16string_view ys(QStringView(y).utf16(), static_cast<std::size_t>(y.size()));
    const int c = xs.compare(ys);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::size_t Key::hash() const
{
    if (isInt()) {
        return std::hash<std::int64_t>()(std::get<std::int64_t>(m_value));
    }
    return qHash(std::get<QString>(m_value)) ^ 0x9e3779b97f4a7c15ULL;
}

} // namespace lodex
