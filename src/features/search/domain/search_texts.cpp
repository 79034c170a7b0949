/*
 * Prepares the texts that entries are searched by and answers whether one text stands in another.
 * Each side of a search is folded beforehand, and the query is also turned into bits to be tested
 * against an entry's marks before containsText() goes through its text. Marks and query bits both
 * come from markBit(), so a missing bit proves that the query is absent, while a full set proves
 * nothing and still needs the search. A knowledge item's plain text is rebuilt from the folded one
 * unless folding changed its length.
 */
#include "features/search/domain/search_texts.h"

#include "features/search/domain/search_filter.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>

namespace orvane {

namespace {

// The bit of one unit (second = kAlone) or of a pair of neighbouring units.
constexpr std::uint32_t kAlone = 0x10000;

// A second unit is at most 0xFFFF and kAlone is 0x10000, so 17 bits hold either and a unit alone
// never shares its key with a pair. The top 13 bits of the product give a number from 0 to 8191,
// which kBits has to match.
std::uint16_t markBit(char16_t first, std::uint32_t second)
{
    const std::uint64_t key = (std::uint64_t{first} << 17) | second;
    return static_cast<std::uint16_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - 13));
}
static_assert(TextMarks::kBits == 1 << 13);

} // namespace

TextMarks TextMarks::of(QStringView text)
{
    TextMarks marks;
    const auto set = [&marks](std::uint16_t bit) { marks.m_words[bit / 64] |= std::uint64_t{1} << (bit % 64); };
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        set(markBit(units[i], kAlone));
        if (i + 1 < text.size()) {
            set(markBit(units[i], units[i + 1]));
        }
    }
    return marks;
}

// For "abc" these are the bits of ab, bc and c alone, all of which of() sets for a text holding
// abc, whatever follows the c. An empty query gives no bits, and hasAll() then answers true.
std::vector<std::uint16_t> TextMarks::bitsOf(QStringView query)
{
    std::vector<std::uint16_t> bits;
    const char16_t* units = query.utf16();
    for (qsizetype i = 0; i < query.size(); ++i) {
        bits.push_back(i + 1 < query.size() ? markBit(units[i], units[i + 1]) : markBit(units[i], kAlone));
    }
    std::sort(bits.begin(), bits.end());
    bits.erase(std::unique(bits.begin(), bits.end()), bits.end());
    return bits;
}

bool containsText(QStringView text, QStringView needle)
{
    const qsizetype size = text.size();
    const qsizetype length = needle.size();
    if (length == 0) {
        return true;
    }
    if (length > size) {
        return false;
    }
    if (length == 1) {
        return text.contains(needle.front());
    }
    const char16_t* units = text.utf16();
    const char16_t* wanted = needle.utf16();
    const char16_t first = wanted[0];
    const char16_t last = wanted[length - 1];
    const auto matchesAt = [&](qsizetype at) {
        // Both ends are compared before this is called, so only the middle is left: zero bytes for
        // a needle of two units.
        return std::memcmp(units + at + 1, wanted + 1, static_cast<std::size_t>(length - 2) * sizeof(char16_t)) == 0;
    };
    qsizetype at = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i firsts = _mm_set1_epi16(static_cast<short>(first));
    const __m128i lasts = _mm_set1_epi16(static_cast<short>(last));
    // The load of tails reads eight units from at + length - 1, and the bound keeps it inside the
    // text. With size 20 and length 3 the blocks start at 0 and 8, and the last loop tries the
    // remaining places 16 and 17.
    for (; at + length - 1 + 8 <= size; at += 8) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at + length - 1));
        // Two mask bits per place where both the first and the last unit stand.
        auto places = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(heads, firsts), _mm_cmpeq_epi16(tails, lasts))));
        while (places != 0) {
            // Place 3 sets bits 6 and 7: the lowest is 6, half of it is the place, and both are
            // cleared before the next.
            const int bit = std::countr_zero(places);
            if (matchesAt(at + bit / 2)) {
                return true;
            }
            places &= ~(3u << bit);
        }
    }
#endif
    for (; at + length <= size; ++at) {
        if (units[at] == first && units[at + length - 1] == last && matchesAt(at)) {
            return true;
        }
    }
    return false;
}

ActivitySearchTexts ActivitySearchTexts::of(const Activity& activity)
{
    return {
        .title = activity.title,
        .description = activity.description,
        .foldedTitle = activity.title.toCaseFolded(),
        .foldedDescription = activity.description.toCaseFolded(),
    };
}

KnowledgeSearchTexts KnowledgeSearchTexts::of(const KnowledgeItem& item)
{
    const QString plain = SearchFilter::plainContentText(item);
    QString folded = plain.toCaseFolded();
    // Kept for long: no room beyond the text (folding an unchanged text
    // gives the plain one, with whatever room its making left).
    folded.squeeze();
    KnowledgeSearchTexts texts{
        .title = item.title,
        .content = item.content,
        .foldedTitle = item.title.toCaseFolded(),
        .foldedPlain = folded,
        .plainMarks = TextMarks::of(folded),
        .unfolded = {},
        .unlikeFolded = {},
    };
    if (folded.size() != plain.size()) {
        texts.unlikeFolded = plain;
        texts.unlikeFolded.squeeze();
        return texts;
    }
    const char16_t* read = QStringView(plain).utf16();
    const char16_t* changed = QStringView(folded).utf16();
    std::size_t count = 0;
    // Counted first so that the list is reserved at its exact size. "Ab C" folds to "ab c" and
    // leaves {0, 'A'} and {3, 'C'}.
    for (qsizetype i = 0; i < plain.size(); ++i) {
        count += read[i] != changed[i] ? 1 : 0;
    }
    texts.unfolded.reserve(count);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (read[i] != changed[i]) {
            texts.unfolded.push_back({static_cast<std::uint32_t>(i), read[i]});
        }
    }
    return texts;
}

QString KnowledgeSearchTexts::plain() const
{
    if (!unlikeFolded.isNull()) {
        return unlikeFolded;
    }
    if (unfolded.empty()) {
        return foldedPlain;
    }
    // A copy of the units, so that writing the old ones back leaves foldedPlain, which other
    // threads may be reading, as it is.
    QString out(foldedPlain.constData(), foldedPlain.size());
    QChar* units = out.data();
    for (const Unfolded& back : unfolded) {
        units[back.at] = QChar(back.unit);
    }
    return out;
}

} // namespace orvane
