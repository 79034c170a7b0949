#include "lodex/format/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LODEX_CRC32_CLMUL 1
#include <immintrin.h>
#endif

namespace lodex {

namespace {

// zlib continues from a finished CRC value (it inverts before and after).
std::uint32_t tableCrc(std::uint32_t crc, const std::uint8_t* p, std::size_t length)
{
    // zlib takes a 32-bit length per call.
    uLong c = crc;
    while (length > 0) {
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(length, std::numeric_limits<uInt>::max()));
        c = crc32(c, p, chunk);
        p += chunk;
        length -= chunk;
    }
    return static_cast<std::uint32_t>(c);
}

#ifdef LODEX_CRC32_CLMUL

__attribute__((target("pclmul,sse4.1"))) inline __m128i load(const std::uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x's two halves multiplied by the two constants of k, added to next.
__attribute__((target("pclmul,sse4.1"))) inline __m128i fold(__m128i x, __m128i k, __m128i next)
{
    const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}

// Folding by carry-less multiplication (the method of Intel's white paper
// "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ"): four
// 128-bit lanes fold 64 bytes per step, are folded into one, then reduced to
// 32 bits with Barrett's method. The constants are powers of x modulo the
// reflected polynomial 0xEDB88320. Takes and returns the inverted state, over
// a length that is a multiple of 16 and at least 64.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t foldedState(std::uint32_t state, const std::uint8_t* p,
                                                                    std::size_t length)
{
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596LL, 0x0154442bd4LL);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009eLL, 0x01751997d0LL);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124LL);
    const __m128i poly = _mm_set_epi64x(0x01f7011641LL, 0x01db710641LL);
    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(state)));
    __m128i x2 = load(p + 16);
    __m128i x3 = load(p + 32);
    __m128i x4 = load(p + 48);
    p += 64;
    length -= 64;
    while (length >= 64) {
        x1 = fold(x1, k1k2, load(p));
        x2 = fold(x2, k1k2, load(p + 16));
        x3 = fold(x3, k1k2, load(p + 32));
        x4 = fold(x4, k1k2, load(p + 48));
        p += 64;
        length -= 64;
    }
    x1 = fold(x1, k3k4, x2);
    x1 = fold(x1, k3k4, x3);
    x1 = fold(x1, k3k4, x4);
    while (length >= 16) {
        x1 = fold(x1, k3k4, load(p));
        p += 16;
        length -= 16;
    }

    // 128 bits to 64.
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    __m128i x2r = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2r);
    x2r = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, low32);
    x1 = _mm_clmulepi64_si128(x1, k5, 0x00);
    x1 = _mm_xor_si128(x1, x2r);

    // Barrett reduction to 32 bits.
    __m128i t = _mm_and_si128(x1, low32);
    t = _mm_clmulepi64_si128(t, poly, 0x10);
    t = _mm_and_si128(t, low32);
    t = _mm_clmulepi64_si128(t, poly, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool cpuHasClmul()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

#endif

} // namespace

std::uint32_t Crc32::compute(const std::uint8_t* bytes, std::size_t offset, std::size_t length)
{
    const std::uint8_t* p = bytes + offset;
#ifdef LODEX_CRC32_CLMUL
    if (length >= 64 && cpuHasClmul()) {
        const std::size_t folded = length & ~std::size_t{15};
        const std::uint32_t crc = ~foldedState(0xFFFFFFFFU, p, folded);
        return tableCrc(crc, p + folded, length - folded);
    }
#endif
    return tableCrc(0, p, length);
}

std::uint32_t Crc32::computeWithTable(const std::uint8_t* bytes, std::size_t offset, std::size_t length)
{
    return tableCrc(0, bytes + offset, length);
}

bool Crc32::usesCarrylessMultiply()
{
#ifdef LODEX_CRC32_CLMUL
    return cpuHasClmul();
#else
    return false;
#endif
}

} // namespace lodex
