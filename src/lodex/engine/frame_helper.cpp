#include "lodex/engine/frame_helper.h"

#include "lodex/box/keystore.h"
#include "lodex/format/binary_reader_impl.h"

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

DiskMap FrameHelper::diskEntries(const Keystore& keystore)
{
    DiskMap disk;
    disk.reserve(static_cast<std::size_t>(keystore.length()));
    for (const auto& frame : keystore.frames()) {
        disk.emplace(frame->key, DiskEntry{frame->offset, frame->length});
    }
    return disk;
}

} // namespace lodex
