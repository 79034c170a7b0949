#pragma once

#include <QString>

#include <cstdint>

namespace lodex::utf8 {

// Number of UTF-8 bytes of the text, or -1 when it holds an unpaired
// surrogate (such text would not read back as written).
std::int64_t encodedLength(QStringView text);

// Writes the UTF-8 form of valid text to out (encodedLength bytes).
void encode(QStringView text, std::uint8_t* out);

// Writes the UTF-8 form of the text to out, which has room for three bytes a
// code unit, in one pass; returns the bytes written, or -1 when the text holds
// an unpaired surrogate (out then holds garbage).
std::int64_t encodeChecked(QStringView text, std::uint8_t* out);

// Strict decoding: returns false on any malformed sequence (overlong forms,
// surrogates, code points above U+10FFFF, cut-short sequences).
bool decode(const std::uint8_t* data, std::size_t size, QString& out);

// Whether decode() would take these bytes, without decoding them: sixteen
// bytes at a time where the CPU has the byte shuffles for it, else
// isValidByWalk(); both give the same answer.
bool isValid(const std::uint8_t* data, std::size_t size);
// The byte-by-byte form alone.
bool isValidByWalk(const std::uint8_t* data, std::size_t size);

} // namespace lodex::utf8
