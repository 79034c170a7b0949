#pragma once

#include "lodex/format/key.h"
#include "lodex/format/value.h"

#include <cstdint>

namespace lodex {

// One frame of a box file in memory.
struct Frame {
    Key key;
    Value value;
    bool deleted = false;
    std::int64_t length = 0;  // total encoded bytes; known once encoded or read
    std::int64_t offset = -1; // where it was decoded from in a file image; -1 if made in memory
    // Engine bookkeeping: the number of the batch that made the frame (not
    // part of the frame's identity).
    std::uint64_t sequence = 0;

    Frame() = default;
    Frame(Key k, Value v) : key(std::move(k)), value(std::move(v)) { }
    // The deletion form.
    static Frame deletion(Key k)
    {
        Frame f;
        f.key = std::move(k);
        f.deleted = true;
        return f;
    }

    QString toString() const;

    // The offset is not compared.
    friend bool operator==(const Frame& a, const Frame& b)
    {
        return a.key == b.key && a.value == b.value && a.length == b.length && a.deleted == b.deleted;
    }
};

} // namespace lodex
