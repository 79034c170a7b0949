#include "lodex/format/utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LODEX_UTF8_SSSE3 1
#include <immintrin.h>
#endif

namespace lodex::utf8 {

namespace {

// The four-unit paths read code units as one little-endian word.
static_assert(std::endian::native == std::endian::little);

// Whether the four UTF-16 code units at s are all ASCII.
bool fourAscii(const char16_t* s, std::uint64_t& word)
{
    std::memcpy(&word, s, 8);
    return (word & 0xFF80FF80FF80FF80ULL) == 0;
}


#ifdef LODEX_UTF8_SSSE3

bool hasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// For each mask of eight 16-bit lanes, the byte shuffle that packs the
// lanes whose bit is set to the front, and their count: compaction by table.
struct LaneShuffles {
    alignas(16) std::uint8_t keepWords[256][16]; // the whole lane of each set bit
    alignas(16) std::uint8_t keepBytes[256][16]; // the low byte of each lane, both bytes of each set bit
    std::uint8_t words[256];
    std::uint8_t bytes[256];
};

const LaneShuffles& laneShuffles()
{
    static const LaneShuffles t = [] {
        LaneShuffles s{};
        for (int m = 0; m < 256; ++m) {
            int w = 0;
            int b = 0;
            for (int k = 0; k < 8; ++k) {
                s.keepBytes[m][b++] = static_cast<std::uint8_t>(2 * k);
                if ((m >> k) & 1) {
                    s.keepWords[m][w++] = static_cast<std::uint8_t>(2 * k);
                    s.keepWords[m][w++] = static_cast<std::uint8_t>(2 * k + 1);
                    s.keepBytes[m][b++] = static_cast<std::uint8_t>(2 * k + 1);
                }
            }
            for (int k = w; k < 16; ++k) {
                s.keepWords[m][k] = 0x80;
            }
            for (int k = b; k < 16; ++k) {
                s.keepBytes[m][k] = 0x80;
            }
            s.words[m] = static_cast<std::uint8_t>(w / 2);
            s.bytes[m] = static_cast<std::uint8_t>(b);
        }
        return s;
    }();
    return t;
}

// Encodes blocks of eight code units that are all below U+0800 (ASCII and
// two-byte characters, mixed: Cyrillic text with its spaces and digits),
// sixteen bytes stored a block; stops at the first block holding another
// unit. Returns the units taken; `out` moves past the bytes written.
__attribute__((target("ssse3"))) std::size_t encodeBelow800(const char16_t* s, std::size_t size, std::uint8_t*& out)
{
    const LaneShuffles& t = laneShuffles();
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    while (i + 8 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (i + 16 <= size) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(v, w), _mm_set1_epi16(-0x80)), zero)) ==
                0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, w));
                out += 16;
                i += 16;
                continue;
            }
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(-0x800)), zero)) != 0xFFFF) {
            break;
        }
        // Below U+0800 the signed comparison is the unsigned one.
        const __m128i wide = _mm_cmpgt_epi16(v, _mm_set1_epi16(0x7F));
        const __m128i lead = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
        const __m128i cont = _mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
        const __m128i pair = _mm_or_si128(lead, _mm_slli_epi16(cont, 8));
        const __m128i lanes = _mm_or_si128(_mm_and_si128(wide, pair), _mm_andnot_si128(wide, v));
        const int mask = _mm_movemask_epi8(_mm_packs_epi16(wide, zero)) & 0xFF;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(lanes, _mm_load_si128(reinterpret_cast<const __m128i*>(t.keepBytes[mask]))));
        out += t.bytes[mask];
        i += 8;
    }
    return i;
}

