#include "lodex/engine/frame_helper.h"

#include "lodex/format/binary_reader_impl.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <exception>
#include <thread>

namespace lodex {

namespace {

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
};

SortEntry sortEntryOf(const Key& key, std::uint32_t index)
{
    SortEntry e{0, 0, index, key.isString()};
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

// One thread's run of frames [begin, end).
struct Chunk {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<std::shared_ptr<Frame>> frames;
    std::vector<SortEntry> order;
    // Where the run stopped early: at an unsound frame or at one that failed
    // to decode (`error`).
    std::size_t stoppedAt = 0;
    bool damaged = false;
    std::exception_ptr error;
};

class Decoder {
public:
    Decoder(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl& registry,
            const std::vector<Span>& spans)
        : m_data(data), m_size(size), m_registry(registry), m_spans(spans)
    {
    }

    bool less(const std::vector<std::shared_ptr<Frame>>& frames, const SortEntry& a, const SortEntry& b) const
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
            const int c = Key::compare(frames[a.index]->key, frames[b.index]->key);
            if (c != 0) {
                return c < 0;
            }
        }
        return a.index < b.index;
    }

    // Checks and decodes the chunk's frames, then sorts them; `frames` is
    // indexed by file position from `base`.
    void run(Chunk& chunk) const
    {
        chunk.stoppedAt = chunk.end;
        chunk.frames.reserve(chunk.end - chunk.begin);
        BinaryReaderImpl reader(m_data, m_size, &m_registry);
        FrameBlocks blocks;
        const BlockAllocator<Frame> allocator(&blocks);
        for (std::size_t i = chunk.begin; i < chunk.end; ++i) {
            const Span& span = m_spans[i];
            if (!BinaryReaderImpl::checksumMatches(m_data, span.offset, span.length)) {
                chunk.stoppedAt = i;
                chunk.damaged = true;
                break;
            }
            try {
                chunk.frames.push_back(
                    std::allocate_shared<Frame>(allocator, reader.readCheckedFrame(span.offset, span.length)));
            } catch (...) {
                chunk.stoppedAt = i;
                chunk.error = std::current_exception();
                break;
            }
        }
        chunk.order.reserve(chunk.frames.size());
        for (std::size_t i = 0; i < chunk.frames.size(); ++i) {
            chunk.order.push_back(sortEntryOf(chunk.frames[i]->key, static_cast<std::uint32_t>(i)));
        }
        std::sort(chunk.order.begin(), chunk.order.end(),
                  [&](const SortEntry& a, const SortEntry& b) { return less(chunk.frames, a, b); });
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    const TypeRegistryImpl& m_registry;
    const std::vector<Span>& m_spans;
};

} // namespace

DecodedFrames FrameHelper::decodeFrames(const std::uint8_t* data, std::size_t size, const TypeRegistryImpl& registry,
                                        int threads)
{
    // Where the frames lie follows from the length fields alone; the
    // checksums are checked by the threads, each over its own frames.
    std::vector<Span> spans;
    spans.reserve(size / 256 + 1);
    std::size_t offset = 0;
    while (offset < size) {
        const auto length = BinaryReaderImpl::frameSpanAt(data, size, offset);
        if (length == 0) {
            break;
        }
        spans.push_back(Span{offset, length});
        offset += length;
    }
    const std::size_t walkEnd = offset;

    const auto count = std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)),
                                                                     spans.size()));
    std::vector<Chunk> chunks(count);
    for (std::size_t c = 0; c < count; ++c) {
        chunks[c].begin = spans.size() * c / count;
        chunks[c].end = spans.size() * (c + 1) / count;
    }
    const Decoder decoder(data, size, registry, spans);
    {
        std::vector<std::jthread> workers;
        workers.reserve(count - 1);
        for (std::size_t c = 1; c < count; ++c) {
            workers.emplace_back([&decoder, &chunk = chunks[c]] { decoder.run(chunk); });
        }
        decoder.run(chunks[0]);
    }

    // One pass in file order stops at the first chunk that stopped; the
    // chunks behind it are never reached.
    DecodedFrames out;
    std::size_t used = 0;
    for (; used < count; ++used) {
        const Chunk& chunk = chunks[used];
        if (chunk.error) {
            std::rethrow_exception(chunk.error);
        }
        if (chunk.damaged) {
            out.damagedAt = static_cast<std::int64_t>(spans[chunk.stoppedAt].offset);
            ++used;
            break;
        }
    }
    if (out.damagedAt < 0 && walkEnd != size) {
        out.damagedAt = static_cast<std::int64_t>(walkEnd);
    }

    // Merge the chunks' sorted runs into one order over all their frames.
    std::vector<std::shared_ptr<Frame>> all;
    std::vector<SortEntry> order;
    std::size_t total = 0;
    for (std::size_t c = 0; c < used; ++c) {
        total += chunks[c].frames.size();
    }
    all.reserve(total);
    order.reserve(total);
    std::vector<std::size_t> runEnds;
    for (std::size_t c = 0; c < used; ++c) {
        const auto base = static_cast<std::uint32_t>(all.size());
        for (auto& e : chunks[c].order) {
            e.index += base;
            order.push_back(e);
        }
        std::move(chunks[c].frames.begin(), chunks[c].frames.end(), std::back_inserter(all));
        chunks[c].frames.clear();
        runEnds.push_back(order.size());
    }
    const auto less = [&](const SortEntry& a, const SortEntry& b) { return decoder.less(all, a, b); };
    for (std::size_t r = 1; r < runEnds.size(); ++r) {
        std::inplace_merge(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(runEnds[r - 1]),
                           order.begin() + static_cast<std::ptrdiff_t>(runEnds[r]), less);
    }
    out.byKey.reserve(order.size());
    for (const auto& e : order) {
        out.byKey.push_back(std::move(all[e.index]));
    }
    return out;
}

DecodedFrames FrameHelper::decodeImage(const QByteArray& bytes, const TypeRegistryImpl& registry)
{
    const auto size = static_cast<std::size_t>(bytes.size());
    // The frame count guessed from the size (records of a few hundred
    // bytes); a box too small for a second thread is decoded on this one.
    const auto byCount = static_cast<int>(std::min<std::size_t>(size / 256 / kFramesPerThread, kMaxThreads));
    const int threads = std::max(1, std::min(byCount, QThread::idealThreadCount()));
    return decodeFrames(reinterpret_cast<const std::uint8_t*>(bytes.constData()), size, registry, threads);
}

std::vector<LiveFrame> FrameHelper::liveFrames(const std::vector<std::shared_ptr<Frame>>& byKey)
{
    std::vector<const Frame*> lastOfKeys;
    lastOfKeys.reserve(byKey.size());
    for (std::size_t i = 0; i < byKey.size(); ++i) {
        const Frame& f = *byKey[i];
        const bool lastOfKey = i + 1 == byKey.size() || byKey[i + 1]->key != f.key;
        if (lastOfKey && !f.deleted) {
            lastOfKeys.push_back(&f);
        }
    }
    // The I/O thread's map takes frames in file order.
    std::sort(lastOfKeys.begin(), lastOfKeys.end(), [](const Frame* a, const Frame* b) { return a->offset < b->offset; });
    std::vector<LiveFrame> live;
    live.reserve(lastOfKeys.size());
    for (const Frame* f : lastOfKeys) {
        live.push_back(LiveFrame{f->key, f->offset, f->length});
    }
    return live;
}

} // namespace lodex
