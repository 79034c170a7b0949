#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include <zlib.h>

namespace orvane::test {

// Spells out stored bytes by the format's own rules, independently of the
// encoder under test, so a golden frame reads as its layout.
class Bytes {
public:
    Bytes& u8(int b)
    {
        m_bytes.append(static_cast<char>(b & 0xFF));
        return *this;
    }
    Bytes& u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            u8(static_cast<int>((v >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    Bytes& f64(double d)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        for (int i = 0; i < 8; ++i) {
            u8(static_cast<int>((bits >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    Bytes& raw(const QByteArray& b)
    {
        m_bytes.append(b);
        return *this;
    }

    // Typed values.
    Bytes& null() { return u8(0); }
    Bytes& integer(double v) { return u8(1).f64(v); }
    Bytes& real(double v) { return u8(2).f64(v); }
    Bytes& boolean(bool v) { return u8(3).u8(v ? 1 : 0); }
    Bytes& str(const QString& s)
    {
        const QByteArray utf8 = s.toUtf8();
        return u8(4).u32(static_cast<std::uint32_t>(utf8.size())).raw(utf8);
    }
    Bytes& strList(const QStringList& list)
    {
        u8(9).u32(static_cast<std::uint32_t>(list.size()));
        for (const auto& s : list) {
            const QByteArray utf8 = s.toUtf8();
            u32(static_cast<std::uint32_t>(utf8.size())).raw(utf8);
        }
        return *this;
    }
    Bytes& intList(std::initializer_list<double> list)
    {
        u8(6).u32(static_cast<std::uint32_t>(list.size()));
        for (double v : list) {
            f64(v);
        }
        return *this;
    }
    Bytes& dateTime(const QDateTime& t) { return u8(18).f64(static_cast<double>(t.toMSecsSinceEpoch())).u8(t.timeSpec() == Qt::UTC ? 1 : 0); }
    // Type 10 header; the caller appends the elements.
    Bytes& mixedList(std::uint32_t count) { return u8(10).u32(count); }

    // A record field: its index, then its typed value.
    Bytes& at(int index) { return u8(index); }

    const QByteArray& bytes() const { return m_bytes; }
    operator QByteArray() const { return m_bytes; }

    // A whole frame under a string key around this value.
    QByteArray frame(const QString& key) const
    {
        const QByteArray k = key.toUtf8();
        Bytes f;
        f.u32(static_cast<std::uint32_t>(4 + 2 + k.size() + m_bytes.size() + 4)).u8(1).u8(static_cast<int>(k.size())).raw(k).raw(m_bytes);
        const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(f.m_bytes.constData()), static_cast<uInt>(f.m_bytes.size()));
        f.u32(static_cast<std::uint32_t>(crc));
        return f.m_bytes;
    }

private:
    QByteArray m_bytes;
};

} // namespace orvane::test
