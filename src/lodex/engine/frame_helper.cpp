#include "lodex/engine/frame_helper.h"

#include "lodex/adapters/builtin_adapters.h"
#include "lodex/box/key_slot_table.h"
#include "lodex/format/binary_reader_impl.h"
#include "lodex/format/format_constants.h"
#include "lodex/io/write_pieces.h"
#include "lodex/io/heap_room.h"
#include "lodex/io/processors.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <new>
#include <optional>
#include <exception>
#include <iterator>
#include <thread>
#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace lodex {

namespace {

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The page faults of the calling thread so far; 0 where unknown.
std::int64_t threadFaults()
{
#if defined(__linux__)
    rusage usage{};
    if (::getrusage(RUSAGE_THREAD, &usage) == 0) {
        return usage.ru_minflt + usage.ru_majflt;
    }
#endif
    return 0;
}

// Below this many frames a thread of its own costs more than it saves.
constexpr std::size_t kFramesPerThread = 4096;
constexpr int kMaxThreads = 4;

struct Span {
    std::size_t offset;
    std::uint32_t length;
};

// A key's place in the sort: its kind, then its first eight UTF-16 code
// units packed so that comparing the numbers compares the units, then the
// whole key only when those agree, then file order. Sorting these instead of
// frames keeps the comparisons in the array, away from the keys' text.
struct SortEntry {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t index; // in file order
    bool isString;
    bool deleted; // the frame's, so that grouping reads no frame
};

SortEntry sortEntryOf(const Frame& frame, std::uint32_t index)
{
    const Key& key = frame.key;
    SortEntry e{0, 0, index, key.isString(), frame.deleted};
    if (!e.isString) {
        e.high = static_cast<std::uint64_t>(key.toInt());
        return e;
    }
    const QString& text = key.stringRef();
    const auto* units = text.utf16();
    const auto n = std::min<qsizetype>(text.size(), 8);
    for (qsizetype i = 0; i < 8; ++i) {
        const std::uint64_t unit = i < n ? units[i] : 0;
        (i < 4 ? e.high : e.low) |= unit << (16 * (3 - (i % 4)));
    }
    return e;
}

// The frames decoded by one thread are carved out of large blocks instead of
// one heap block each: a box of 100,000 records then costs a few hundred
// allocations for its frames, and the frames of neighbouring keys share
// cache lines while the index is built. A block goes back to the heap when
// its last frame is freed, so what a block holds beyond its live frames is
// at most the frames superseded or freed since the opening. Blocks stay
// below the size whose freeing makes the C library sweep its lists of
// small free blocks.
class FrameBlocks {
public:
    static constexpr std::size_t kBlockSize = 32 * 1024;

    FrameBlocks() = default;
    FrameBlocks(const FrameBlocks&) = delete;
    FrameBlocks& operator=(const FrameBlocks&) = delete;
    ~FrameBlocks() { dropCurrent(); }

    // Each piece is preceded by the address of its block.
    void* allocate(std::size_t bytes)
    {
        bytes = kSlotHeader + ((bytes + kAlign - 1) & ~(kAlign - 1));
        if (!m_block || m_used + bytes > kBlockSize) {
            dropCurrent();
            m_block = static_cast<char*>(::operator new(kBlockSize));
            new (m_block) Header{};
            m_used = kBlockHeader;
        }
        header(m_block)->live.fetch_add(1, std::memory_order_relaxed);
        char* slot = m_block + m_used;
        m_used += bytes;
        *reinterpret_cast<char**>(slot) = m_block;
        return slot + kSlotHeader;
    }

    static void deallocate(void* p) { release(*reinterpret_cast<char**>(static_cast<char*>(p) - kSlotHeader)); }

    static constexpr std::size_t largestAllocation() { return kBlockSize - kBlockHeader - kSlotHeader; }

private:
    struct Header {
        // The frames carved out of the block, plus one while it is current.
        std::atomic<std::size_t> live{1};
    };
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kBlockHeader = (sizeof(Header) + kAlign - 1) & ~(kAlign - 1);
    static constexpr std::size_t kSlotHeader = (sizeof(char*) + kAlign - 1) & ~(kAlign - 1);

