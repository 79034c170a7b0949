// Decoding a box file image on several threads gives what one pass in file
// order gives: the same live frame of each key in key order, the same
// superseded frames, the same live frames in file order for the I/O
// thread's map, the same end of the sound part and the same error.
#include "lodex/adapters/builtin_adapters.h"
#include "lodex/box/key_slot_table.h"
#include "lodex/engine/frame_helper.h"
#include "lodex/format/binary_reader_impl.h"
#include "lodex/format/binary_writer_impl.h"
#include "lodex/format/crc32.h"
#include "lodex/io/processors.h"
#include "lodex/io/serial_queue.h"
#include "lodex/lodex_error.h"
#include "lodex/registry/type_registry_impl.h"

#include "qt_print.h"
#include "test_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <functional>
#include <map>
#include <random>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

using namespace lodex;

namespace {

struct Image {
    QByteArray bytes;
    std::vector<std::size_t> offsets; // of each frame written
};

// Keys that meet every branch of the key order: integers before strings,
// strings that agree on their first eight code units, proper prefixes, text
// beyond ASCII.
std::vector<Key> keyPool()
{
    std::vector<Key> keys;
    for (int i = 0; i < 12; ++i) {
        keys.emplace_back(i * 7919);
    }
    keys.emplace_back(std::int64_t{4294967295});
    for (int i = 0; i < 30; ++i) {
        keys.emplace_back(QStringLiteral("record-%1").arg(i, 6, 10, QLatin1Char('0')));
    }
    for (const char* s : {"a", "ab", "abcdefgh", "abcdefghi", "abcdefgh\xd1\x8f", "", "b"}) {
        keys.emplace_back(QString::fromUtf8(s));
    }
    keys.emplace_back(QString(QChar(0)) + QStringLiteral("x"));
    keys.emplace_back(QStringLiteral("запись-%1").arg(1));
    keys.emplace_back(QStringLiteral("запись-%1").arg(2));
    return keys;
}

Image makeImage(const TypeRegistryImpl& registry, int frames)
{
    std::mt19937 random(7);
    const auto keys = keyPool();
    Image image;
    BinaryWriterImpl writer(&registry);
    for (int i = 0; i < frames; ++i) {
        const Key& key = keys[random() % keys.size()];
        image.offsets.push_back(static_cast<std::size_t>(writer.offset()));
        switch (random() % 5) {
        case 0: writer.writeFrame(Frame::deletion(key)); break;
        case 1: writer.writeFrame(Frame(key, Value(static_cast<std::int64_t>(i)))); break;
        case 2: writer.writeFrame(Frame(key, Value(QStringLiteral("значение %1").arg(i)))); break;
        case 3: {
            // Date-times of every kind: the local ones are converted by
            // each decoding thread through its own memo.
            const auto local = QDateTime::fromMSecsSinceEpoch(1700000000000LL + 3'600'000LL * i, Qt::LocalTime);
            writer.writeFrame(Frame(key, Value::list({Value::object(local), Value::object(local.toUTC()),
                                                      Value::object(DateTimeWithoutTZ(local.addDays(1)))})));
            break;
        }
        default:
            writer.writeFrame(Frame(key, Value::object(std::make_shared<test::TestRecord>(
                                             QStringLiteral("id-%1").arg(i), QStringLiteral("t"),
                                             QStringList{QStringLiteral("x")}))));
        }
    }
    image.bytes = writer.toBytes();
    return image;
}

std::size_t frameLength(const Image& image, std::size_t frame)
{
    const auto end = frame + 1 < image.offsets.size() ? image.offsets[frame + 1]
                                                      : static_cast<std::size_t>(image.bytes.size());
    return end - image.offsets[frame];
}

// Turns a frame into one whose checksum matches but whose value has a type
// byte no adapter has: it decodes badly without being damaged.
void makeUndecodable(Image& image, std::size_t frame)
{
    const auto start = image.offsets[frame];
    auto* data = reinterpret_cast<std::uint8_t*>(image.bytes.data());
    std::size_t valueAt = start + 4;
    valueAt += data[valueAt] == 0 ? 5 : 2 + data[valueAt + 1];
    ASSERT_LT(valueAt, start + frameLength(image, frame) - 4) << "frame " << frame << " is a deletion";
    data[valueAt] = 200;
    const auto length = frameLength(image, frame);
    const auto crc = Crc32::compute(data, start, length - 4);
    for (int i = 0; i < 4; ++i) {
        data[start + length - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
}

std::size_t firstValueFrameFrom(const Image& image, std::size_t frame)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(image.bytes.constData());
    for (; frame < image.offsets.size(); ++frame) {
        const auto start = image.offsets[frame];
        const std::size_t keyLength = data[start + 4] == 0 ? 5 : 2 + data[start + 5];
        if (4 + keyLength + 4 < frameLength(image, frame)) {
            return frame;
        }
    }
    return frame;
}

std::size_t halfOf(const Image& image)
{
    return static_cast<std::size_t>(image.bytes.size()) / 2;
}

// The first frame that starts at or after `offset`.
std::size_t frameIndexFrom(const Image& image, std::size_t offset)
{
    return static_cast<std::size_t>(std::lower_bound(image.offsets.begin(), image.offsets.end(), offset) -
                                    image.offsets.begin());
}

std::size_t firstFrameFrom(const Image& image, std::size_t offset)
{
    return image.offsets[frameIndexFrom(image, offset)];
}

struct KeyLess {
    bool operator()(const Key& a, const Key& b) const { return Key::compare(a, b) < 0; }
};

// One pass in file order, each frame applied to a map of keys as an insert
// or a removal would apply it; an unsound frame is passed over up to the
// next sound one, and an unfinished write or damage with nothing sound
// behind it ends the pass.
DecodedFrames decodeInOnePass(const QByteArray& bytes, const TypeRegistryImpl& registry)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    BinaryReaderImpl reader(data, size, &registry);
    DecodedFrames out;
    std::map<Key, std::shared_ptr<Frame>, KeyLess> current;
    while (reader.offset() != reader.size()) {
        const auto start = reader.offset();
        auto read = reader.readFrame();
        if (!read) {
            const auto next = FrameHelper::unfinishedWriteAt(data, size, start)
                ? size
                : FrameHelper::nextSoundFrame(data, size, start);
            out.damaged.push_back(DamagedRange{static_cast<std::int64_t>(start),
                                               static_cast<std::int64_t>(next - start), 1});
            if (next == size) {
                break;
            }
            reader.setOffset(next);
            continue;
        }
        auto frame = std::make_shared<Frame>(std::move(*read));
        auto& slot = current[frame->key];
        if (slot && !slot->deleted) {
            out.frames.superseded.emplace_back(slot, frame);
        }
        slot = frame;
    }
    for (const auto& [key, frame] : current) {
        if (!frame->deleted) {
            out.frames.live.emplace_back(key, frame);
            out.frames.tags.push_back(KeySlotTable::tagOf(key));
            out.liveInFileOrder.push_back(LiveFrame{key, frame->offset, frame->length, KeySlotTable::tagOf(key)});
        }
    }
    std::sort(out.liveInFileOrder.begin(), out.liveInFileOrder.end(),
              [](const LiveFrame& a, const LiveFrame& b) { return a.offset < b.offset; });
    return out;
}

void expectSameFrame(const Frame& a, const Frame& b)
{
    ASSERT_EQ(a.key, b.key);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.length, b.length);
    EXPECT_EQ(a.deleted, b.deleted);
    EXPECT_EQ(a.value.toString(), b.value.toString());
}

