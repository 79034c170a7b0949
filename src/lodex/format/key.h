#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <variant>

namespace lodex {

// A box key: an integer or a string, never null. Integers sort before strings;
// strings sort by their UTF-16 code units.
class Key {
public:
    Key() : m_value(std::int64_t{0}) { }
    Key(int value) : m_value(std::int64_t{value}) { }
    Key(unsigned value) : m_value(std::int64_t{value}) { }
    Key(std::int64_t value) : m_value(value) { }
    Key(const QString& value) : m_value(value) { }
    Key(const char* value) : m_value(QString::fromUtf8(value)) { }

    bool isInt() const { return std::holds_alternative<std::int64_t>(m_value); }
    bool isString() const { return std::holds_alternative<QString>(m_value); }
    std::int64_t toInt() const { return isInt() ? std::get<std::int64_t>(m_value) : 0; }
    QString toString() const;
    const QString& stringRef() const;

    // Throws ArgumentError when the file format cannot hold this key: an
    // integer outside 0..4294967295 or a string of more than 255 UTF-8 bytes
    // (or one that is not valid UTF-16 and would not read back as written).
    void checkStorable() const;

    friend bool operator==(const Key& a, const Key& b) { return a.m_value == b.m_value; }
    friend bool operator!=(const Key& a, const Key& b) { return !(a == b); }
    friend bool operator<(const Key& a, const Key& b) { return compare(a, b) < 0; }

    // defaultKeyComparator. Inline: the index compares keys on every lookup
    // and while a box file is loaded.
    static int compare(const Key& a, const Key& b)
    {
        const auto* x = std::get_if<QString>(&a.m_value);
        const auto* y = std::get_if<QString>(&b.m_value);
        if (!x || !y) {
            if (x || y) {
                return x ? 1 : -1; // integers first
            }
            const auto i = *std::get_if<std::int64_t>(&a.m_value);
            const auto j = *std::get_if<std::int64_t>(&b.m_value);
            return i < j ? -1 : (i > j ? 1 : 0);
        }
        // By UTF-16 code units, a proper prefix first.
        const std::u16string_view xs(QStringView(*x).utf16(), static_cast<std::size_t>(x->size()));
        const std::u16string_view ys(QStringView(*y).utf16(), static_cast<std::size_t>(y->size()));
        const int c = xs.compare(ys);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    std::size_t hash() const;

private:
    std::variant<std::int64_t, QString> m_value;
};

struct KeyHash {
    std::size_t operator()(const Key& key) const { return key.hash(); }
};

} // namespace lodex
