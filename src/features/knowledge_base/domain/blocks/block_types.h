#pragma once

#include <optional>
#include <string_view>

namespace orvane {

// The enumerations of the block document. Where the stored form holds one,
// it holds the value's name, so the names are part of the stored format.

enum class TextBlockType {
    paragraph,
    heading1,
    heading2,
    heading3,
    bulletList,
    numberedList,
    checkbox,
    quote,
};

enum class CalloutVariant { info, warning, success, error };

// What an insert command creates; never stored.
enum class InsertBlockType {
    table,
    calloutInfo,
    calloutWarning,
    calloutSuccess,
    calloutError,
    code,
    divider,
    gallery,
    kanban,
};

std::string_view textBlockTypeName(TextBlockType type);
std::string_view calloutVariantName(CalloutVariant variant);

// The first value whose name equals the given text, or none.
std::optional<TextBlockType> textBlockTypeFromName(std::string_view name);
std::optional<CalloutVariant> calloutVariantFromName(std::string_view name);

} // namespace orvane