// Superseded frames in file order of the frame replaced.
std::vector<std::pair<std::int64_t, std::int64_t>> supersededOffsets(const LoadedFrames& frames)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const auto& [old, next] : frames.superseded) {
        out.emplace_back(old->offset, next->offset);
    }
    std::sort(out.begin(), out.end());
    return out;
}

QString errorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

struct DamageCase {
    const char* name;
    std::function<void(Image&)> damage;
};

TEST(LodexFrameDecoding, ThreadsGiveTheFramesOrderEndAndErrorOfOnePass)
{
    TypeRegistryImpl registry;
    registerBuiltinAdapters(registry);
    registry.registerAdapter(std::make_shared<test::TestRecordAdapter>());
    constexpr int kFrames = 240;

    const std::vector<DamageCase> cases{
        {"sound", [](Image&) { }},
        {"bad checksum in a late frame", [](Image& i) { i.bytes[static_cast<qsizetype>(i.offsets[170] + 6)] ^= 0x01; }},
        {"bad checksum in the first frame", [](Image& i) { i.bytes[6] ^= 0x40; }},
        {"bad checksums in two runs and in neighbours",
         [](Image& i) {
             i.bytes[static_cast<qsizetype>(i.offsets[20] + 6)] ^= 0x01;
             i.bytes[static_cast<qsizetype>(i.offsets[150] + 7)] ^= 0x01;
             i.bytes[static_cast<qsizetype>(i.offsets[151] + 7)] ^= 0x01;
         }},
        {"length field hit in the middle", [](Image& i) { i.bytes[static_cast<qsizetype>(i.offsets[99] + 1)] ^= 0x04; }},
        {"last frame cut short", [](Image& i) { i.bytes.chop(3); }},
        {"impossible length in the middle",
         [](Image& i) {
             i.bytes[static_cast<qsizetype>(i.offsets[121])] = 3;
             i.bytes[static_cast<qsizetype>(i.offsets[121] + 1)] = 0;
         }},
        {"undecodable frame before a damaged one",
         [](Image& i) {
             makeUndecodable(i, firstValueFrameFrom(i, 90));
             i.bytes[static_cast<qsizetype>(i.offsets[200] + 6)] ^= 0x01;
         }},
        {"undecodable frame behind a damaged one",
         [](Image& i) {
             i.bytes[static_cast<qsizetype>(i.offsets[60] + 6)] ^= 0x01;
             makeUndecodable(i, firstValueFrameFrom(i, 140));
         }},
        // Two threads each find their own frames from half the image on: the
        // first frame there is where the second thread starts.
        {"bad checksum in the first frame of the second half",
         [](Image& i) { i.bytes[static_cast<qsizetype>(firstFrameFrom(i, halfOf(i)) + 6)] ^= 0x01; }},
        {"undecodable first frame of the second half",
         [](Image& i) { makeUndecodable(i, firstValueFrameFrom(i, frameIndexFrom(i, halfOf(i)))); }},
        // Pages of zeros as a failing disk leaves them: only the frames they
        // touch are lost. Zeros to the end are a write that never landed.
        {"first page zeroed", [](Image& i) { i.bytes.replace(0, 4096, QByteArray(4096, '\0')); }},
        {"page inside frames zeroed", [](Image& i) { i.bytes.replace(4096, 4096, QByteArray(4096, '\0')); }},
        {"zeros from a frame start to the end",
         [](Image& i) {
             const auto from = static_cast<qsizetype>(firstFrameFrom(i, halfOf(i)));
             i.bytes.replace(from, i.bytes.size() - from, QByteArray(i.bytes.size() - from, '\0'));
         }},
        {"two undecodable frames in different runs",
         [](Image& i) {
             makeUndecodable(i, firstValueFrameFrom(i, 30));
             makeUndecodable(i, firstValueFrameFrom(i, 200));
         }},
    };
    for (const auto& c : cases) {
        Image image = makeImage(registry, kFrames);
        c.damage(image);
        DecodedFrames expected;
        const QString expectedError = errorOf([&] { expected = decodeInOnePass(image.bytes, registry); });
        for (const int threads : {1, 2, 3, 5, 8}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            DecodedFrames got;
            const QString error = errorOf([&] {
                got = FrameHelper::decodeFrames(reinterpret_cast<const std::uint8_t*>(image.bytes.constData()),
                                                static_cast<std::size_t>(image.bytes.size()), registry, threads);
            });
            ASSERT_EQ(error, expectedError);
            if (!error.isEmpty()) {
                continue;
            }
            ASSERT_EQ(got.damaged.size(), expected.damaged.size());
            for (std::size_t d = 0; d < got.damaged.size(); ++d) {
                EXPECT_EQ(got.damaged[d].offset, expected.damaged[d].offset) << "damage " << d;
                EXPECT_EQ(got.damaged[d].length, expected.damaged[d].length) << "damage " << d;
            }
            // The live frames lie in file order; their key order is a list
            // of places in it.
            ASSERT_EQ(got.frames.live.size(), expected.frames.live.size());
            ASSERT_EQ(got.frames.tags.size(), got.frames.live.size());
            ASSERT_EQ(got.frames.keyOrder.size(), got.frames.live.size());
            std::vector<std::uint32_t> places = got.frames.keyOrder;
            std::sort(places.begin(), places.end());
            for (std::size_t f = 0; f < places.size(); ++f) {
                ASSERT_EQ(places[f], f) << "the key order is not a list of places";
                if (f > 0) {
                    EXPECT_LT(got.frames.live[f - 1].second->offset, got.frames.live[f].second->offset);
                }
            }
            for (std::size_t f = 0; f < got.frames.live.size(); ++f) {
                SCOPED_TRACE(testing::Message() << "live frame " << f << " in key order");
                const auto place = got.frames.keyOrder[f];
                EXPECT_EQ(got.frames.live[place].first, got.frames.live[place].second->key);
                EXPECT_EQ(got.frames.tags[place], expected.frames.tags[f]);
                expectSameFrame(*got.frames.live[place].second, *expected.frames.live[f].second);
            }
            EXPECT_EQ(supersededOffsets(got.frames), supersededOffsets(expected.frames));
            ASSERT_EQ(got.liveInFileOrder.size(), expected.liveInFileOrder.size());
            for (std::size_t f = 0; f < got.liveInFileOrder.size(); ++f) {
                const LiveFrame& a = got.liveInFileOrder[f];
                const LiveFrame& b = expected.liveInFileOrder[f];
                EXPECT_EQ(a.key, b.key) << "map frame " << f;
                EXPECT_EQ(a.tag, b.tag);
                EXPECT_EQ(a.offset, b.offset);
                EXPECT_EQ(a.length, b.length);
            }
        }
        if (std::string(c.name).starts_with("undecodable frame before")) {
            EXPECT_TRUE(expectedError.contains(QStringLiteral("Cannot read, unknown typeId: 200"))) << expectedError;
        }
    }
}