// Decodes windows of sixteen bytes of ASCII and well-formed two-byte
// sequences (a lead in the window's last byte waits for the next window),
// storing the units of each half by table; stops at the first window holding
// anything else, which the byte walk then judges. Returns the bytes taken;
// `dst` moves past the units written, at most one a byte taken.
__attribute__((target("ssse3"))) std::size_t decodeBelow800(const std::uint8_t* data, std::size_t size,
                                                            char16_t*& dst)
{
    const LaneShuffles& t = laneShuffles();
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    while (i + 16 <= size) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const int high = _mm_movemask_epi8(in);
        if (high == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(in, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(in, zero));
            dst += 16;
            i += 16;
            continue;
        }
        const __m128i top3 = _mm_and_si128(in, _mm_set1_epi8(static_cast<char>(0xE0)));
        const __m128i top2 = _mm_and_si128(in, _mm_set1_epi8(static_cast<char>(0xC0)));
        const int leads = _mm_movemask_epi8(_mm_cmpeq_epi8(top3, _mm_set1_epi8(static_cast<char>(0xC0))));
        const int conts = _mm_movemask_epi8(_mm_cmpeq_epi8(top2, _mm_set1_epi8(static_cast<char>(0x80))));
        // C0 and C1 lead overlong forms of ASCII.
        const int overlong = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(in, _mm_set1_epi8(static_cast<char>(0xFE))),
                                                              _mm_set1_epi8(static_cast<char>(0xC0))));
        // Every high byte a lead or a continuation, every continuation right
        // after a lead and every lead but the last byte followed by one.
        if ((leads | conts) != high || conts != ((leads << 1) & 0xFFFF) || overlong != 0) {
            break;
        }
        const int taken = (leads & 0x8000) != 0 ? 15 : 16;
        const int keep = ~conts & ((1 << taken) - 1);
        const __m128i next = _mm_srli_si128(in, 1);
        const auto units = [&](__m128i bytes, __m128i after) {
            const __m128i two = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0x1F)), 6),
                                             _mm_and_si128(after, _mm_set1_epi16(0x3F)));
            const __m128i isLead = _mm_cmpgt_epi16(bytes, _mm_set1_epi16(0xBF));
            return _mm_or_si128(_mm_and_si128(isLead, two), _mm_andnot_si128(isLead, bytes));
        };
        const __m128i low = units(_mm_unpacklo_epi8(in, zero), _mm_unpacklo_epi8(next, zero));
        const __m128i upper = units(_mm_unpackhi_epi8(in, zero), _mm_unpackhi_epi8(next, zero));
        const int keepLow = keep & 0xFF;
        const int keepHigh = (keep >> 8) & 0xFF;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                         _mm_shuffle_epi8(low, _mm_load_si128(reinterpret_cast<const __m128i*>(t.keepWords[keepLow]))));
        dst += t.words[keepLow];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(upper, _mm_load_si128(reinterpret_cast<const __m128i*>(t.keepWords[keepHigh]))));
        dst += t.words[keepHigh];
        i += static_cast<std::size_t>(taken);
    }
    return i;
}

#endif

} // namespace

std::int64_t encodedLength(QStringView text)
{
    std::int64_t n = 0;
    const auto size = text.size();
    const auto* s = text.utf16();
    for (qsizetype i = 0; i < size; ++i) {
        // ASCII runs (keys, ids, dates in text) four code units at a time.
        std::uint64_t word;
        while (i + 4 <= size && fourAscii(s + i, word)) {
            n += 4;
            i += 4;
        }
        if (i == size) {
            break;
        }
        const char16_t c = s[i];
        if (c < 0x80) {
            n += 1;
        } else if (c < 0x800) {
            n += 2;
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= size || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) {
                return -1;
            }
            ++i;
            n += 4;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return -1;
        } else {
            n += 3;
        }
    }
    return n;
}

void encode(QStringView text, std::uint8_t* out)
{
    const auto size = text.size();
    const auto* s = text.utf16();
    for (qsizetype i = 0; i < size; ++i) {
        std::uint64_t word;
        while (i + 4 <= size && fourAscii(s + i, word)) {
            // Little-endian units: the low byte of each is the character.
            out[0] = static_cast<std::uint8_t>(word);
            out[1] = static_cast<std::uint8_t>(word >> 16);
            out[2] = static_cast<std::uint8_t>(word >> 32);
            out[3] = static_cast<std::uint8_t>(word >> 48);
            out += 4;
            i += 4;
        }
        if (i == size) {
            break;
        }
        std::uint32_t c = s[i];
        if (c < 0x80) {
            *out++ = static_cast<std::uint8_t>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<std::uint8_t>(0xC0 | (c >> 6));
            *out++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            const std::uint32_t lo = s[++i];
            c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
            *out++ = static_cast<std::uint8_t>(0xF0 | (c >> 18));
            *out++ = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<std::uint8_t>(0xE0 | (c >> 12));
            *out++ = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        }
    }
}

