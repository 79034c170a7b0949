// Crash safety: a writer process killed at random moments, and box files torn
// at every byte of their last frame or with single flipped bits.
#include "store_fixture.h"

#include "lodex/format/binary_writer_impl.h"

#include <QProcess>
#include <chrono>
#include <thread>

#include <csignal>
#include <random>

#include <sys/types.h>

using namespace lodex;
using namespace lodex::test;

using LodexCrash = StoreTest;

TEST_F(LodexCrash, KilledWriterLosesNoReportedBatchAndHalfAppliesNone)
{
    std::mt19937 random(12345);
    std::map<int, int> reportedPerRun;
    constexpr int kRuns = 6;
    for (int run = 0; run < kRuns; ++run) {
        QProcess writer;
        writer.start(QStringLiteral(LODEX_TEST_HELPER),
                     {QStringLiteral("writer"), m_dir.path(), QStringLiteral("crash"), QString::number(run)});
        ASSERT_TRUE(writer.waitForStarted(10000));
        // The store's own notices (a torn tail left by the last kill) come
        // first: the kill waits for the first reported batch itself.
        QByteArray output;
        while (!output.contains("done ")) {
            ASSERT_TRUE(writer.waitForReadyRead(20000)) << "the writer reports its first batch";
            output += writer.readAllStandardOutput();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 400));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(10000));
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

TEST_F(LodexCrash, TornTailsAndFlippedBitsOpenToTheFramesBeforeTheDamage)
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

    auto framesIn = [&](const QByteArray& bytes) {
        writeFile("torn.lodex", bytes);
        QFile::remove(file("torn.damaged"));
        ConsoleCapture console;
        auto box = open(QStringLiteral("torn"));
        const auto length = box.length();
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
            EXPECT_EQ(framesIn(damaged), frame) << "bit " << bit << " of byte " << byte;
        }
    }
}