// The visitor sees every frame one pass would decode, once, and a frame it
// refuses fails the decoding as a frame that decodes badly does, also behind
// an unsound frame.
TEST(LodexFrameDecoding, VisitorSeesEachDecodedFrameOnceAndItsRefusalFailsAsOnePassWould)
{
    TypeRegistryImpl registry;
    registerBuiltinAdapters(registry);
    registry.registerAdapter(std::make_shared<test::TestRecordAdapter>());
    Image image = makeImage(registry, 240);
    image.bytes[static_cast<qsizetype>(image.offsets[200] + 6)] ^= 0x01;
    const auto refusing = [&](std::size_t frame) {
        return [offset = static_cast<std::int64_t>(image.offsets[frame])](const Frame& f) {
            if (f.offset == offset) {
                throw LodexError(QStringLiteral("refused"));
            }
        };
    };
    for (const int threads : {1, 2, 5}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        std::mutex seenLock;
        std::map<std::int64_t, int> seen; // offset -> visits
        const auto decode = [&](const DecodedFrameVisitor& visit) {
            return FrameHelper::decodeFrames(reinterpret_cast<const std::uint8_t*>(image.bytes.constData()),
                                             static_cast<std::size_t>(image.bytes.size()), registry, threads, visit);
        };
        const auto counted = decode([&](const Frame& f) {
            const std::lock_guard lock(seenLock);
            ++seen[f.offset];
        });
        for (std::size_t f = 0; f < 200; ++f) {
            EXPECT_EQ(seen[static_cast<std::int64_t>(image.offsets[f])], 1) << "frame " << f;
        }
        for (std::size_t f = 201; f < 240; ++f) {
            EXPECT_EQ(seen[static_cast<std::int64_t>(image.offsets[f])], 1) << "frame " << f;
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](const auto& e) { return e.second == 1; }));
        EXPECT_EQ(counted.damagedAt(), static_cast<std::int64_t>(image.offsets[200]));
        EXPECT_EQ(errorOf([&] { decode(refusing(150)); }), QStringLiteral("refused"));
        EXPECT_EQ(errorOf([&] { decode(refusing(220)); }), QStringLiteral("refused"));
    }
}

