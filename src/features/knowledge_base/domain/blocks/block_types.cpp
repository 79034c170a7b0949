/*
 * Converts text block types and callout variants to and from the names that stored content uses.
 * Each name sits at the index of its enumerator, so one array serves both directions: writing
 * indexes the array by the enumerator's value, and reading searches for the text and casts the
 * position back. The arrays and the enumerations must therefore keep the same order, or stored
 * names would read as other values.
 */
#include "features/knowledge_base/domain/blocks/block_types.h"

#include <array>
#include <cstddef>

namespace orvane {
namespace {

constexpr std::array<std::string_view, 8> kTextBlockTypeNames = {
    "paragraph", "heading1", "heading2", "heading3", "bulletList", "numberedList", "checkbox", "quote",
};
constexpr std::array<std::string_view, 4> kCalloutVariantNames = {"info", "warning", "success", "error"};

template <typename E, std::size_t N>
std::optional<E> fromName(const std::array<std::string_view, N>& names, std::string_view name)
{
    // The match is exact, case included: "heading2" is found at index 2 and gives
    // TextBlockType::heading2, while "Heading2" gives none.
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

// A value outside the enumeration (a cast gone wrong) writes as the first
// name, so that writing never throws.
template <std::size_t N>
std::string_view nameOf(const std::array<std::string_view, N>& names, std::size_t index)
{
    return index < N ? names[index] : names[0];
}

} // namespace

std::string_view textBlockTypeName(TextBlockType type)
{
    return nameOf(kTextBlockTypeNames, static_cast<std::size_t>(type));
}

std::string_view calloutVariantName(CalloutVariant variant)
{
    return nameOf(kCalloutVariantNames, static_cast<std::size_t>(variant));
}

std::optional<TextBlockType> textBlockTypeFromName(std::string_view name)
{
    return fromName<TextBlockType>(kTextBlockTypeNames, name);
}

std::optional<CalloutVariant> calloutVariantFromName(std::string_view name)
{
    return fromName<CalloutVariant>(kCalloutVariantNames, name);
}

} // namespace orvane
