// Opening, replay and recovery, compaction, clearing and locking of box
// files, including the faults injected through the file system.
#include "store_fixture.h"

#include "lodex/format/binary_reader_impl.h"
#include "lodex/format/binary_writer_impl.h"
#include "support/test_paths.h"

#include <QProcess>
#include <QSemaphore>

#include <atomic>
#include <map>

using namespace lodex;
using namespace lodex::test;

namespace {

// Builds the bytes of a box file holding one put frame per entry, in the given order. The writer
// gets no engine, which is enough for plain values; tests that store a TestRecord pass their
// engine for its adapter. Frames stand on their own, so the results of several calls can be joined
// with + into one file image.
QByteArray frames(const std::vector<std::pair<Key, Value>>& entries)
{
    BinaryWriterImpl writer(nullptr);
    for (const auto& [k, v] : entries) {
        writer.writeFrame(Frame(k, v));
    }
    return writer.toBytes();
}

// The counterpart for deletion frames. A key that was never put is allowed here: it still gives a
// frame, which lets a test replay a deletion of something absent.
QByteArray deletions(const std::vector<Key>& keys)
{
    BinaryWriterImpl writer(nullptr);
    for (const auto& k : keys) {
        writer.writeFrame(Frame::deletion(k));
    }
    return writer.toBytes();
}

// The test record's adapter that, at its first read, asks the UI thread to
// run an event and waits for it: a decoding that holds the UI thread waits in
// vain.
class UiThreadCheckingAdapter : public TestRecordAdapter {
public:
    // May be called from several decoding threads, so the atomic exchange lets exactly one call do
    // the check; the others go straight to the real decoding. The check does not change the record
    // that is read.
    std::shared_ptr<TestRecord> read(BinaryReader& reader) override
    {
        if (!m_asked.exchange(true)) {
            // Qt::QueuedConnection makes the lambda run only when the application object's thread
            // returns to its event loop. If this read is itself running on that thread, or that
            // thread is blocked waiting for the decoding, the release cannot happen.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { m_served.release(); }, Qt::QueuedConnection);
            // A bound for a held UI thread, not a wait for the event.
            constexpr int kHeldAfterMs = 5000;
            // Either the event ran and released the semaphore, giving true, or the wait timed out,
            // giving false. The timeout turns a held UI thread into a failed expectation instead
            // of a test that hangs.
            m_uiThreadServed = m_served.tryAcquire(1, kHeldAfterMs);
        }
        return TestRecordAdapter::read(reader);
    }
    bool uiThreadServed() const { return m_uiThreadServed; }

private:
    std::atomic<bool> m_asked{false};
    std::atomic<bool> m_uiThreadServed{false};
    QSemaphore m_served;
};

} // namespace

using LodexEngine = StoreTest;

// Stores one record, then opens the same box through a second engine whose adapter does the
// checking. The record must exist on disk first, as an empty box would decode nothing and never
// call the adapter.
TEST_F(LodexEngine, TheUiThreadServesItsEventsWhileABoxIsDecoded)
{
    {
        auto records = await(m_engine->openBox<TestRecord>(QStringLiteral("records")));
        await(records.put("1", std::make_shared<TestRecord>(QStringLiteral("1"), QStringLiteral("t"))));
    }
    // The first engine has to give up the box and its lock before another engine can open the same
    // file.
    await(m_engine->close());
    // Built directly, so that the checking adapter can be registered for TestRecord before the box
    // is opened.
    m_engine = std::make_unique<LodexImpl>(m_fs);
    m_engine->init(m_dir.path());
    auto adapter = std::make_shared<UiThreadCheckingAdapter>();
    m_engine->registerAdapter(adapter);
    auto records = await(m_engine->openBox<TestRecord>(QStringLiteral("records")));
    EXPECT_TRUE(adapter->uiThreadServed()) << "the views compiling at start wait on the UI thread";
    ASSERT_NE(records.get("1"), nullptr);
    EXPECT_EQ(records.get("1")->title, QStringLiteral("t"));
}

// Both openings are started before either is awaited, so the second one finds the first still
// under way. They must end in one shared implementation: two of them would append to the same file
// without knowing of each other.
TEST_F(LodexEngine, NamesAreLowerCasedAndConcurrentOpeningsShareOne)
{
    auto first = m_engine->openBox<Value>(QStringLiteral("Activities"));
    auto second = m_engine->openBox<Value>(QStringLiteral("activities"));
    auto a = await(std::move(first));
    auto b = await(std::move(second));
    EXPECT_EQ(&a.impl(), &b.impl());
    EXPECT_EQ(a.name(), QStringLiteral("activities"));
    EXPECT_TRUE(QFileInfo::exists(file("activities.lodex")));
    EXPECT_TRUE(QFileInfo::exists(file("activities.lock")));
    EXPECT_TRUE(m_engine->isBoxOpen(QStringLiteral("ACTIVITIES")));
}

// The type check applies to the lookup of an open box and to a second opening alike, and the name
// is compared in lower case in both. The first reports by throwing, the second through its future.
TEST_F(LodexEngine, BoxLookupErrors)
{
    EXPECT_EQ(errorOf([&] { m_engine->box<Value>(QStringLiteral("nothing")); }),
              QStringLiteral("Box not found. Did you forget to call Lodex.openBox()?"));
    await(m_engine->openBox<TestRecord>(QStringLiteral("Records")));
    EXPECT_EQ(errorOf([&] { m_engine->box<Value>(QStringLiteral("records")); }),
              QStringLiteral("The box \"records\" is already open and of type Box<TestRecord>."));
    EXPECT_EQ(failureOf(m_engine->openBox<Value>(QStringLiteral("RECORDS"))),
              QStringLiteral("The box \"records\" is already open and of type Box<TestRecord>."));
    LodexImpl uninitialised(m_fs);
    EXPECT_EQ(failureOf(uninitialised.openBox<Value>(QStringLiteral("x"))),
              QStringLiteral("You need to initialize Lodex or provide a path to store the box."));
}