std::int64_t encodeChecked(QStringView text, std::uint8_t* out)
{
    const auto size = static_cast<std::size_t>(text.size());
    const auto* s = text.utf16();
    std::uint8_t* const begin = out;
    std::size_t i = 0;
    while (i < size) {
#ifdef LODEX_UTF8_SSSE3
        if (size - i >= 8 && hasSsse3()) {
            i += encodeBelow800(s + i, size - i, out);
        }
#endif
        // The units the blocks did not take, a block's worth at a time.
        const std::size_t end = std::min(size, i + 8);
        while (i < end) {
            std::uint32_t c = s[i++];
            if (c < 0x80) {
                *out++ = static_cast<std::uint8_t>(c);
            } else if (c < 0x800) {
                *out++ = static_cast<std::uint8_t>(0xC0 | (c >> 6));
                *out++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                if (c > 0xDBFF || i >= size || s[i] < 0xDC00 || s[i] > 0xDFFF) {
                    return -1;
                }
                const std::uint32_t lo = s[i++];
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                *out++ = static_cast<std::uint8_t>(0xF0 | (c >> 18));
                *out++ = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
                *out++ = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
                *out++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
            } else {
                *out++ = static_cast<std::uint8_t>(0xE0 | (c >> 12));
                *out++ = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
                *out++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
            }
        }
    }
    return out - begin;
}

namespace {

// The length of the run of ASCII bytes at the start of data, eight at a time.
std::size_t asciiPrefix(const std::uint8_t* data, std::size_t size)
{
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        if ((word & 0x8080808080808080ULL) != 0) {
            break;
        }
    }
    while (i < size && data[i] < 0x80) {
        ++i;
    }
    return i;
}

constexpr std::size_t kOverlong = ~std::size_t{0};

// Takes the run of eight-byte words at data that hold four two-byte
// sequences each, writing their units at dst when kWrite; returns the bytes
// taken (a multiple of eight), or kOverlong when one of them encodes an
// ASCII character.
template <bool kWrite>
std::size_t twoByteWords(const std::uint8_t* data, std::size_t size, char16_t* dst)
{
    // Little-endian: each sequence is a lead 110xxxxx in its low byte and a
    // continuation 10xxxxxx in its high byte.
    constexpr std::uint64_t kMask = 0xC0E0C0E0C0E0C0E0ULL;
    constexpr std::uint64_t kPattern = 0x80C080C080C080C0ULL;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        if ((word & kMask) != kPattern) {
            break;
        }
        // A lead of C0 or C1 (no bit among its four payload bits above the
        // lowest) is an overlong form of ASCII.
        constexpr std::uint64_t kLeadHighBits = 0x001E001E001E001EULL;
        const std::uint64_t high = word & kLeadHighBits;
        if ((high & 0xFFFF) == 0 || (high & 0xFFFF0000ULL) == 0 || (high & 0xFFFF00000000ULL) == 0 ||
            (high & 0xFFFF000000000000ULL) == 0) {
            return kOverlong;
        }
        if constexpr (kWrite) {
            for (int k = 0; k < 4; ++k) {
                const auto pair = static_cast<std::uint32_t>(word >> (16 * k));
                *dst++ = static_cast<char16_t>(((pair & 0x1FU) << 6) | ((pair >> 8) & 0x3FU));
            }
        }
    }
    return i;
}

