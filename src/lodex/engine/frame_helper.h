#pragma once

#include "lodex/format/frame.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace lodex {

class TypeRegistryImpl;

// Where the live frame of a key lies in a box file.
struct LiveFrame {
    Key key;
    std::int64_t offset = 0;
    std::int64_t length = 0;
};

// The frames of a box file image, read as one pass from the start would read
// them: up to the first unsound frame (too few bytes, an impossible length,
// a bad checksum), which is `damagedAt` (-1 when every frame was sound).
struct DecodedFrames {
    // Grouped by key in key order, each key's frames in file order.
    std::vector<std::shared_ptr<Frame>> byKey;
    std::int64_t damagedAt = -1;
};

class FrameHelper {
public:
    // decodeFrames with as many threads as suit the image on this machine.
    static DecodedFrames decodeImage(const QByteArray& bytes, const TypeRegistryImpl& registry);

    // Where the live frame of each key lies, in file order, from frames
    // grouped by key.
    static std::vector<LiveFrame> liveFrames(const std::vector<std::shared_ptr<Frame>>& byKey);

    // Checks and decodes the frames of an image on up to `threads` threads
    // (the calling one included), each taking a run of whole frames; the
    // adapters' reads must be safe to run side by side. The result and the
    // error raised are those of one pass in file order: the first frame
    // that decodes badly before the first unsound one throws.
    static DecodedFrames decodeFrames(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl& registry,
                                      int threads);
};

} // namespace lodex
