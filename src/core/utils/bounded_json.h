#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

// Builds the same tree as the library's own parser, but fills each ordered
// object once, at its end, with room for all its keys: the library's
// parser lets the object's map grow key by key, and that map copies its
// elements, whole subtrees, each time it grows. A key given twice keeps its
// first place and takes its last value, as with the library's parser.
template <typename JsonT>
class OrderedTreeBuilder {
public:
    using Integer = typename JsonT::number_integer_t;
    using Unsigned = typename JsonT::number_unsigned_t;
    using Float = typename JsonT::number_float_t;
    using String = typename JsonT::string_t;
    using Binary = typename JsonT::binary_t;
    using Object = typename JsonT::object_t;
    using Array = typename JsonT::array_t;

    explicit OrderedTreeBuilder(JsonT& root) : m_root(root) { }

    bool null() { return add(JsonT(nullptr)); }
    bool boolean(bool value) { return add(JsonT(value)); }
    bool number_integer(Integer value) { return add(JsonT(value)); }
    bool number_unsigned(Unsigned value) { return add(JsonT(value)); }
    bool number_float(Float value, const String& /*text*/) { return add(JsonT(value)); }
    bool string(String& value) { return add(JsonT(value)); }
    bool binary(Binary& value) { return add(JsonT::binary(std::move(value))); }

    bool start_object(std::size_t /*count*/)
    {
        m_open.push_back(Open{JsonT(JsonT::value_t::object), true, String()});
        membersAt(m_open.size()).clear();
        return true;
    }
    bool key(String& name)
    {
        m_open.back().key = name;
        return true;
    }
    bool end_object()
    {
        auto& members = membersAt(m_open.size());
        JsonT value = std::move(m_open.back().value);
        m_open.pop_back();
        Object& object = value.template get_ref<Object&>();
        object.reserve(members.size());
        // Not a structured binding: the fuzz build's compiler cannot capture one.
        for (auto& named : members) {
            const String& name = named.first;
            const auto same = std::find_if(object.begin(), object.end(),
                                           [&name](const auto& entry) { return entry.first == name; });
            if (same != object.end()) {
                same->second = std::move(named.second);
            } else {
                object.emplace_back(std::move(named.first), std::move(named.second));
            }
        }
        members.clear();
        return add(std::move(value));
    }
    bool start_array(std::size_t /*count*/)
    {
        m_open.push_back(Open{JsonT(JsonT::value_t::array), false, String()});
        return true;
    }
    bool end_array()
    {
        JsonT value = std::move(m_open.back().value);
        m_open.pop_back();
        return add(std::move(value));
    }
    template <typename Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& /*error*/)
    {
        m_failed = true;
        return false;
    }

    bool failed() const { return m_failed; }

private:
    struct Open {
        JsonT value;
        bool isObject;
        String key;
    };

    // The members of the object open at a depth, kept in a list that moves
    // its elements when it grows; the lists are reused from object to object.
    std::vector<std::pair<String, JsonT>>& membersAt(std::size_t depth)
    {
        if (m_members.size() < depth) {
            m_members.resize(depth);
        }
        return m_members[depth - 1];
    }

    bool add(JsonT&& value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
        } else if (Open& top = m_open.back(); top.isObject) {
            membersAt(m_open.size()).emplace_back(std::move(top.key), std::move(value));
        } else {
            top.value.template get_ref<Array&>().push_back(std::move(value));
        }
        return true;
    }

    JsonT& m_root;
    std::vector<Open> m_open;
    std::vector<std::vector<std::pair<String, JsonT>>> m_members;
    bool m_failed = false;
};

// Parses like the library's parse without exceptions: a discarded value for
// text that is not JSON, and also for text nested deeper than the bound.
template <typename JsonT = nlohmann::ordered_json>
JsonT parseBoundedJson(const char* begin, const char* end)
{
    if (!jsonNestingWithin(begin, end)) {
        return JsonT(JsonT::value_t::discarded);
    }
    if constexpr (std::is_same_v<JsonT, nlohmann::ordered_json>) {
        JsonT root;
        OrderedTreeBuilder<JsonT> builder(root);
        if (!JsonT::sax_parse(begin, end, &builder) || builder.failed()) {
            return JsonT(JsonT::value_t::discarded);
        }
        return root;
    } else {
        return JsonT::parse(begin, end, nullptr, false);
    }
}

template <typename JsonT = nlohmann::ordered_json, typename Bytes>
JsonT parseBoundedJson(const Bytes& bytes)
{
    const char* begin = bytes.data();
    return parseBoundedJson<JsonT>(begin, begin + bytes.size());
}

} // namespace orvane