    static Header* header(char* block) { return std::launder(reinterpret_cast<Header*>(block)); }

    static void release(char* block)
    {
        if (header(block)->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            header(block)->~Header();
            ::operator delete(block);
        }
    }

    void dropCurrent()
    {
        if (m_block) {
            release(m_block);
            m_block = nullptr;
        }
    }

    char* m_block = nullptr;
    std::size_t m_used = 0;
};

// Hands out FrameBlocks memory to allocate_shared. A copy kept in a frame's
// control block frees through the piece's own header, so it may outlive
// the FrameBlocks.
template <typename T>
class BlockAllocator {
public:
    using value_type = T;

    explicit BlockAllocator(FrameBlocks* blocks) : m_blocks(blocks) { }
    template <typename U>
    BlockAllocator(const BlockAllocator<U>& other) : m_blocks(other.blocks())
    {
    }

    T* allocate(std::size_t n)
    {
        static_assert(sizeof(T) <= FrameBlocks::largestAllocation());
        if (n != 1) {
            return static_cast<T*>(::operator new(n * sizeof(T)));
        }
        return static_cast<T*>(m_blocks->allocate(sizeof(T)));
    }
    void deallocate(T* p, std::size_t n)
    {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        FrameBlocks::deallocate(p);
    }

    FrameBlocks* blocks() const { return m_blocks; }
    template <typename U>
    bool operator==(const BlockAllocator<U>&) const
    {
        return true; // any copy frees any block's memory
    }

private:
    FrameBlocks* m_blocks;
};

// One thread's run of frames: [begin, end) of a list of spans, or the
// frames it finds itself from `first` on. Besides the frames, the thread
// works out, while each frame is still in its cache, what the index and the
// I/O thread's map will take of it: its key's tag and a copy of the key for
// each, so the thread that builds them reads no key again. The lists are
// the ones handed over: the merge only drops the frames that are not live.
struct Chunk {
    std::size_t begin = 0;
    std::size_t end = 0;
    // The frames its lists make room for. The first chunk's lists become
    // the merged ones, so they make room for every frame: the others' are
    // then appended to them instead of all being copied into new lists.
    std::size_t room = 0;
    // Each frame with its own copy of its key, in file order: the live
    // ones become the index's entries where they lie.
    std::vector<std::pair<Key, std::shared_ptr<Frame>>> entries;
    std::vector<SortEntry> order;
    std::vector<std::uint32_t> tags;
    std::vector<LiveFrame> mapFrames; // key empty for a deletion
    // The frames whose checksum failed, passed over.
    std::vector<Span> bad;
    // The first frame that failed to decode ends the decoding.
    std::exception_ptr error;
    // For a run that finds its own frames: where its first frame starts,
    // where the frame after its last one starts, and whether a length field
    // that cannot be stopped it.
    std::size_t first = 0;
    std::size_t reached = 0;
    bool walkStopped = false;
    // Filled only for a profile.
    std::int64_t ns = 0;
    std::int64_t faults = 0;
};

class Decoder {
public:
    Decoder(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl& registry,
            const DecodedFrameVisitor& visit, const std::shared_ptr<const void>& owner)
        : m_data(data), m_size(size), m_registry(registry), m_visit(visit), m_owner(owner)
    {
    }

    using Entries = std::vector<std::pair<Key, std::shared_ptr<Frame>>>;

    bool less(const Entries& entries, const SortEntry& a, const SortEntry& b) const
    {
        if (a.isString != b.isString) {
            return !a.isString;
        }
        if (a.high != b.high) {
            return a.high < b.high;
        }
        if (a.low != b.low) {
            return a.low < b.low;
        }
        if (a.isString) {
            const int c = Key::compare(entries[a.index].first, entries[b.index].first);
            if (c != 0) {
                return c < 0;
            }
        }
        return a.index < b.index;
    }

