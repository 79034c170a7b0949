// Crash safety: a writer process killed at random moments, and box files torn
// at every byte of their last frame or with single flipped bits.
#include "store_fixture.h"

#include "lodex/format/binary_writer_impl.h"
#include "lodex/io/write_pieces.h"
#include "support/test_paths.h"

#include <QProcess>
#include <chrono>
#include <thread>

#include <csignal>
#include <random>
#include <set>

#include <sys/types.h>

using namespace lodex;
using namespace lodex::test;

using LodexCrash = StoreTest;

// Only a bound for a child that never answers: a sanitised child starting on
// a loaded machine took over 20 s.
constexpr int kChildCap = 120000;

TEST_F(LodexCrash, KilledWriterLosesNoReportedBatchAndHalfAppliesNone)
{
    std::mt19937 random(12345);
    std::map<int, int> reportedPerRun;
    constexpr int kRuns = 6;
    for (int run = 0; run < kRuns; ++run) {
        QProcess writer;
        writer.start(orvane::test::testPath(LODEX_TEST_HELPER),
                     {QStringLiteral("writer"), m_dir.path(), QStringLiteral("crash"), QString::number(run)});
        ASSERT_TRUE(writer.waitForStarted(kChildCap));
        // The store's own notices (a torn tail left by the last kill) come
        // first: the kill waits for the first reported batch itself.
        QByteArray output;
        while (!output.contains("done ")) {
            ASSERT_TRUE(writer.waitForReadyRead(kChildCap)) << "the writer reports its first batch";
            output += writer.readAllStandardOutput();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 400));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(kChildCap));
        output += writer.readAllStandardOutput();
        int last = -1;
        for (const auto& line : output.split('\n')) {
            if (line.startsWith("done ")) {
                last = line.mid(5).toInt();
            }
        }
        ASSERT_GE(last, 0);
        reportedPerRun[run] = last;
    }

    auto box = open(QStringLiteral("crash"));
    for (const auto& [run, last] : reportedPerRun) {
        for (int n = 0;; ++n) {
            int present = 0;
            for (int j = 0; j < 10; ++j) {
                present += box.containsKey(QStringLiteral("%1-%2-%3").arg(run).arg(n).arg(j)) ? 1 : 0;
            }
            if (n <= last) {
                ASSERT_EQ(present, 10) << "run " << run << " batch " << n << " was reported";
            } else {
                ASSERT_TRUE(present == 0 || present == 10) << "run " << run << " batch " << n << " half applied";
                if (present == 0) {
                    break;
                }
            }
        }
        EXPECT_GE(box.get(QStringLiteral("%1-counter").arg(run)).toInt(), last);
    }
}

// A process replacing the contents of two boxes together, generation after
// generation, killed at random moments: each time both boxes open on one
// generation, whole, and never on one older than the last reported.
TEST_F(LodexCrash, KilledReplacementLeavesBothBoxesAllOldOrAllNew)
{
    std::mt19937 random(2026);
    int reported = 0;
    constexpr int kRuns = 20;
    for (int run = 0; run < kRuns; ++run) {
        QProcess child;
        child.start(orvane::test::testPath(LODEX_TEST_HELPER),
                    {QStringLiteral("replace"), m_dir.path(), QStringLiteral("first"), QStringLiteral("second")});
        ASSERT_TRUE(child.waitForStarted(kChildCap));
        QByteArray output;
        while (!output.contains("open ")) {
            ASSERT_TRUE(child.waitForReadyRead(kChildCap)) << "the child opens its boxes";
            output += child.readAllStandardOutput();
        }
        // Every other run is killed only after a replacement was reported,
        // so that a busy machine, where none may finish within the random
        // wait, still kills some in the middle of a later one.
        while (run % 2 == 1 && !output.contains("replaced ")) {
            ASSERT_TRUE(child.waitForReadyRead(kChildCap)) << "the child replaces the boxes";
            output += child.readAllStandardOutput();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(kChildCap));
        output += child.readAllStandardOutput();
        for (const auto& line : output.split('\n')) {
            if (line.startsWith("replaced ")) {
                reported = std::max(reported, line.mid(9).toInt());
            }
        }

        makeEngine();
        ConsoleCapture console;
        auto first = open(QStringLiteral("first"));
        auto second = open(QStringLiteral("second"));
        console.take();
        const auto generationOf = [](const Box<Value>& box) {
            std::set<QString> seen;
            for (const auto& value : box.values()) {
                seen.insert(value.toStringValue());
            }
            return seen;
        };
        const auto inFirst = generationOf(first);
        const auto inSecond = generationOf(second);
        if (reported == 0 && inFirst.empty()) {
            EXPECT_TRUE(inSecond.empty()) << "run " << run;
            // The next child waits for the boxes' locks: they go with the engine.
            await(m_engine->close());
            continue;
        }
        ASSERT_EQ(inFirst.size(), 1U) << "run " << run << ": one generation in the first box";
        ASSERT_EQ(inFirst, inSecond) << "run " << run << ": both boxes on the same generation";
        const int n = inFirst.begin()->section(QLatin1Char('|'), 0, 0).toInt();
        EXPECT_GE(n, reported) << "run " << run << ": a reported replacement is kept";
        EXPECT_EQ(first.length(), 1500);
        EXPECT_EQ(second.length(), 700 + n % 5);
        EXPECT_FALSE(QFile::exists(file("first.lodexn")) || QFile::exists(file("second.lodexn")));
        await(m_engine->close());
    }
    EXPECT_GT(reported, 0) << "some replacements completed";
}