// Walks the bytes from i on, which follow an ASCII prefix, by the strict
// rules of decode(); when kWrite, each UTF-16 unit goes to dst, which is
// moved past them. False on the first malformed sequence.
// With `padded`, sixteen zero bytes follow the data, so the windows of
// decodeBelow800 may run past its end: the zeros read as one unit each,
// which are taken back.
template <bool kWrite>
bool walk(const std::uint8_t* data, std::size_t size, std::size_t i, char16_t*& dst, bool padded = false)
{
    const auto put = [&](char16_t unit) {
        if constexpr (kWrite) {
            *dst++ = unit;
        }
    };
#ifdef LODEX_UTF8_SSSE3
    // Where the sixteen-byte windows stop, the walk takes the next sixteen
    // bytes before they are tried again.
    std::size_t windowsFrom = i;
#endif
    while (i < size) {
#ifdef LODEX_UTF8_SSSE3
        if constexpr (kWrite) {
            if (i >= windowsFrom && (size - i >= 16 || padded) && hasSsse3()) {
                i += decodeBelow800(data + i, size - i + (padded ? 16 : 0), dst);
                windowsFrom = i + 16;
                if (i >= size) {
                    dst -= i - size;
                    break;
                }
            }
        }
#endif
        const std::uint8_t b = data[i];
        if (b < 0x80) {
            put(b);
            ++i;
            continue;
        }
        // Two bytes (Latin, Cyrillic, Greek...) are the common case of text
        // that is not ASCII: a word of them goes four characters at a time.
        if (size - i >= 8) {
            const std::size_t taken = twoByteWords<kWrite>(data + i, size - i, dst);
            if (taken == kOverlong) {
                return false;
            }
            if (taken > 0) {
                if constexpr (kWrite) {
                    dst += taken / 2;
                }
                i += taken;
                continue;
            }
        }
        if ((b & 0xE0) == 0xC0 && size - i > 1 && (data[i + 1] & 0xC0) == 0x80) {
            const std::uint32_t cp = ((b & 0x1FU) << 6) | (data[i + 1] & 0x3FU);
            if (cp < 0x80) {
                return false;
            }
            put(static_cast<char16_t>(cp));
            i += 2;
            continue;
        }
        int extra;
        std::uint32_t cp;
        std::uint32_t min;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
            min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
            min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        if (size - i <= static_cast<std::size_t>(extra)) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const std::uint8_t c = data[i + static_cast<std::size_t>(k)];
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        if (cp >= 0x10000) {
            put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            put(static_cast<char16_t>(cp));
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

} // namespace

bool decode(const std::uint8_t* data, std::size_t size, QString& out)
{
    const std::size_t i = asciiPrefix(data, size);
    if (i == size) {
        out = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        return true;
    }
    // A text of the usual size is decoded on the stack and copied into a
    // string of its own length: kept in memory, a string cut to its units
    // would keep room for one a byte.
    constexpr std::size_t kOnStack = 512;
    if (size <= kOnStack) {
        alignas(16) std::uint8_t padded[kOnStack + 16];
        std::memcpy(padded, data, size);
        std::memset(padded + size, 0, 16);
        alignas(16) char16_t units[kOnStack + 48];
        char16_t* dst = units;
        for (std::size_t k = 0; k < i; ++k) {
            *dst++ = padded[k];
        }
        if (!walk<true>(padded, size, i, dst, true)) {
            return false;
        }
        out = QString(reinterpret_cast<const QChar*>(units), static_cast<qsizetype>(dst - units));
        return true;
    }
    // UTF-16 never needs more code units than UTF-8 has bytes: decode into a
    // buffer of that size and cut it to what was written.
    QString result(static_cast<qsizetype>(size), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(result.data());
    char16_t* dst = begin;
    for (std::size_t k = 0; k < i; ++k) {
        *dst++ = data[k];
    }
    if (!walk<true>(data, size, i, dst)) {
        return false;
    }
    result.truncate(static_cast<qsizetype>(dst - begin));
    out = std::move(result);
    return true;
}

namespace {

#ifdef LODEX_UTF8_SSSE3

// Checks sixteen bytes at a time by table lookups on each byte's and its
// predecessor's nibbles (the method of Keiser and Lemire, "Validating UTF-8 In
// Less Than One Instruction Per Byte"). A bit of each class is set by all
// three lookups only where that error is present.
constexpr std::uint8_t kTooShort = 1 << 0;   // a lead or ASCII, then a lead
constexpr std::uint8_t kTooLong = 1 << 1;    // ASCII, then a continuation
constexpr std::uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;   // above U+10FFFF
constexpr std::uint8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;  // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6;
constexpr std::uint8_t kOverlong4 = 1 << 6;  // F0 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7;   // a continuation, then another
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

__attribute__((target("ssse3"))) inline __m128i table(std::initializer_list<std::uint8_t> values)
{
    alignas(16) std::uint8_t bytes[16] = {};
    std::memcpy(bytes, values.begin(), 16);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

struct Tables {
    __m128i firstHigh;
    __m128i firstLow;
    __m128i secondHigh;
};

__attribute__((target("ssse3"))) Tables makeTables()
{
    return {
        table({kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts, kTwoConts,
               kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
               kTooShort | kTooLarge | kTooLarge1000 | kOverlong4}),
        table({kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry, kCarry | kTooLarge,
               kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
               kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
               kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
               kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
               kCarry | kTooLarge | kTooLarge1000 | kSurrogate, kCarry | kTooLarge | kTooLarge1000,
               kCarry | kTooLarge | kTooLarge1000}),
        table({kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
               kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
               kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
               kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
               kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort, kTooShort}),
    };
}

__attribute__((target("ssse3"))) inline __m128i highNibbles(__m128i bytes)
{
    return _mm_and_si128(_mm_srli_epi16(bytes, 4), _mm_set1_epi8(0x0F));
}

// The error bits of the sixteen bytes of input, after those of previous.
__attribute__((target("ssse3"))) inline __m128i blockErrors(const Tables& t, __m128i input, __m128i previous)
{
    const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
    const __m128i special = _mm_and_si128(
        _mm_and_si128(_mm_shuffle_epi8(t.firstHigh, highNibbles(prev1)),
                      _mm_shuffle_epi8(t.firstLow, _mm_and_si128(prev1, _mm_set1_epi8(0x0F)))),
        _mm_shuffle_epi8(t.secondHigh, highNibbles(input)));
    // Two and three bytes after a three- or four-byte lead must be
    // continuations, whose pairs set the two-continuations bit.
    const __m128i third = _mm_subs_epu8(_mm_alignr_epi8(input, previous, 14), _mm_set1_epi8(char(0xE0 - 0x80)));
    const __m128i fourth = _mm_subs_epu8(_mm_alignr_epi8(input, previous, 13), _mm_set1_epi8(char(0xF0 - 0x80)));
    const __m128i must = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(char(0x80)));
    return _mm_xor_si128(must, special);
}

__attribute__((target("ssse3"))) bool isValidBySsse3(const std::uint8_t* data, std::size_t size)
{
    static const Tables t = makeTables();
    // A lead among the last bytes of a block needs the next block.
    const __m128i lastLeads = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, char(0xF0 - 1),
                                            char(0xE0 - 1), char(0xC0 - 1));
    __m128i errors = _mm_setzero_si128();
    __m128i previous = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        if (_mm_movemask_epi8(input) == 0) {
            errors = _mm_or_si128(errors, _mm_subs_epu8(previous, lastLeads));
        } else {
            errors = _mm_or_si128(errors, blockErrors(t, input, previous));
        }
        previous = input;
    }
    // The rest in a block of zeros, which also fail a sequence cut short at
    // the end.
    alignas(16) std::uint8_t tail[16] = {};
    std::memcpy(tail, data + i, size - i);
    errors = _mm_or_si128(errors, blockErrors(t, _mm_load_si128(reinterpret_cast<const __m128i*>(tail)), previous));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(errors, _mm_setzero_si128())) == 0xFFFF;
}

#endif

} // namespace

bool isValid(const std::uint8_t* data, std::size_t size)
{
#ifdef LODEX_UTF8_SSSE3
    if (hasSsse3()) {
        return isValidBySsse3(data, size);
    }
#endif
    return isValidByWalk(data, size);
}

bool isValidByWalk(const std::uint8_t* data, std::size_t size)
{
    char16_t* none = nullptr;
    return walk<false>(data, size, asciiPrefix(data, size), none);
}

} // namespace lodex::utf8