    static bool sameKey(const Entries& entries, const SortEntry& a, const SortEntry& b)
    {
        return a.isString == b.isString && a.high == b.high && a.low == b.low &&
               (!a.isString || entries[a.index].first == entries[b.index].first);
    }

    // Checks and decodes the chunk's frames of `spans`, then sorts them;
    // `order` indexes the chunk's frames, which stay in file order.
    void run(Chunk& chunk, const std::vector<Span>& spans) const
    {
        Thread thread(*this, chunk);
        for (std::size_t i = chunk.begin; i < chunk.end; ++i) {
            if (!thread.decode(spans[i])) {
                break;
            }
        }
        sort(chunk);
    }

    // The same for the frames that follow one another from `from` up to the
    // first one that starts at or after `until`, found from their length
    // fields as they are decoded: the thread is the first to touch its part
    // of the image. After a frame that fails to decode the run only goes on
    // finding frames, so that its end can be checked against the next run's
    // start.
    void walkAndRun(Chunk& chunk, std::size_t from, std::size_t until) const
    {
        Thread thread(*this, chunk);
        chunk.first = from;
        std::size_t offset = from;
        // Each step reads one length field a few hundred bytes on: fetching
        // the lines ahead keeps the walk from waiting on memory at every
        // frame.
        std::size_t fetched = offset;
        bool decoding = true;
        while (offset < m_size && offset < until) {
            for (; fetched < std::min(m_size, offset + kFetchAhead); fetched += 64) {
                __builtin_prefetch(m_data + fetched);
            }
            const auto length = BinaryReaderImpl::frameSpanAt(m_data, m_size, offset);
            if (length == 0) {
                chunk.walkStopped = true;
                break;
            }
            if (decoding) {
                decoding = thread.decode(Span{offset, length});
            }
            offset += length;
        }
        chunk.reached = offset;
        sort(chunk);
    }

    static constexpr std::size_t kFetchAhead = 2048;

private:
    // What one thread decodes with.
    class Thread {
    public:
        Thread(const Decoder& decoder, Chunk& chunk)
            : m_decoder(decoder), m_chunk(chunk), m_reader(decoder.m_data, decoder.m_size, &decoder.m_registry),
              m_allocator(&m_blocks)
        {
            m_reader.setOwner(decoder.m_owner);
            chunk.entries.reserve(chunk.room);
            chunk.tags.reserve(chunk.room);
            chunk.mapFrames.reserve(chunk.room);
        }

        // False once a frame failed to decode.
        bool decode(const Span& span)
        {
            Chunk& chunk = m_chunk;
            if (!BinaryReaderImpl::checksumMatches(m_decoder.m_data, span.offset, span.length)) {
                chunk.bad.push_back(span);
                return true;
            }
            try {
                auto frame = std::allocate_shared<Frame>(m_allocator, m_reader.readCheckedFrame(span.offset, span.length));
                if (m_decoder.m_visit) {
                    m_decoder.m_visit(*frame);
                }
                Key key = frame->key;
                chunk.entries.emplace_back(std::move(key), std::move(frame));
            } catch (...) {
                chunk.error = std::current_exception();
                return false;
            }
            const Frame& f = *chunk.entries.back().second;
            const std::uint32_t tag = KeySlotTable::tagOf(f.key);
            chunk.tags.push_back(tag);
            if (f.deleted) {
                chunk.mapFrames.emplace_back();
            } else {
                chunk.mapFrames.push_back(LiveFrame{f.key, f.offset, f.length, tag});
            }
            return true;
        }

    private:
        const Decoder& m_decoder;
        Chunk& m_chunk;
        BinaryReaderImpl m_reader;
        LocalTimeMemo m_localTimes;
        FrameBlocks m_blocks;
        const BlockAllocator<Frame> m_allocator;
    };