TEST_F(LodexCrash, TornTailsOpenToTheFramesBeforeThemAndFlippedBitsLoseOnlyTheirFrame)
{
    BinaryWriterImpl writer(nullptr);
    std::vector<std::int64_t> ends;
    std::vector<std::pair<Key, Value>> entries;
    entries.emplace_back(Key("a"), Value(1));
    entries.emplace_back(Key(7), Value(QStringLiteral("семь")));
    entries.emplace_back(Key("list"), Value::stringList({QStringLiteral("x")}));
    entries.emplace_back(Key("b"), Value(true));
    for (const auto& [k, v] : entries) {
        writer.writeFrame(Frame(k, v));
        ends.push_back(writer.offset());
    }
    const auto image = writer.toBytes();
    const auto lastStart = ends[ends.size() - 2];

    auto framesIn = [&](const QByteArray& bytes, std::optional<Key> lost = std::nullopt) {
        writeFile("torn.lodex", bytes);
        QFile::remove(file(damagedFileOf("torn")));
        ConsoleCapture console;
        auto box = open(QStringLiteral("torn"));
        const auto length = box.length();
        if (lost) {
            EXPECT_FALSE(box.containsKey(*lost));
            const auto reports = m_engine->damageReports();
            EXPECT_EQ(reports.size(), 1U);
            if (!reports.empty()) {
                EXPECT_EQ(reports[0].frames, 1);
            }
        }
        console.take();
        await(box.close());
        return length;
    };

    for (auto cut = lastStart; cut < image.size(); ++cut) {
        EXPECT_EQ(framesIn(image.left(cut)), 3) << "cut at " << cut;
        EXPECT_EQ(sizeOf("torn.lodex"), lastStart);
    }
    for (qsizetype byte = 0; byte < image.size(); ++byte) {
        const auto frame = std::upper_bound(ends.begin(), ends.end(), byte) - ends.begin();
        for (int bit = 0; bit < 8; ++bit) {
            auto damaged = image;
            damaged[byte] = static_cast<char>(damaged[byte] ^ (1 << bit));
            EXPECT_EQ(framesIn(damaged, entries[static_cast<std::size_t>(frame)].first),
                      static_cast<std::int64_t>(entries.size()) - 1)
                << "bit " << bit << " of byte " << byte;
        }
    }
}

// Frames of old records filling exactly `size` bytes, the last one padded;
// `records` is set to their number.
QByteArray oldFramesOfSize(std::int64_t size, int& records)
{
    records = 0;
    BinaryWriterImpl writer(nullptr);
    const auto padFrame = [](qsizetype filler) { return Frame(Key("pad"), Value(QString(filler, QLatin1Char('p')))); };
    const auto padBase = BinaryWriterImpl(nullptr).writeFrame(padFrame(0));
    for (int i = 0; size - writer.offset() > padBase + 200; ++i) {
        writer.writeFrame(Frame(Key(QStringLiteral("old-%1").arg(i)), Value(QStringLiteral("значение %1").arg(i))));
        ++records;
    }
    if (size > 0) {
        writer.writeFrame(padFrame(static_cast<qsizetype>(size - writer.offset() - padBase)));
        ++records;
    }
    const QByteArray bytes = writer.toBytes();
    EXPECT_EQ(bytes.size(), size);
    return bytes;
}

