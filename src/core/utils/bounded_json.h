#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>

namespace orvane {

// How deep arrays and objects may nest in JSON read from outside (files,
// server replies, socket messages, stored content). The JSON library copies
// values recursively (an object's keys are kept in a vector that copies its
// elements when it grows), so a document nested some ten thousand levels
// overflows the stack; nothing the program writes comes near this bound.
inline constexpr int kMaxJsonNesting = 256;

// True when no array or object in the text nests deeper than `maxNesting`.
// One pass over the bytes that skips strings; text that is not JSON passes
// and is left to the parser to refuse.
inline bool jsonNestingWithin(const char* begin, const char* end, int maxNesting = kMaxJsonNesting)
{
    int depth = 0;
    bool inString = false;
    for (const char* p = begin; p != end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\') {
                if (++p == end) {
                    break;
                }
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxNesting) {
                return false;
            }
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

// Parses like the library's parse without exceptions: a discarded value for
// text that is not JSON, and also for text nested deeper than the bound.
template <typename JsonT = nlohmann::ordered_json>
JsonT parseBoundedJson(const char* begin, const char* end)
{
    if (!jsonNestingWithin(begin, end)) {
        return JsonT(JsonT::value_t::discarded);
    }
    return JsonT::parse(begin, end, nullptr, false);
}

template <typename JsonT = nlohmann::ordered_json, typename Bytes>
JsonT parseBoundedJson(const Bytes& bytes)
{
    const char* begin = bytes.data();
    return parseBoundedJson<JsonT>(begin, begin + bytes.size());
}

} // namespace orvane