    void sort(Chunk& chunk) const
    {
        chunk.order.reserve(std::max(chunk.room, chunk.entries.size()));
        for (std::size_t i = 0; i < chunk.entries.size(); ++i) {
            chunk.order.push_back(sortEntryOf(*chunk.entries[i].second, static_cast<std::uint32_t>(i)));
        }
        std::sort(chunk.order.begin(), chunk.order.end(),
                  [&](const SortEntry& a, const SortEntry& b) { return less(chunk.entries, a, b); });
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    const TypeRegistryImpl& m_registry;
    const DecodedFrameVisitor& m_visit;
    const std::shared_ptr<const void>& m_owner;
};

template <typename T>
void moveAppend(std::vector<T>& to, std::vector<T>& from)
{
    std::move(from.begin(), from.end(), std::back_inserter(to));
    from.clear();
}

} // namespace

namespace {

std::uint32_t u32At(const std::uint8_t* data)
{
    return static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8
        | static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
}

// The frames a damaged stretch held when its length fields chain through
// it and end exactly at its end, or when it is one frame whose length field
// alone was hit; 0 when neither holds.
int framesIn(const std::uint8_t* data, std::size_t begin, std::size_t end)
{
    int count = 0;
    std::size_t at = begin;
    while (end - at >= 4) {
        const std::uint32_t length = u32At(data + at);
        if (length < format::kFrameOverhead || length > end - at) {
            break;
        }
        ++count;
        at += length;
    }
    if (at == end) {
        return count;
    }
    constexpr std::size_t kLongestChecked = 1 << 20;
    const std::size_t length = end - begin;
    if (length < static_cast<std::size_t>(format::kFrameOverhead) || length > kLongestChecked) {
        return 0;
    }
    std::vector<std::uint8_t> frame(data + begin, data + end);
    for (std::size_t i = 0; i < 4; ++i) {
        frame[i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    return BinaryReaderImpl::checksumMatches(frame.data(), 0, static_cast<std::uint32_t>(length)) ? 1 : 0;
}

// Where the frames lie, from the length fields alone; the offset at which
// the walk stopped.
std::size_t walkLengths(const std::uint8_t* data, std::size_t size, std::vector<Span>& spans)
{
    spans.reserve(size / 256 + 1);
    std::size_t offset = 0;
    // Each step reads one length field a few hundred bytes on: fetching the
    // lines ahead keeps the walk from waiting on memory at every frame.
    constexpr std::size_t kAhead = Decoder::kFetchAhead;
    std::size_t fetched = 0;
    while (offset < size) {
        for (; fetched < std::min(size, offset + kAhead); fetched += 64) {
            __builtin_prefetch(data + fetched);
        }
        const auto length = BinaryReaderImpl::frameSpanAt(data, size, offset);
        if (length == 0) {
            break;
        }
        spans.push_back(Span{offset, length});
        offset += length;
    }
    return offset;
}

// The sound frames and the damaged stretches between them, one frame after
// the other with every checksum checked.
std::vector<Span> walkSound(const std::uint8_t* data, std::size_t size, std::vector<DamagedRange>& damaged)
{
    std::vector<Span> spans;
    damaged.clear();
    std::size_t offset = 0;
    while (offset < size) {
        const auto length = BinaryReaderImpl::frameLengthAt(data, size, offset);
        if (length != 0) {
            spans.push_back(Span{offset, length});
            offset += length;
            continue;
        }
        if (FrameHelper::unfinishedWriteAt(data, size, offset)) {
            // What stands behind the start of an unfinished write is that
            // same write: it goes whole.
            damaged.push_back(DamagedRange{static_cast<std::int64_t>(offset),
                                           static_cast<std::int64_t>(size - offset), 0, false, true});
            break;
        }
        const std::size_t next = FrameHelper::nextSoundFrame(data, size, offset);
        const int frames = framesIn(data, offset, next);
        damaged.push_back(DamagedRange{static_cast<std::int64_t>(offset), static_cast<std::int64_t>(next - offset),
                                       frames, frames > 0, false});
        offset = next;
    }
    // Stretches whose length fields do not chain through them (zeros, a
    // frame cut short) are measured by the frames around them, to the
    // nearest whole frame.
    std::int64_t soundBytes = 0;
    for (const Span& span : spans) {
        soundBytes += span.length;
    }
    for (DamagedRange& range : damaged) {
        if (range.counted || range.unfinished) {
            continue;
        }
        range.frames = spans.empty()
            ? 0
            : static_cast<int>(std::max<std::int64_t>(
                  1, (range.length * static_cast<std::int64_t>(spans.size()) + soundBytes / 2) / soundBytes));
    }
    return spans;
}

// Checks and decodes the frames at `spans` on up to `threads` threads.
DecodedFrames decodeSpans(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl& registry, int threads,
                          const DecodedFrameVisitor& visit, const std::shared_ptr<const void>& owner,
                          const std::vector<Span>& spans, DecodeProfile* profile);
// Decodes on `threads` threads that each find their own frames, none when
// the runs' frames do not follow one another without a gap from the start
// to the end: a damaged image is then walked as before.
std::optional<DecodedFrames> decodeOverlapped(const std::uint8_t* data, std::size_t size,
                                              const TypeRegistryImpl& registry, int threads,
                                              const DecodedFrameVisitor& visit,
                                              const std::shared_ptr<const void>& owner, DecodeProfile* profile);

} // namespace

bool FrameHelper::soundFrameAt(const std::uint8_t* data, std::size_t size, std::size_t offset)
{
    const auto length = BinaryReaderImpl::frameSpanAt(data, size, offset);
    if (length == 0) {
        return false;
    }
    // The key and the value's type byte first: they turn away almost every
    // offset that is not a frame's start before its checksum is computed.
    const std::size_t body = length - static_cast<std::size_t>(format::kFrameOverhead);
    const std::uint8_t* key = data + offset + 4;
    std::size_t keyLength = 0;
    if (body < 1) {
        return false;
    }
    if (key[0] == format::kKeyInt) {
        keyLength = 5;
    } else if (key[0] == format::kKeyString && body >= 2) {
        keyLength = 2 + static_cast<std::size_t>(key[1]);
    } else {
        return false;
    }
    if (keyLength > body) {
        return false;
    }
    if (keyLength < body) {
        const std::uint8_t type = key[keyLength];
        if ((type > format::kTypeLodexList && type < 16) || (type > 18 && type < 32)) {
            return false;
        }
    }
    return BinaryReaderImpl::checksumMatches(data, offset, length);
}

std::size_t FrameHelper::nextSoundFrame(const std::uint8_t* data, std::size_t size, std::size_t from)
{
    for (std::size_t at = from + 1; at < size; ++at) {
        if (soundFrameAt(data, size, at)) {
            return at;
        }
    }
    return size;
}

bool FrameHelper::unfinishedWriteAt(const std::uint8_t* data, std::size_t size, std::size_t offset)
{
    const auto zeros = [data](std::size_t from, std::size_t to) {
        return std::all_of(data + from, data + to, [](std::uint8_t b) { return b == 0; });
    };
    if (zeros(offset, size)) {
        return true;
    }
    const auto page = static_cast<std::size_t>(kWritePage);
    const std::size_t pageEnd = (offset / page + 1) * page;
    const std::size_t fieldEnd = offset + static_cast<std::size_t>(kLengthField);
    if (fieldEnd >= size || !zeros(offset, std::min(fieldEnd, pageEnd))) {
        return false;
    }
    // The first frame's key follows its missing length at once, and so a
    // non-zero byte within a few bytes: its key kind, key or type byte, or
    // its checksum. Zeros a failing disk leaves run for a whole sector.
    constexpr std::size_t kWrittenWithin = 32;
    const std::size_t near = std::min(size, offset + kWrittenWithin);
    if (!zeros(fieldEnd, near)) {
        return true;
    }
    // The earlier writer wrote a batch's first page last as one piece.
    return offset % page != 0 && fieldEnd <= pageEnd && pageEnd <= size && zeros(offset, pageEnd);
}

DecodedFrames FrameHelper::decodeFrames(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl& registry,
                                        int threads, const DecodedFrameVisitor& visit, DecodeProfile* profile,
                                        const std::shared_ptr<const void>& owner)
{
    const std::int64_t start = profile ? nowNs() : 0;
    // Where the frames lie follows from the length fields alone; the
    // checksums are checked by the threads, each over its own frames. With
    // several threads each finds its own frames from a point of the image
    // on, and their runs must meet. A walk that cannot reach the end finds
    // the sound frames one by one instead.
    std::vector<DamagedRange> damaged;
    auto overlapped = threads > 1 ? decodeOverlapped(data, size, registry, threads, visit, owner, profile) : std::nullopt;
    DecodedFrames out;
    if (overlapped) {
        out = std::move(*overlapped);
    } else {
        std::vector<Span> spans;
        if (walkLengths(data, size, spans) != size) {
            spans = walkSound(data, size, damaged);
        }
        if (profile) {
            profile->walkNs = nowNs() - start;
        }
        out = decodeSpans(data, size, registry, threads, visit, owner, spans, profile);
    }
    if (!out.damaged.empty()) {
        // Frames whose checksums failed where the walk went on behind them.
        // When the next sound frame lies where the walk went on, only they
        // are passed over; otherwise (a length field hit) the frames are
        // found one by one and read again.
        std::vector<DamagedRange> found;
        const auto sound = walkSound(data, size, found);
        bool same = found.size() == out.damaged.size();
        for (std::size_t i = 0; same && i < found.size(); ++i) {
            same = found[i].offset == out.damaged[i].offset && found[i].length == out.damaged[i].length;
        }
        if (!same) {
            out = decodeSpans(data, size, registry, threads, visit, owner, sound, profile);
        }
        damaged = std::move(found);
    }
    out.damaged = std::move(damaged);
    return out;
}

namespace {

// Runs `work` on each chunk, the first on the calling thread, until all
// are done.
template <typename Work>
void runChunks(std::vector<Chunk>& chunks, std::size_t imageBytes, const Work& work, DecodeProfile* profile)
{
    const std::int64_t decodeStart = profile ? nowNs() : 0;
    {
        // Decoded records take up to about five times the bytes they were
        // read from (an activity: 1.2 KB of blocks from 260 bytes); room
        // prepared and not used takes no memory.
        constexpr std::size_t kGrowth = 8;
        constexpr std::size_t kMostPrepared = 32u << 20;
        const std::size_t prepared = std::min(kMostPrepared, imageBytes / chunks.size() * kGrowth);
        const auto runProfiled = [&work, profile, prepared](Chunk& chunk, std::size_t c) {
            const std::int64_t faults = profile ? threadFaults() : 0;
            const std::int64_t start = profile ? nowNs() : 0;
            prepareThreadHeap(prepared);
            work(chunk, c);
            if (profile) {
                chunk.ns = nowNs() - start;
                chunk.faults = threadFaults() - faults;
            }
        };
        std::vector<std::jthread> workers;
        workers.reserve(chunks.size() - 1);
        for (std::size_t c = 1; c < chunks.size(); ++c) {
            workers.emplace_back([&runProfiled, &chunk = chunks[c], c] {
                // Behind the window, as the box's own thread that decodes the first part.
                lowerThreadPriority();
                runProfiled(chunk, c);
            });
        }
        runProfiled(chunks[0], 0);
    }
    if (profile) {
        profile->decodeNs = nowNs() - decodeStart;
        profile->threadNs.clear();
        profile->threadFaults.clear();
        for (const Chunk& chunk : chunks) {
            profile->threadNs.push_back(chunk.ns);
            profile->threadFaults.push_back(chunk.faults);
        }
    }
}

DecodedFrames mergeChunks(std::vector<Chunk>& chunks, const Decoder& decoder, DecodeProfile* profile);

DecodedFrames decodeSpans(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl& registry, int threads,
                          const DecodedFrameVisitor& visit, const std::shared_ptr<const void>& owner,
                          const std::vector<Span>& spans, DecodeProfile* profile)
{
    const auto count = std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)),
                                                                     spans.size()));
    std::vector<Chunk> chunks(count);
    for (std::size_t c = 0; c < count; ++c) {
        chunks[c].begin = spans.size() * c / count;
        chunks[c].end = spans.size() * (c + 1) / count;
        chunks[c].room = c == 0 ? spans.size() : chunks[c].end - chunks[c].begin;
    }
    const Decoder decoder(data, size, registry, visit, owner);
    runChunks(chunks, size, [&](Chunk& chunk, std::size_t) { decoder.run(chunk, spans); }, profile);
    return mergeChunks(chunks, decoder, profile);
}