// A box opens on its own thread and helpers while the window loads: every one
// of them runs behind the thread that asked, and level with each other, so
// that no part of the decoding waits long on the rest.
TEST(LodexFrameDecoding, TheDecodingThreadsRunBehindTheOthersAndLevelWithEachOther)
{
    const int asking = threadPriority();
    int lowered = asking;
    std::thread([&lowered] {
        lowerThreadPriority();
        lowered = threadPriority();
    }).join();
    if (lowered >= asking) {
        GTEST_SKIP() << "this process already runs at the lowest priority";
    }
    TypeRegistryImpl registry;
    registerBuiltinAdapters(registry);
    registry.registerAdapter(std::make_shared<test::TestRecordAdapter>());
    const Image image = makeImage(registry, 240);
    std::mutex seenLock;
    std::map<std::thread::id, int> priorities;
    {
        SerialQueue boxThread;
        boxThread.post([&] {
            FrameHelper::decodeFrames(reinterpret_cast<const std::uint8_t*>(image.bytes.constData()),
                                      static_cast<std::size_t>(image.bytes.size()), registry, 3,
                                      [&](const Frame&) {
                                          const std::lock_guard lock(seenLock);
                                          priorities[std::this_thread::get_id()] = threadPriority();
                                      });
        });
        boxThread.waitIdle();
    }
    ASSERT_EQ(priorities.size(), 3U);
    for (const auto& [thread, priority] : priorities) {
        EXPECT_EQ(priority, lowered);
    }
    EXPECT_EQ(threadPriority(), asking);
}

