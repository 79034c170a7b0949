#include "lodex/engine/frame_helper.h"

#include "lodex/box/keystore.h"
#include "lodex/format/binary_reader_impl.h"
#include "lodex/format/format_constants.h"

namespace lodex {

std::int64_t FrameHelper::framesFromBytes(const QByteArray& bytes, Keystore& keystore, const TypeRegistryImpl& registry)
{
    BinaryReaderImpl reader(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size()), &registry);
    std::vector<std::shared_ptr<Frame>> frames;
    std::int64_t damagedAt = -1;
    while (reader.offset() != reader.size()) {
        const auto start = reader.offset();
        auto frame = reader.readFrame();
        if (!frame) {
            damagedAt = static_cast<std::int64_t>(start);
            break;
        }
        frames.push_back(std::make_shared<Frame>(std::move(*frame)));
    }
    keystore.replay(frames);
    return damagedAt;
}

std::int64_t FrameHelper::scanFrames(const QByteArray& bytes, DiskMap& disk)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    std::size_t offset = 0;
    while (offset < size) {
        const auto length = BinaryReaderImpl::frameLengthAt(data, size, offset);
        if (length == 0) {
            break;
        }
        // Keys only: the body is bounded by the frame.
        BinaryReaderImpl reader(data + offset + 4, length - static_cast<std::size_t>(format::kFrameOverhead), nullptr);
        try {
            Key key = reader.readKey();
            if (reader.availableBytes() == 0) {
                disk.erase(key);
            } else {
                disk.put(key, static_cast<std::int64_t>(offset), static_cast<std::int64_t>(length));
            }
        } catch (...) {
            // A frame that decodes badly fails the opening on the UI side.
        }
        offset += length;
    }
    return static_cast<std::int64_t>(offset);
}

} // namespace lodex