// Four frames for three keys: a=1, b=2, a=3 and c=1. The later a wins, which leaves three entries
// and one superseded frame, and a sound file is replayed without any console notice.
TEST_F(LodexEngine, ReplaysFramesAndCountsSupersededOnes)
{
    writeFile("box.lodex", frames({{"a", 1}, {"b", 2}, {"a", 3}}) + frames({{"c", 1}}));
    ConsoleCapture console;
    auto box = open();
    EXPECT_EQ(console.take(), QString());
    EXPECT_EQ(box.get("a"), Value(3));
    EXPECT_EQ(box.length(), 3);
    EXPECT_EQ(box.deletedEntries(), 1);
}

TEST_F(LodexEngine, ReplayedBoxKeepsKeyOrderAndCompactsToItsLiveFrames)
{
    // Deleted, re-put and overwritten keys, a deletion of an absent key and
    // both key kinds, out of key order.
    writeFile("box.lodex", frames({{"b", 1}, {3, 1}, {"a", 1}}) + deletions({"b"}) + frames({{"ab", 2}, {"b", 3}}) +
                               frames({{"a", 4}}) + deletions({"zz"}) + frames({{2, "x"}}) + deletions({3}));
    // Replay leaves 2, "a", "ab" and "b", with the integer key ahead of the strings. Three puts
    // were superseded: the first "b" by its deletion, "a"=1 by "a"=4, and 3 by its deletion. The
    // deletion frames are not counted themselves, nor is the deletion of the absent "zz", so ten
    // frames give a count of 3 and not 6.
    auto box = open();
    const std::vector<std::pair<Key, Value>> live = {{2, "x"}, {"a", 4}, {"ab", 2}, {"b", 3}};
    EXPECT_EQ(box.toMap(), live);
    EXPECT_EQ(box.deletedEntries(), 3);
    EXPECT_TRUE(box.containsKey("ab"));
    EXPECT_FALSE(box.containsKey(3));

    await(box.compact());
    EXPECT_EQ(bytesOf("box.lodex"), frames({{"ab", 2}, {"b", 3}, {"a", 4}, {2, "x"}}))
        << "the live frames in their file order";
    // Appended after the compaction, so the reopening also proves that the box went on writing to
    // the new file.
    await(box.put("c", 5));
    auto again = reopen();
    EXPECT_EQ(again.length(), 5);
    EXPECT_EQ(again.get("c"), Value(5));
    EXPECT_EQ(again.deletedEntries(), 0);
}

TEST_F(LodexEngine, FramesBehindDamageAreNotCopiedByCompaction)
{
    // The superseded "a"=1 stands at the start, so compaction has something to leave out besides
    // the torn tail. Only "b" and the second "a" may be in the result, copied from their own
    // offsets.
    const auto good = frames({{"a", 1}, {"b", 2}, {"a", 3}});
    const auto torn = frames({{"c", 3}}).left(9);
    writeFile("box.lodex", good + torn);
    ConsoleCapture console;
    auto box = open();
    EXPECT_EQ(console.take(), QStringLiteral("Recovering corrupted box.\n"));
    await(box.compact());
    EXPECT_EQ(bytesOf("box.lodex"), frames({{"b", 2}, {"a", 3}}));
    EXPECT_EQ(reopen().length(), 2);
}

