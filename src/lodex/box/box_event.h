#pragma once

#include "lodex/format/key.h"
#include "lodex/format/value.h"

#include <span>

namespace lodex {

// One change of a box: the key and its new value (null when it was deleted,
// cleared, or set to null).
struct BoxEvent {
    Key key;
    Value value;
    bool deleted = false;

    template <typename T>
    std::shared_ptr<T> valueAs() const
    {
        const auto* p = value.objectIf<std::shared_ptr<T>>();
        return p ? *p : nullptr;
    }

    friend bool operator==(const BoxEvent& a, const BoxEvent& b) { return a.key == b.key && a.value == b.value; }
};

// The events delivered together from one turn of the event loop, in order.
// Valid only during the call that receives it.
using BoxEventBatch = std::span<const BoxEvent>;

} // namespace lodex