// A batch appended in pieces (as the box file's handle writes them) and
// stopped after any piece but the last, as a kill between two pieces leaves
// it, opens to the frames before the batch and none of it, wherever the
// batch starts in its page; the end of the file is cut off without setting
// anything aside, as it is no damage. The same holds for the order the
// earlier writer used (pages last first), found in files it left.
TEST_F(LodexCrash, BatchStoppedBetweenItsPiecesOpensWithoutAnyOfIt)
{
    BinaryWriterImpl writer(nullptr);
    for (int i = 0; i < 60; ++i) {
        writer.writeFrame(Frame(Key(QStringLiteral("new-%1").arg(i)), Value(QString(150, QLatin1Char('x')))));
    }
    const QByteArray batch = writer.toBytes();
    using Pieces = std::vector<std::pair<std::int64_t, std::int64_t>>;
    const auto piecesOf = [&](std::int64_t start, bool earlierWriter) {
        Pieces pieces;
        const auto add = [&](std::int64_t offset, std::int64_t size) { pieces.emplace_back(offset, size); };
        if (earlierWriter) {
            forEachPieceLastFirst(start, batch.size(), add);
        } else {
            forEachPieceOfBatch(start, batch.size(), add);
        }
        return pieces;
    };
    const struct {
        const char* name;
        std::int64_t start;
        bool earlierWriter;
    } cases[] = {
        {"inside a page", 1234, false},
        {"in an empty box", 0, false},
        {"on a page boundary", 8192, false},
        {"with its length field across a page boundary", 8190, false},
        {"with its length field ending on a page boundary", 8188, false},
        {"inside a page, earlier writer", 1234, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int oldRecords = 0;
        const QByteArray old = oldFramesOfSize(c.start, oldRecords);
        const Pieces pieces = piecesOf(c.start, c.earlierWriter);
        ASSERT_GE(pieces.size(), 3U);
        for (std::size_t written = 0; written <= pieces.size(); ++written) {
            QByteArray bytes = old;
            for (std::size_t p = 0; p < written; ++p) {
                const auto [offset, size] = pieces[p];
                if (bytes.size() < offset + size) {
                    bytes.resize(offset + size, '\0');
                }
                bytes.replace(offset, size, batch.mid(offset - old.size(), size));
            }
            writeFile("stopped.lodex", bytes);
            QFile::remove(file(damagedFileOf("stopped")));
            makeEngine();
            ConsoleCapture console;
            auto box = open(QStringLiteral("stopped"));
            console.take();
            const bool whole = written == pieces.size();
            EXPECT_EQ(box.length(), oldRecords + (whole ? 60 : 0)) << written << " pieces written";
            EXPECT_EQ(box.containsKey(QStringLiteral("new-0")), whole);
            EXPECT_EQ(box.containsKey(QStringLiteral("new-59")), whole);
            EXPECT_EQ(box.containsKey(QStringLiteral("pad")), c.start > 0);
            EXPECT_TRUE(m_engine->damageReports().empty()) << written << " pieces written";
            await(box.close());
            EXPECT_EQ(bytesOf("stopped.lodex"), whole ? bytes : old);
            EXPECT_FALSE(QFile::exists(file(damagedFileOf("stopped")))) << "nothing is set aside";
        }
    }
}

TEST(LodexWritePieces, PiecesCoverTheWriteLastFirstAndNoneCrossesAPage)
{
    struct Case {
        std::int64_t start;
        std::int64_t size;
        std::vector<std::pair<std::int64_t, std::int64_t>> pieces;
    };
    const std::vector<Case> cases = {
        {0, 0, {}},
        {0, 1, {{0, 1}}},
        {4095, 1, {{4095, 1}}},
        {4095, 2, {{4096, 1}, {4095, 1}}},
        {4096, 4096, {{4096, 4096}}},
        {100, 8192, {{8192, 100}, {4096, 4096}, {100, 3996}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::int64_t, std::int64_t>> got;
        forEachPieceLastFirst(c.start, c.size, [&](std::int64_t offset, std::int64_t size) {
            got.emplace_back(offset, size);
        });
        EXPECT_EQ(got, c.pieces) << c.start << " + " << c.size;
    }
}

// A batch within one page goes whole; a longer one first writes the rest of
// the page its first length field ends in, then the other pages last first,
// then the length field.
TEST(LodexWritePieces, BatchLeavesItsFirstLengthFieldForLast)
{
    struct Case {
        std::int64_t start;
        std::int64_t size;
        std::vector<std::pair<std::int64_t, std::int64_t>> pieces;
    };
    const std::vector<Case> cases = {
        {0, 0, {}},
        {0, 4096, {{0, 4096}}},
        {100, 200, {{100, 200}}},
        {0, 4097, {{4, 4092}, {4096, 1}, {0, 4}}},
        {100, 8192, {{104, 3992}, {8192, 100}, {4096, 4096}, {100, 4}}},
        {4094, 100, {{4098, 96}, {4096, 2}, {4094, 2}}},
        {4092, 100, {{4096, 96}, {4092, 4}}},
        {4092, 5000, {{4096, 4096}, {8192, 900}, {4092, 4}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::int64_t, std::int64_t>> got;
        std::int64_t covered = 0;
        forEachPieceOfBatch(c.start, c.size, [&](std::int64_t offset, std::int64_t size) {
            got.emplace_back(offset, size);
            covered += size;
            EXPECT_EQ(offset / kWritePage, (offset + size - 1) / kWritePage) << "within one page";
        });
        EXPECT_EQ(got, c.pieces) << c.start << " + " << c.size;
        EXPECT_EQ(covered, c.size);
    }
}
