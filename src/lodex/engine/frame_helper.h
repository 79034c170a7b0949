#pragma once

#include "lodex/engine/disk_map.h"

#include <QByteArray>

#include <cstdint>

namespace lodex {

class Keystore;
class TypeRegistryImpl;

class FrameHelper {
public:
    // Replays the frames into the keystore without events. Returns the offset
    // of the first frame that failed to read, or -1 when all were read. A
    // frame with a good checksum that fails to decode throws.
    static std::int64_t framesFromBytes(const QByteArray& bytes, Keystore& keystore, const TypeRegistryImpl& registry);

    // Checks frame lengths and checksums and reads keys only (no values):
    // returns the end of the sound prefix (the file size when all is sound)
    // and fills `disk` with the last frame of each live key.
    static std::int64_t scanFrames(const QByteArray& bytes, DiskMap& disk);
};

} // namespace lodex