std::optional<DecodedFrames> decodeOverlapped(const std::uint8_t* data, std::size_t size,
                                              const TypeRegistryImpl& registry, int threads,
                                              const DecodedFrameVisitor& visit,
                                              const std::shared_ptr<const void>& owner, DecodeProfile* profile)
{
    // The first frames tell how many there are likely to be, so that the
    // first run's lists, which become the merged ones, make room for all.
    constexpr int kSampled = 64;
    std::size_t sampledBytes = 0;
    int sampled = 0;
    for (; sampled < kSampled && sampledBytes < size; ++sampled) {
        const auto length = BinaryReaderImpl::frameSpanAt(data, size, sampledBytes);
        if (length == 0) {
            break;
        }
        sampledBytes += length;
    }
    if (sampled == 0) {
        return std::nullopt;
    }
    const auto count = static_cast<std::size_t>(threads);
    const auto framesIn = [&](std::size_t bytes) {
        return bytes / std::max<std::size_t>(1, sampledBytes / static_cast<std::size_t>(sampled)) * 9 / 8 + 64;
    };
    // Run c starts at the first sound frame at or after bounds[c] and goes
    // up to the first frame at or after bounds[c + 1].
    std::vector<std::size_t> bounds(count + 1);
    std::vector<Chunk> chunks(count);
    for (std::size_t c = 0; c <= count; ++c) {
        bounds[c] = size * c / count;
    }
    for (std::size_t c = 0; c < count; ++c) {
        chunks[c].room = framesIn(c == 0 ? size : bounds[c + 1] - bounds[c]);
    }
    const Decoder decoder(data, size, registry, visit, owner);
    runChunks(
        chunks, size,
        [&](Chunk& chunk, std::size_t c) {
            std::size_t from = bounds[c];
            if (c > 0 && !FrameHelper::soundFrameAt(data, size, from)) {
                from = FrameHelper::nextSoundFrame(data, size, from);
            }
            decoder.walkAndRun(chunk, from, bounds[c + 1]);
        },
        profile);
    for (std::size_t c = 0; c < count; ++c) {
        const std::size_t next = c + 1 < count ? chunks[c + 1].first : size;
        if (chunks[c].walkStopped || chunks[c].reached != next) {
            return std::nullopt;
        }
    }
    return mergeChunks(chunks, decoder, profile);
}

