#pragma once

#include <QString>

namespace lodex {

// An arbitrary-precision integer, kept as its canonical decimal form.
class BigInt {
public:
    BigInt() : m_digits(QStringLiteral("0")) { }
    // Throws FormatError unless text is an optional '-' and decimal digits.
    static BigInt parse(const QString& text);
    static BigInt fromInt(long long value) { return parse(QString::number(value)); }
    QString toString() const { return m_digits; }
    friend bool operator==(const BigInt& a, const BigInt& b) { return a.m_digits == b.m_digits; }

private:
    QString m_digits;
};

} // namespace lodex