TEST(LodexFrameDecoding, EmptyImageAndImageOfLessThanOneFrame)
{
    TypeRegistryImpl registry;
    for (const int threads : {1, 4}) {
        const auto empty = FrameHelper::decodeFrames(nullptr, 0, registry, threads);
        EXPECT_TRUE(empty.frames.live.empty());
        EXPECT_EQ(empty.damagedAt(), -1);
        const std::uint8_t three[] = {0x0d, 0x00, 0x00};
        const auto shortTail = FrameHelper::decodeFrames(three, sizeof three, registry, threads);
        EXPECT_TRUE(shortTail.frames.live.empty());
        EXPECT_EQ(shortTail.damagedAt(), 0);
    }
}

// Openings that run together share the processors: the first takes what it
// asks for, the next what is left, and always at least its own thread.
TEST(LodexFrameDecoding, DecodingsRunningTogetherShareTheProcessors)
{
    DecodingThreads budget;
    {
        const auto first = budget.take(3, 4);
        EXPECT_EQ(first.threads(), 3);
        const auto second = budget.take(4, 4);
        EXPECT_EQ(second.threads(), 1);
        const auto third = budget.take(4, 4);
        EXPECT_EQ(third.threads(), 1);
    }
    const auto alone = budget.take(4, 4);
    EXPECT_EQ(alone.threads(), 4);
    EXPECT_EQ(budget.take(0, 4).threads(), 1);
    DecodingThreads another;
    EXPECT_EQ(another.take(8, 2).threads(), 2);
}

#if defined(__linux__)
// A process bound to fewer processors than the machine has (a CI runner's
// share, taskset) splits its decoding over those only.
TEST(LodexFrameDecoding, UsableProcessorsFollowTheAffinityMask)
{
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int bound = usableProcessors();
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(usableProcessors(), CPU_COUNT(&before));
}
#endif

} // namespace