DecodedFrames mergeChunks(std::vector<Chunk>& chunks, const Decoder& decoder, DecodeProfile* profile)
{
    const std::int64_t mergeStart = profile ? nowNs() : 0;
    const std::size_t count = chunks.size();

    // One pass in file order throws the first error; frames whose checksum
    // failed become damaged ranges, neighbours merged.
    DecodedFrames out;
    for (std::size_t c = 0; c < count; ++c) {
        const Chunk& chunk = chunks[c];
        for (const Span& span : chunk.bad) {
            const auto offset = static_cast<std::int64_t>(span.offset);
            if (!out.damaged.empty() && out.damaged.back().offset + out.damaged.back().length == offset) {
                out.damaged.back().length += span.length;
                ++out.damaged.back().frames;
            } else {
                out.damaged.push_back(DamagedRange{offset, static_cast<std::int64_t>(span.length), 1});
            }
        }
        if (chunk.error) {
            std::rethrow_exception(chunk.error);
        }
    }

    // Merge the chunks' sorted runs into one order over all their frames,
    // in the first chunk's lists.
    Chunk& first = chunks[0];
    Decoder::Entries all = std::move(first.entries);
    std::vector<std::uint32_t> tags = std::move(first.tags);
    std::vector<LiveFrame> mapFrames = std::move(first.mapFrames);
    std::vector<SortEntry> order = std::move(first.order);
    std::vector<std::size_t> runEnds{order.size()};
    for (std::size_t c = 1; c < count; ++c) {
        Chunk& chunk = chunks[c];
        const auto base = static_cast<std::uint32_t>(all.size());
        for (auto& e : chunk.order) {
            e.index += base;
            order.push_back(e);
        }
        moveAppend(all, chunk.entries);
        moveAppend(tags, chunk.tags);
        moveAppend(mapFrames, chunk.mapFrames);
        runEnds.push_back(order.size());
    }
    const std::size_t total = all.size();
    const auto less = [&](const SortEntry& a, const SortEntry& b) { return decoder.less(all, a, b); };
    for (std::size_t r = 1; r < runEnds.size(); ++r) {
        std::inplace_merge(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(runEnds[r - 1]),
                           order.begin() + static_cast<std::ptrdiff_t>(runEnds[r]), less);
    }

    // Each key's frames now lie side by side in file order: the last one is
    // the live one unless it is a deletion, and each value frame before it
    // was superseded by the frame behind it.
    constexpr std::uint32_t kNotLive = 0xFFFFFFFFU;
    std::vector<std::uint32_t> placeOf(total, kNotLive);
    std::vector<std::uint32_t> keyOrder; // file-order indexes first, places once the lists are packed
    keyOrder.reserve(total);
    for (std::size_t run = 0; run < order.size();) {
        std::size_t end = run + 1;
        while (end < order.size() && Decoder::sameKey(all, order[run], order[end])) {
            ++end;
        }
        for (std::size_t i = run; i + 1 < end; ++i) {
            if (!order[i].deleted) {
                out.frames.superseded.emplace_back(std::move(all[order[i].index].second),
                                                   all[order[i + 1].index].second);
            }
        }
        const auto last = order[end - 1].index;
        if (!order[end - 1].deleted) {
            placeOf[last] = 0;
            keyOrder.push_back(last);
        }
        run = end;
    }
    order = {};
    // The live frames stay where they lie in file order, in the lists the
    // threads made: the index's entries and tags, and the map's frames.
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < total; ++i) {
        if (placeOf[i] == kNotLive) {
            continue;
        }
        placeOf[i] = kept;
        if (kept != i) {
            all[kept] = std::move(all[i]);
            tags[kept] = tags[i];
            mapFrames[kept] = std::move(mapFrames[i]);
        }
        ++kept;
    }
    all.erase(all.begin() + kept, all.end());
    tags.erase(tags.begin() + kept, tags.end());
    mapFrames.erase(mapFrames.begin() + kept, mapFrames.end());
    for (auto& place : keyOrder) {
        place = placeOf[place];
    }
    out.frames.live = std::move(all);
    out.frames.tags = std::move(tags);
    out.frames.keyOrder = std::move(keyOrder);
    out.liveInFileOrder = std::move(mapFrames);
    if (profile) {
        profile->mergeNs = nowNs() - mergeStart;
    }
    return out;
}

} // namespace

DecodedFrames FrameHelper::decodeImage(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl& registry,
                                       const DecodedFrameVisitor& visit, DecodeProfile* profile,
                                       const std::shared_ptr<const void>& owner)
{
    // The frame count guessed from the size (records of a few hundred
    // bytes); a box too small for a second thread is decoded on this one.
    const auto byCount = static_cast<int>(std::min<std::size_t>(size / 256 / kFramesPerThread, kMaxThreads));
    const auto grant = DecodingThreads::take(byCount);
    return decodeFrames(data, size, registry, grant.threads(), visit, profile, owner);
}

} // namespace lodex
