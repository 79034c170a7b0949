#pragma once

#include "lodex/box/loaded_frames.h"
#include "lodex/engine/disk_map.h"
#include "lodex/format/frame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lodex {

class TypeRegistryImpl;

// A stretch of a box file that holds no sound frame.
struct DamagedRange {
    std::int64_t offset = 0;
    std::int64_t length = 0;
    // The frames it seems to have held: those its length fields chain
    // through when they end exactly at its end (`counted`), else its length
    // over the mean length of the file's sound frames, rounded up; at least
    // one, and 0 when nothing in the file was sound to measure by.
    int frames = 1;
    bool counted = true;
    // The box's last write, left unfinished by a kill: not data, the end of
    // it. It runs to the end of the file; its frames are not counted.
    bool unfinished = false;
};

// The sound frames of a box file image, read as one pass from the start
// would read them: an unsound frame (too few bytes, an impossible length, a
// bad checksum, a page of zeros) is passed over up to the next frame whose
// header and checksum hold. A write left unfinished (see unfinishedWriteAt)
// or damage with no sound frame behind it ends the frames: the rest of the
// file is the last damaged range.
struct DecodedFrames {
    // Each key's frames taken in file order.
    LoadedFrames frames;
    // Where each key's live frame lies, in file order.
    std::vector<LiveFrame> liveInFileOrder;
    // In file order; none when every frame was sound.
    std::vector<DamagedRange> damaged;

    // Where the first damaged range starts, -1 when none.
    std::int64_t damagedAt() const { return damaged.empty() ? -1 : damaged.front().offset; }
};

// Called on the thread that decoded the frame, before any other thread
// sees the frame.
using DecodedFrameVisitor = std::function<void(const Frame&)>;

// Where a decoding pass spent its time, for the benchmarks: wall times in
// nanoseconds and the page faults of each decoding thread (the calling one
// first).
struct DecodeProfile {
    std::int64_t walkNs = 0;   // finding where the frames lie, before the threads start
    std::int64_t decodeNs = 0; // the threads' checks, decoding and sorting, until the last ends
    std::int64_t mergeNs = 0;  // merging the threads' runs into the lists handed back
    std::vector<std::int64_t> threadNs;
    std::vector<std::int64_t> threadFaults;
};

class FrameHelper {
public:
    // Whether a frame whose checksum holds and whose key and type byte are
    // well formed starts at `offset`.
    static bool soundFrameAt(const std::uint8_t* data, std::size_t size, std::size_t offset);
    // The first offset after `from` at which a sound frame starts; `size`
    // when there is none.
    static std::size_t nextSoundFrame(const std::uint8_t* data, std::size_t size, std::size_t from);
    // Whether the bytes at `offset`, where no sound frame starts, are the
    // start of the box's last write stopped between two of its pieces
    // (write_pieces.h): zeros to the end of the file; or the length field's
    // bytes in its page zero with written bytes right behind them; or, as
    // the earlier writer left it, zeros from inside a page to its end with
    // room for the length field. A page of zeros at a frame start, with sound
    // frames behind it, is damage.
    static bool unfinishedWriteAt(const std::uint8_t* data, std::size_t size, std::size_t offset);

    // decodeFrames with as many threads as suit the image on this machine.
    static DecodedFrames decodeImage(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl& registry,
                                     const DecodedFrameVisitor& visit = {}, DecodeProfile* profile = nullptr,
                                     const std::shared_ptr<const void>& owner = {});

    // Checks and decodes the frames of an image on up to `threads` threads
    // (the calling one included), each taking a run of whole frames; the
    // adapters' reads and `visit` must be safe to run side by side. The
    // result and the error raised are those of one pass in file order: the
    // first frame that decodes badly, or that `visit` throws on, before the
    // first unsound one throws. With an `owner` of the image, long texts are
    // left in it, checked, and decoded when first read (StoredText).
    static DecodedFrames decodeFrames(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl& registry,
                                      int threads, const DecodedFrameVisitor& visit = {},
                                      DecodeProfile* profile = nullptr, const std::shared_ptr<const void>& owner = {});
};

} // namespace lodex
