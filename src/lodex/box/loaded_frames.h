#pragma once

#include "lodex/format/frame.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace lodex {

// A box file's frames as the bulk load at opening takes them.
struct LoadedFrames {
    using FramePtr = std::shared_ptr<Frame>;

    // The live frame of each key, with its own copy of the key, in file
    // order; a key whose last frame is a deletion has none.
    std::vector<std::pair<Key, FramePtr>> live;
    // The hash tag of each live key (KeySlotTable::tagOf), in the same order.
    std::vector<std::uint32_t> tags;
    // The places in `live` in ascending key order.
    std::vector<std::uint32_t> keyOrder;
    // Each value frame that a later frame of its key replaced or deleted,
    // with that later frame.
    std::vector<std::pair<FramePtr, FramePtr>> superseded;
};

} // namespace lodex