TEST_F(LodexEngine, LargeBoxOpensWholeWithItsTornTailCutAndCompactsToItsLiveFrames)
{
    // Megabytes of records: the file mapped rather than read, and decoded on
    // several threads where the machine has them. Keys are overwritten across the whole file, some deleted, and the
    // last frame is torn.
    constexpr int kKeys = 9000;
    constexpr int kFrames = 12000;
    const QString filler(180, QLatin1Char('x'));
    BinaryWriterImpl writer(m_engine.get());
    std::map<QString, QString> expected;
    for (int i = 0; i < kFrames; ++i) {
        // 7 and 9000 share no factor, so the first 9000 steps visit each key once, scattered over
        // the key range, and steps 9000 to 11999 come back to the first 3000 of those. Padding to
        // five digits makes string order equal number order.
        const QString key = QStringLiteral("key-%1").arg((i * 7) % kKeys, 5, 10, QLatin1Char('0'));
        // A key can only be present from step 9000 on, so earlier multiples of 97 are ordinary
        // puts. From 9021 to 11931 there are 31 multiples, none of whose keys is put again, which
        // leaves 9000 - 31 = 8969 live records.
        if (i % 97 == 0 && expected.count(key)) {
            writer.writeFrame(Frame::deletion(key));
            expected.erase(key);
            continue;
        }
        const QString title = QStringLiteral("заголовок %1 ").arg(i) + filler;
        writer.writeFrame(Frame(key, Value::object(std::make_shared<TestRecord>(key, title))));
        expected[key] = title;
    }
    const QByteArray good = writer.toBytes();
    // Guards the premise of the test: if the records were made smaller, the file could fall below
    // the size at which the large-file path is taken and the test would pass without exercising
    // it.
    ASSERT_GT(good.size(), 2 * 1024 * 1024);
    const QByteArray torn = frames({{"zzz", 1}}).left(10);
    writeFile("box.lodex", good + torn);

    ConsoleCapture console;
    auto box = await(m_engine->openBox<TestRecord>(QStringLiteral("box")));
    EXPECT_EQ(console.take(), QStringLiteral("Recovering corrupted box.\n"));
    // The file is back to its length before the torn frame, so the next append lands directly
    // behind the last whole frame.
    EXPECT_EQ(sizeOf("box.lodex"), good.size());
    EXPECT_EQ(bytesOf(damagedFileOf("box")), torn) << "the dropped bytes are kept";
    ASSERT_EQ(box.length(), static_cast<std::int64_t>(expected.size()));
    const auto values = box.values();
    // The map is sorted by the same strings as the box's keys, so both can be walked in step. The
    // length check above is an ASSERT because a longer box would run the iterator past the end.
    auto it = expected.begin();
    for (const auto& record : values) {
        ASSERT_EQ(record->id, it->first) << "key order";
        EXPECT_EQ(record->title, it->second);
        EXPECT_EQ(record->key(), std::optional<Key>(it->first)) << "bound to its key";
        ++it;
    }

    await(box.compact());
    // A frame's length depends on its key and value and not on where it stands, so encoding each
    // expected record afresh gives the exact size of a compacted file.
    std::int64_t liveBytes = 0;
    for (const auto& [key, title] : expected) {
        liveBytes += BinaryWriterImpl(m_engine.get()).writeFrame(
            Frame(key, Value::object(std::make_shared<TestRecord>(key, title))));
    }
    EXPECT_EQ(sizeOf("box.lodex"), liveBytes) << "the live frames and nothing else";
    makeEngine();
    auto again = await(m_engine->openBox<TestRecord>(QStringLiteral("box")));
    EXPECT_EQ(again.length(), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(again.deletedEntries(), 0);
    EXPECT_EQ(again.get(expected.rbegin()->first)->title, expected.rbegin()->second);
}

// No bytes means no frames, which is an ordinary empty box and not damage: no recovery notice is
// printed.
TEST_F(LodexEngine, EmptyFileOpensQuietly)
{
    writeFile("box.lodex", {});
    ConsoleCapture console;
    auto box = open();
    EXPECT_EQ(console.take(), QString());
    EXPECT_EQ(box.length(), 0);
}

TEST_F(LodexEngine, HalfWrittenTailIsKeptAsideAndCutOff)
{
    // A frame with a one-letter key and a number takes 20 bytes, so the good part is 40 bytes and
    // the tail is 9 bytes of a third frame. Those 9 bytes must move to the damaged file, and the
    // box file must shrink back to 40.
    const auto good = frames({{"a", 1}, {"b", 2}});
    const auto torn = frames({{"c", 3}}).left(9);
    writeFile("box.lodex", good + torn);
    ConsoleCapture console;
    auto box = open();
    EXPECT_EQ(console.take(), QStringLiteral("Recovering corrupted box.\n"));
    EXPECT_EQ(box.length(), 2);
    EXPECT_EQ(sizeOf("box.lodex"), good.size());
    EXPECT_EQ(bytesOf(damagedFileOf("box")), torn) << "the dropped bytes are kept";
    await(box.put("d", 4));
    EXPECT_EQ(bytesOf("box.lodex").left(good.size()), good);
    EXPECT_EQ(reopen().get("d"), Value(4)) << "the next put is appended after the good frames";
}

// One flipped bit in a box of 2,000 records, near the start or halfway: only
// the record it hit is set aside, told, and kept in a dated file; the box
// file is written again without it, so the next opening finds nothing.
TEST_F(LodexEngine, FlippedBitSetsAsideOnlyItsRecordAndKeepsEveryFrameBehindIt)
{
    // The start offset of each frame is recorded while writing, so the tests below can work out
    // which frame a damaged byte belongs to and cut exactly that frame out of the image.
    constexpr int kRecords = 2000;
    BinaryWriterImpl writer(nullptr);
    std::vector<std::int64_t> starts;
    for (int i = 0; i < kRecords; ++i) {
        starts.push_back(writer.offset());
        writer.writeFrame(Frame(Key(QStringLiteral("activity-%1").arg(i, 4, 10, QLatin1Char('0'))),
                                Value(QStringLiteral("занятие %1").arg(i).repeated(4))));
    }
    const QByteArray good = writer.toBytes();
    for (const qsizetype at : {qsizetype(40), good.size() / 2}) {
        SCOPED_TRACE(at);
        // upper_bound finds the first frame starting after the byte, and the one before it
        // contains the byte. Byte 40 lies inside frame 0, so the result is 1 - 1 = 0. The last
        // frame has no successor, so its end is the end of the image.
        const auto hit = std::upper_bound(starts.begin(), starts.end(), at) - starts.begin() - 1;
        const auto hitEnd = hit + 1 < kRecords ? starts[hit + 1] : good.size();
        QByteArray damaged = good;
        // Flips a single bit and keeps the length, so the frames behind it stay at their offsets.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        writeFile("box.lodex", damaged);
        // The second round would otherwise find the name taken by the first one's file, and the
        // damaged bytes would go to a file with another name.
        QFile::remove(file(damagedFileOf("box")));
        makeEngine();
        {
            ConsoleCapture console;
            auto box = open();
            EXPECT_EQ(console.take(), QStringLiteral("Recovering corrupted box.\n"));
            EXPECT_EQ(box.length(), kRecords - 1);
            EXPECT_FALSE(box.containsKey(QStringLiteral("activity-%1").arg(hit, 4, 10, QLatin1Char('0'))));
            // The very last record must survive: it shows that reading resumed behind the damaged
            // frame and went on to the end of the file.
            EXPECT_TRUE(box.containsKey(QStringLiteral("activity-1999")));
            const auto reports = m_engine->damageReports();
            ASSERT_EQ(reports.size(), 1U);
            EXPECT_EQ(reports[0].box, QStringLiteral("box"));
            EXPECT_EQ(reports[0].frames, 1);
            EXPECT_EQ(reports[0].keptFile, file(damagedFileOf("box")));
        }
        // The file set aside holds the whole frame, damage included, and nothing of its
        // neighbours. Together with the next check this accounts for every byte of the damaged
        // image.
        EXPECT_EQ(bytesOf(damagedFileOf("box")), damaged.mid(starts[hit], hitEnd - starts[hit]));
        EXPECT_EQ(bytesOf("box.lodex"), good.left(starts[hit]) + good.mid(hitEnd)) << "written again without it";
        EXPECT_FALSE(QFile::exists(file("box.lodexc")));

        // The box is still open in the engine although the handle above is gone. This put replaces
        // the lost record in the count, so the lengths below are again kRecords: 1999 sound
        // records and the new one.
        await(m_engine->box<Value>(QStringLiteral("box")).put("new", 1));
        ConsoleCapture console;
        auto again = reopen();
        EXPECT_EQ(console.take(), QString()) << "nothing is found twice";
        EXPECT_TRUE(m_engine->damageReports().empty());
        EXPECT_EQ(again.length(), kRecords);
        await(again.compact());
        EXPECT_EQ(reopen().length(), kRecords);
    }

    // The rewrite refused (a full disk): the box still opens with every sound
    // frame, the file keeps its damage, and the next opening takes it out.
    QByteArray damaged = good;
    damaged[40] = static_cast<char>(damaged[40] ^ 0x10);
    writeFile("box.lodex", damaged);
    makeEngine();
    // Refuses one creation of the copy through which the box file is rewritten. Being a single
    // failure, it is used up by this opening, and the next one can complete the rewrite.
    m_fs->failCreateCopy = 1;
    {
        ConsoleCapture console;
        EXPECT_EQ(open().length(), kRecords - 1);
        console.take();
    }
    EXPECT_EQ(bytesOf("box.lodex"), damaged);
    ConsoleCapture console;
    EXPECT_EQ(reopen().length(), kRecords - 1);
    EXPECT_EQ(console.take(), QStringLiteral("Recovering corrupted box.\n"));
    // Byte 40 belongs to the first frame, so the repaired file is shorter by exactly the distance
    // between the first two starts.
    EXPECT_EQ(bytesOf("box.lodex").size(), good.size() - (starts[1] - starts[0]));
    // The file set aside in the loop's last round has not been removed, so its name is taken.
    // Earlier findings must not be overwritten, hence the numbered name.
    EXPECT_TRUE(QFile::exists(file(damagedFileOf("box").replace(QStringLiteral(".damaged"), QStringLiteral("-2.damaged")))))
        << "a second finding at the same time gets a file of its own";
}

// Records of one length, 320 bytes, so that a stretch of zeros costs a
// known number of them: frame 64 starts on a page boundary (20480) and a
// page cuts frames elsewhere.
QByteArray uniformRecords(int count, int from = 0)
{
    constexpr std::int64_t kLength = 320;
    const auto frameOf = [](int i, qsizetype filler) {
        return Frame(Key(QStringLiteral("activity-%1").arg(i, 4, 10, QLatin1Char('0'))),
                     Value(QString(filler, QLatin1Char('x'))));
    };
    // Measures a frame with an empty value. Each filler letter adds one byte, so kLength - base
    // letters bring every frame to 320 bytes; this relies on the keys all having the same length,
    // which the four-digit padding gives for numbers up to 9999.
    const auto base = BinaryWriterImpl(nullptr).writeFrame(frameOf(0, 0));
    BinaryWriterImpl writer(nullptr);
    for (int i = from; i < from + count; ++i) {
        EXPECT_EQ(writer.writeFrame(frameOf(i, kLength - base)), kLength);
    }
    return writer.toBytes();
}

// Must format a number exactly as uniformRecords does, or the lookups below would miss records
// that are there.
QString recordKey(int i)
{
    return QStringLiteral("activity-%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Zeros where a failing disk leaves them cost the frames they touch and no
// other; sound frames behind them are all kept. Zeros running to the end of
// the file are a write that never landed: cut off without a word. Bytes
// that cannot be read up to the end are set aside, but what stood behind
// them is not known.
TEST_F(LodexEngine, ZerosAndUnreadableBytesCostOnlyTheFramesTheyTouch)
{
    constexpr int kRecords = 200;
    constexpr qsizetype kLength = 320;
    const QByteArray good = uniformRecords(kRecords);
    ASSERT_EQ(good.size(), kRecords * kLength);
    // Every byte lies between 1 and 251, so the garbage has no zero in it and cannot be taken for
    // a stretch that was never written. The formula gives the same bytes on every run.
    QByteArray garbage(100 * 1024, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i) {
        garbage[i] = static_cast<char>((i * 7919 + 13) % 251 + 1);
    }
    // Overwrites in place without changing the length, so frames behind the zeros keep their
    // offsets and a page number can be turned into record numbers by dividing by 320.
    const auto zeroed = [&good](qsizetype from, qsizetype length) {
        QByteArray bytes = good;
        bytes.replace(from, length, QByteArray(length, '\0'));
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray file;
        int firstLost; // the records lost, [firstLost, endLost)
        int endLost;
        bool reported;
        // Not always the number of records lost: where the end of the damage is unknown, it is an
        // estimate from the amount of bytes dropped.
        int frames; // in the report
        bool restIsSound;
        QByteArray after; // the box file once opened
    };
    // A hole loses the frames from the one containing its first byte to the one containing its
    // last. Page 8192 to 12288 starts in frame 25 (8192 / 320 = 25.6) and ends in frame 38 (38.4),
    // so 25 to 38 go, 14 in all. With garbage from 8192 on, the drop begins at frame 25's start,
    // 8000: 192 + 102400 bytes, rounded to the nearest 320, count as 321 frames. With no sound
    // record to measure by, the count is 0.
    const std::vector<Case> cases{
        {"first page zeroed", zeroed(0, 4096), 0, 13, true, 13, true, good.mid(13 * kLength)},
        {"page at a mid-file frame start zeroed", zeroed(20480, 4096), 64, 77, true, 13, true,
         good.left(64 * kLength) + good.mid(77 * kLength)},
        {"page inside a frame zeroed", zeroed(8192, 4096), 25, 39, true, 14, true,
         good.left(25 * kLength) + good.mid(39 * kLength)},
        {"two pages from a frame start zeroed", zeroed(20480, 8192), 64, 90, true, 26, true,
         good.left(64 * kLength) + good.mid(90 * kLength)},
        {"zeros from a frame start to the end", zeroed(190 * kLength, 10 * kLength), 190, kRecords, false, 0, true,
         good.left(190 * kLength)},
        {"zeros behind the last frame", good + QByteArray(5000, '\0'), kRecords, kRecords, false, 0, true, good},
        {"last frame cut short", good.left(good.size() - 100), kRecords - 1, kRecords, true, 1, false,
         good.left(good.size() - kLength)},
        // Measured as records of the length around them.
        {"garbage from a page on to the end", good.left(8192) + garbage, 25, kRecords, true,
         static_cast<int>((8192 - 25 * kLength + garbage.size() + kLength / 2) / kLength), false,
         good.left(25 * kLength)},
        {"box replaced by garbage", garbage, 0, kRecords, true, 0, false, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("box.lodex", c.file);
        QFile::remove(file(damagedFileOf("box")));
        makeEngine();
        ConsoleCapture console;
        auto box = open();
        // The notice is printed for every case, zeros that are merely cut off included. What tells
        // those apart is the absence of a damage report and of a file set aside.
        EXPECT_EQ(console.take(), QStringLiteral("Recovering corrupted box.\n"));
        EXPECT_EQ(box.length(), kRecords - (c.endLost - c.firstLost));
        for (int i = 0; i < kRecords; ++i) {
            // Each record is looked up, as the right length alone could hide one record lost too
            // many and another kept wrongly.
            ASSERT_EQ(box.containsKey(recordKey(i)), i < c.firstLost || i >= c.endLost) << "record " << i;
        }
        const auto reports = m_engine->damageReports();
        EXPECT_EQ(bytesOf("box.lodex"), c.after);
        if (!c.reported) {
            EXPECT_TRUE(reports.empty());
            EXPECT_FALSE(QFile::exists(file(damagedFileOf("box")))) << "nothing is set aside";
        } else {
            ASSERT_EQ(reports.size(), 1U);
            EXPECT_EQ(reports[0].frames, c.frames);
            EXPECT_EQ(reports[0].restIsSound, c.restIsSound);
            EXPECT_EQ(reports[0].keptFile, file(damagedFileOf("box")));
            // What was set aside is what the box file lost.
            EXPECT_EQ(bytesOf(damagedFileOf("box")).size() + c.after.size(), c.file.size());
        }
        await(box.put("new", 1));
        ConsoleCapture again;
        // The put above must land on the frame boundary left by the repair. If stray bytes were
        // still there, this opening would print the notice again or lose the new record.
        EXPECT_EQ(reopen().length(), kRecords - (c.endLost - c.firstLost) + 1);
        EXPECT_EQ(again.take(), QString()) << "nothing is found twice";
    }
}

// A frame whose checksum holds but whose type is unknown is not damage: the data is intact and
// only the program lacks the adapter. Cutting it out would destroy a good record, so the opening
// fails as a whole and the file keeps every byte.
TEST_F(LodexEngine, FrameThatDecodesBadlyFailsTheOpeningAndLeavesTheFile)
{
    // Good checksum, but type byte 37 has no adapter in a fresh engine.
    auto bytes = frames({{"a", 1}});
    // Uses the fixture's engine, whose adapter can encode the record, before that engine is
    // replaced by one without the adapter.
    BinaryWriterImpl writer(m_engine.get());
    writer.writeFrame(Frame("r", Value::object(std::make_shared<TestRecord>(QStringLiteral("r"), QString()))));
    bytes += writer.toBytes();
    writeFile("box.lodex", bytes);
    m_engine = std::make_unique<LodexImpl>(m_fs);
    m_engine->init(m_dir.path());
    EXPECT_EQ(failureOf(m_engine->openBox<Value>(QStringLiteral("box"))),
              QStringLiteral("Cannot read, unknown typeId: 37. Did you forget to register an adapter?"));
    processEvents();
    m_engine.reset(); // lets the half-open box release its lock
    EXPECT_EQ(bytesOf("box.lodex"), bytes);
    makeEngine();
    EXPECT_EQ(open().length(), 2) << "with the adapter registered the same file opens";
}

TEST_F(LodexEngine, InterruptedCompactionFiles)
{
    // A copy with no box file beside it is taken over as the box file, with a notice, and its own
    // name disappears.
    writeFile("tags.lodexc", frames({{"t", 1}}));
    ConsoleCapture console;
    auto tags = open(QStringLiteral("tags"));
    EXPECT_EQ(console.take(), QStringLiteral("Restoring compacted file.\n"));
    EXPECT_EQ(tags.get("t"), Value(1));
    EXPECT_FALSE(QFileInfo::exists(file("tags.lodexc")));

    // With both files present the box file counts, since the copy never got to replace it and may
    // be unfinished. The copy is deleted and its contents are not merged in.
    writeFile("both.lodex", frames({{"old", 1}}));
    writeFile("both.lodexc", frames({{"copy", 1}}));
    auto both = open(QStringLiteral("both"));
    EXPECT_TRUE(both.containsKey("old"));
    EXPECT_FALSE(QFileInfo::exists(file("both.lodexc")));
}

TEST_F(LodexEngine, CompactionThresholds)
{
    struct Case {
        int keys;
        int overwrites;
        bool compacts;
    };
    // Both an absolute number and a share of dead frames matter. 60 dead frames do not compact
    // even a box of one key, and 61 do. 61 dead over 1000 keys are about 6 percent and stay, while
    // 151 over 1000, about 15 percent, are enough.
    const std::vector<Case> cases = {{1, 60, false}, {1, 61, true}, {100, 61, true}, {1000, 61, false}, {1000, 151, true}};
    int n = 0;
    for (const auto& c : cases) {
        const auto name = QStringLiteral("c%1").arg(n++);
        auto box = open(name);
        std::vector<std::pair<Key, Value>> initial;
        for (int i = 0; i < c.keys; ++i) {
            initial.emplace_back(QStringLiteral("k%1").arg(i), i);
        }
        await(box.putAll(initial));
        for (int i = 0; i < c.overwrites; ++i) {
            // With more keys than overwrites, each put stores the value its key already has. It
            // still writes a frame and leaves the old one dead, so it counts like any other
            // overwrite.
            await(box.put(QStringLiteral("k%1").arg(i % c.keys), i));
        }
        const auto frameSize = 1 + 4 + 9 + 1 + 8 + 4; // "kN" keys vary; compare against a rewrite
        (void)frameSize;
        if (c.compacts) {
            // Zero also fixes the moment: had compaction run on an earlier put, the overwrites
            // after it would be counted here. So it ran on the last one, and one dead frame fewer
            // was not enough.
            EXPECT_EQ(box.deletedEntries(), 0) << c.keys << "/" << c.overwrites;
            std::int64_t live = 0;
            for (const auto& f : box.impl().keystore().frames()) {
                live += f->length;
            }
            EXPECT_EQ(sizeOf(name + QStringLiteral(".lodex")), live) << "only the live frames remain";
        } else {
            EXPECT_EQ(box.deletedEntries(), c.overwrites) << c.keys << "/" << c.overwrites;
        }
        auto again = reopen(name);
        EXPECT_EQ(again.length(), c.keys);
        EXPECT_EQ(again.get(QStringLiteral("k%1").arg((c.overwrites - 1) % c.keys)), Value(c.overwrites - 1));
    }
}

// Compaction copies runs of neighbouring live frames in one piece, inside
// the system where it can (the platform's file system) and through a buffer
// otherwise (the fault-injecting one): either way the new file must be the
// live frames byte for byte in their old file order, as a frame-by-frame copy
// makes it.
TEST_F(LodexEngine, CompactionCopiesTheLiveFramesInFileOrderByteForByte)
{
    const std::vector<std::pair<const char*, std::shared_ptr<FileSystem>>> systems = {
        {"in-system copy", defaultFileSystem()}, {"buffered copy", m_fs}};
    for (const auto& [label, fs] : systems) {
        SCOPED_TRACE(label);
        QTemporaryDir dir;
        LodexImpl engine(fs);
        engine.init(dir.path());
        auto box = await(engine.openBox<Value>(QStringLiteral("runs")));
        // Batches that overwrite some keys, delete others and put values
        // larger than a copy buffer, so live frames lie in runs of every size.
        for (int round = 0; round < 6; ++round) {
            std::vector<std::pair<Key, Value>> batch;
            // The start and the step change with the round, so each batch overwrites a different
            // pattern of keys: round 0 puts all 40, round 1 every second one from 1, round 2 every
            // third from 2.
            for (int i = round % 3; i < 40; i += 1 + round % 4) {
                batch.emplace_back(QStringLiteral("k%1").arg(i), QStringLiteral("r%1-%2").arg(round).arg(i));
            }
            // The integer keys 0 to 5 are each put once and never deleted, so the 700000-letter
            // value of round 2 is sure to be live and must be copied whole.
            batch.emplace_back(Key(round), QString(round == 2 ? 700000 : 10, QLatin1Char('x')));
            await(box.putAll(batch));
            std::vector<Key> gone;
            for (int i = round; i < 40; i += 7) {
                gone.emplace_back(QStringLiteral("k%1").arg(i));
            }
            await(box.deleteAll(gone));
        }
        const QString path = dir.filePath(QStringLiteral("runs.lodex"));
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray old = before.readAll();
        before.close();

        // Each key's last frame, unless a deletion; in file order.
        BinaryReaderImpl reader(reinterpret_cast<const std::uint8_t*>(old.constData()),
                                static_cast<std::size_t>(old.size()), &engine);
        std::map<Key, Frame> last;
        while (auto frame = reader.readFrame()) {
            if (frame->deleted) {
                last.erase(frame->key);
            } else {
                last[frame->key] = *frame;
            }
        }
        std::vector<Frame> live;
        for (const auto& [key, frame] : last) {
            live.push_back(frame);
        }
        // The map yields frames in key order, while the compacted file must have them in the order
        // of their old offsets.
        std::sort(live.begin(), live.end(), [](const Frame& a, const Frame& b) { return a.offset < b.offset; });
        QByteArray expected;
        for (const auto& f : live) {
            expected += old.mid(f.offset, f.length);
        }
        const auto entries = box.toMap();

        await(box.compact());
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), expected);
        after.close();
        await(box.put("tail", 1)); // lands behind the copied frames
        await(box.close());
        auto again = await(engine.openBox<Value>(QStringLiteral("runs")));
        auto withTail = entries;
        // The other keys are integers or begin with "k", so "tail" sorts last and can be appended
        // without sorting the expected list again.
        withTail.emplace_back("tail", 1);
        EXPECT_EQ(again.toMap(), withTail);
        EXPECT_EQ(again.deletedEntries(), 0);
        await(engine.close());
    }
}

TEST_F(LodexEngine, CompactionOfAFileCutShortUnderneathFailsAndLeavesNoCopy)
{
    // Three frames of 20 bytes, of which the first "a" is dead. Cutting 5 bytes hits the live "a"
    // at the end, so the copy begins well and then runs out of source bytes.
    auto box = open();
    await(box.putAll({{"a", 1}, {"b", 2}}));
    await(box.put("a", 3));
    QFile f(file("box.lodex"));
    ASSERT_TRUE(f.resize(sizeOf("box.lodex") - 5)); // the last frame is cut
    EXPECT_EQ(failureOf(box.compact()), QStringLiteral("Could not compact box: Unexpected EOF."));
    EXPECT_FALSE(QFileInfo::exists(file("box.lodexc"))) << "the partial copy is removed";
    // The same error a second time shows that the first failure left the box able to start another
    // compaction, and not stuck with one marked as running.
    EXPECT_EQ(failureOf(box.compact()), QStringLiteral("Could not compact box: Unexpected EOF."))
        << "it is tried again";
    EXPECT_FALSE(QFileInfo::exists(file("box.lodexc")));
}

// A box file cut short by something else while the box is open: a later
// write would land behind a hole and be dropped with it at the next opening,
// so it is refused, and the opening reads what the file holds.
TEST_F(LodexEngine, WritesToAFileCutShortUnderneathAreRefusedNotLost)
{
    auto box = open();
    await(box.putAll({{"a", 1}, {"b", 2}}));
    const auto whole = sizeOf("box.lodex");
    QFile f(file("box.lodex"));
    // Two frames of 20 bytes are cut to 20, which is exactly the end of the first. That is why the
    // reopening finds a sound file with only "a" and prints nothing.
    ASSERT_TRUE(f.resize(whole / 2)); // the second frame is gone
    const QString refused = failureOf(box.put("c", 3));
    EXPECT_TRUE(refused.contains(QStringLiteral("cut short while open"))) << refused;
    EXPECT_FALSE(box.containsKey("c")) << "undone in memory";
    EXPECT_FALSE(failureOf(box.put("d", 4)).isEmpty()) << "and every later write";
    EXPECT_EQ(sizeOf("box.lodex"), whole / 2) << "nothing written past the end";
    ConsoleCapture console;
    auto again = reopen();
    EXPECT_EQ(console.take(), QString()) << "what is left is sound";
    EXPECT_EQ(again.keys(), std::vector<Key>{"a"});
}

// A compaction that fills the disk is logged, leaves no copy behind, and
// runs again at the next threshold once there is room.
TEST_F(LodexEngine, CompactionOnAFullDiskRunsAgainOnceThereIsRoom)
{
    auto box = open();
    const QString filler(200, QLatin1Char('x'));
    // 61 puts of one key leave 60 dead frames, the largest number that does not compact. The next
    // put makes 61 and sets off the compaction that is made to fail; the one after it finds 62 and
    // tries again.
    for (int i = 0; i < 61; ++i) {
        await(box.put("k", filler + QString::number(i)));
    }
    const auto grown = sizeOf("box.lodex");
    m_fs->failAppendsToCopy = 1;
    EXPECT_TRUE(failureOf(box.put("k", filler + QStringLiteral("61"))).isEmpty()) << "the batch itself is stored";
    EXPECT_FALSE(QFileInfo::exists(file("box.lodexc")));
    EXPECT_GT(sizeOf("box.lodex"), grown) << "not compacted";
    await(box.put("k", filler + QStringLiteral("62")));
    EXPECT_LT(sizeOf("box.lodex"), 2 * (filler.size() + 20)) << "compacted to its one frame once there was room";
    EXPECT_EQ(reopen().get("k"), Value(filler + QStringLiteral("62")));
}

TEST_F(LodexEngine, PutDuringCompactionIsAppendedToTheNewFile)
{
    auto box = open();
    for (int i = 0; i < 10; ++i) {
        await(box.put("k", i));
    }
    auto compaction = box.compact();
    // Made before the compaction is awaited. It must be readable at once and must reach the new
    // file: an append to the old one would vanish when the copy takes its place. The final 40
    // bytes are the single live "k" frame and "p".
    auto put = box.put("p", 1);
    EXPECT_EQ(box.get("p"), Value(1));
    await(std::move(compaction));
    await(std::move(put));
    EXPECT_EQ(sizeOf("box.lodex"), 2 * 20);
    auto again = reopen();
    EXPECT_EQ(again.get("k"), Value(9));
    EXPECT_EQ(again.get("p"), Value(1));
}

TEST_F(LodexEngine, CancelledPutAfterCompactionLeavesItsOldFrameOnDisk)
{
    auto box = open();
    await(box.put("k", QStringLiteral("kept")));
    await(box.put("other", 1));
    await(box.put("other", 2));
    // The compaction is started while "kept" is the stored value, and the put that replaces it
    // fails afterwards. Undoing that put makes the old frame live again, so the compaction must
    // have carried it over, and the restored entry must point to its place in the new file.
    auto compaction = box.compact();
    m_fs->failAppendsToBox = 1;
    auto put = box.put("k", QStringLiteral("lost"));
    await(std::move(compaction));
    EXPECT_FALSE(failureOf(std::move(put)).isEmpty());
    EXPECT_EQ(box.get("k"), Value(QStringLiteral("kept")));
    EXPECT_EQ(reopen().get("k"), Value(QStringLiteral("kept"))) << "the restored value is in the compacted file";
}

TEST_F(LodexEngine, FailedAppendIsCutBackOrFurtherWritesAreRefused)
{
    auto box = open();
    await(box.put("a", 1));
    const auto size = sizeOf("box.lodex");
    // The fault writes part of the batch before it fails, as a disk that fills up would. Without
    // cutting that part off, the later put of "d" would stand behind a broken frame.
    m_fs->appendHalfBeforeFailing = true;
    m_fs->failAppendsToBox = 1;
    EXPECT_FALSE(failureOf(box.putAll({{"b", 2}, {"c", 3}})).isEmpty());
    EXPECT_EQ(sizeOf("box.lodex"), size) << "the partial batch is cut off";
    await(box.put("d", 4));
    {
        ConsoleCapture console;
        auto again = reopen();
        EXPECT_EQ(console.take(), QString()) << "no damage in the file";
        EXPECT_EQ(again.length(), 2);
    }

    auto box2 = m_engine->box<Value>(QStringLiteral("box"));
    m_fs->failAppendsToBox = 1;
    // Now the cut fails as well, so the end of the file is no longer known to be a frame boundary.
    // The box therefore refuses the next put even though no fault is set for it, and takes "f" out
    // of memory again.
    m_fs->failTruncates = 1;
    EXPECT_FALSE(failureOf(box2.put("e", 5)).isEmpty());
    const auto refused = failureOf(box2.put("f", 6));
    EXPECT_TRUE(refused.contains(QStringLiteral("Writes to"))) << refused;
    EXPECT_FALSE(box2.containsKey("f"));
    EXPECT_EQ(reopen().length(), 2) << "the damaged tail is dropped at the next opening";
}

TEST_F(LodexEngine, FailedRenameOrReopenKeepsTheOldFile)
{
    // One round each for a refused rename, a refused opening of the copy for appending, and a
    // refused creation of the copy. In all three the compaction reports failure and the box goes
    // on with its old file, which the put and the reopening confirm.
    for (int failure = 0; failure < 3; ++failure) {
        const auto name = QStringLiteral("r%1").arg(failure);
        auto box = open(name);
        for (int i = 0; i < 5; ++i) {
            await(box.put("k", i));
        }
        if (failure == 0) {
            m_fs->failRenames = 1;
        } else if (failure == 1) {
            m_fs->failOpenAppendOfCopy = 1;
        } else {
            m_fs->failCreateCopy = 1;
        }
        EXPECT_FALSE(failureOf(box.compact()).isEmpty());
        if (failure < 2) {
            EXPECT_FALSE(QFileInfo::exists(file(name + QStringLiteral(".lodexc")))) << "the copy is deleted";
        }
        await(box.put("after", 1));
        auto again = reopen(name);
        EXPECT_EQ(again.get("k"), Value(4));
        EXPECT_EQ(again.get("after"), Value(1));
    }
}

TEST_F(LodexEngine, CompactionFailureDoesNotFailTheBatchThatTriggeredIt)
{
    auto box = open();
    for (int i = 0; i < 60; ++i) {
        await(box.put("k", i));
    }
    m_fs->failRenames = 1;
    EXPECT_TRUE(failureOf(box.put("k", 60)).isEmpty());
    EXPECT_EQ(reopen().get("k"), Value(60));
}

TEST_F(LodexEngine, CompactedCopyIsFlushedBeforeItReplacesTheBoxFile)
{
    auto box = open();
    for (int i = 0; i < 5; ++i) {
        await(box.put("k", i));
    }
    await(box.compact());
    const auto log = m_fs->log();
    // Gives the position of the first log entry with this prefix, or -1 if there is none.
    const auto at = [&](const QString& prefix) {
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i].startsWith(prefix)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int sync = at(QStringLiteral("sync ") + file("box.lodexc"));
    const int rename = at(QStringLiteral("rename "));
    const int dirSync = at(QStringLiteral("syncDirectory"));
    // Only this step needs a check of its own for being present: a missing rename or directory
    // sync gives -1 and fails one of the two comparisons below.
    ASSERT_GE(sync, 0);
    // If the rename reached the disk before the copy's contents, a power cut could leave the box's
    // name on an incomplete file. Syncing the directory afterwards makes the rename itself last.
    EXPECT_LT(sync, rename);
    EXPECT_LT(rename, dirSync);
}

TEST_F(LodexEngine, LockExcludesASecondProcess)
{
    QProcess holder;
    holder.start(orvane::test::testPath(LODEX_TEST_HELPER), {QStringLiteral("hold"), m_dir.path(), QStringLiteral("shared")});
    // The holder prints its line once it has the box, so waiting for it makes sure that the lock
    // is taken before this process tries.
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("open"));

    EXPECT_FALSE(failureOf(m_engine->openBox<Value>(QStringLiteral("shared"))).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(file("shared.lock"))) << "the holder's lock file stays";
    // A refused opening must not remove the holder's lock file while cleaning up after itself, or
    // this second attempt would get in.
    EXPECT_FALSE(failureOf(m_engine->openBox<Value>(QStringLiteral("shared"))).isEmpty())
        << "and keeps excluding";

    QProcess second;
    second.start(orvane::test::testPath(LODEX_TEST_HELPER), {QStringLiteral("hold"), m_dir.path(), QStringLiteral("shared")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_TRUE(second.readAll().startsWith("failed"));

    // The input line ends the holder's wait, so it closes the box in the ordinary way and deletes
    // the lock file; after that the same name can be opened here.
    holder.write("\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(20000));
    EXPECT_FALSE(QFileInfo::exists(file("shared.lock"))) << "closing deletes the lock file";
    auto box = open(QStringLiteral("shared"));
    EXPECT_TRUE(box.isOpen());
}
