#pragma once

#include "lodex/box/loaded_frames.h"
#include "lodex/format/frame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lodex {

class TypeRegistryImpl;

// Where the live frame of a key lies in a box file.
struct LiveFrame {
    Key key;
    std::uint32_t tag = 0; // KeySlotTable::tagOf(key)
    std::int64_t offset = 0;
    std::int64_t length = 0;
};

// The frames of a box file image, read as one pass from the start would read
// them: up to the first unsound frame (too few bytes, an impossible length,
// a bad checksum), which is `damagedAt` (-1 when every frame was sound).
struct DecodedFrames {
    // Each key's frames taken in file order.
    LoadedFrames frames;
    // Where each key's live frame lies, in file order.
    std::vector<LiveFrame> liveInFileOrder;
    std::int64_t damagedAt = -1;
};

// Called on the thread that decoded the frame, before any other thread
// sees the frame.
using DecodedFrameVisitor = std::function<void(const Frame&)>;

class FrameHelper {
public:
    // decodeFrames with as many threads as suit the image on this machine.
    static DecodedFrames decodeImage(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl& registry,
                                     const DecodedFrameVisitor& visit = {});

    // Checks and decodes the frames of an image on up to `threads` threads
    // (the calling one included), each taking a run of whole frames; the
    // adapters' reads and `visit` must be safe to run side by side. The
    // result and the error raised are those of one pass in file order: the
    // first frame that decodes badly, or that `visit` throws on, before the
    // first unsound one throws.
    static DecodedFrames decodeFrames(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl& registry,
                                      int threads, const DecodedFrameVisitor& visit = {});
};

} // namespace lodex
