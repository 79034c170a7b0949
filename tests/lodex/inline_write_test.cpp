// Small writes made on the caller's thread while the box's I/O thread has
// nothing in flight, and their order against writes and tasks that went
// through the I/O thread.
#include "store_fixture.h"

#include <atomic>

using namespace lodex;
using namespace lodex::test;

namespace {

// A frame of a short key and a small integer is 20 bytes: one fits under the
// limit, ten do not.
constexpr std::int64_t kLimit = 64;

std::vector<std::pair<Key, Value>> tenOf(const Key& key, int value)
{
    std::vector<std::pair<Key, Value>> out;
    for (int i = 0; i < 9; ++i) {
        out.emplace_back(QStringLiteral("f%1").arg(i), i);
    }
    out.emplace_back(key, value);
    return out;
}

struct Recorder {
    std::vector<Value> values;
    Subscription subscription;
    explicit Recorder(const Stream<BoxEvent>& stream)
        : subscription(stream.listen([this](const BoxEvent& e) { values.push_back(e.value); }, [] {}))
    {
    }
};

} // namespace

class LodexInlineWrite : public StoreTest {
protected:
    // The engine is made again by every reopen: set its limit each time. The
    // clock stands still, so a write slowed by a busy machine never counts as
    // a slow disk and sends the next writes to the I/O thread.
    Box<Value> openInline(const QString& name = QStringLiteral("box"))
    {
        m_engine->setInlineWriteLimit(kLimit, [] { return std::int64_t{0}; });
        return open(name);
    }
};

TEST_F(LodexInlineWrite, SmallWriteOnAnIdleBoxIsInTheFileBeforeTheCallReturns)
{
    auto box = openInline();
    struct Case {
        const char* name;
        std::function<QCoro::Task<void>()> write;
        bool inlined;
    };
    const std::vector<Case> cases = {
        {"one put", [&] { return box.put("a", 1); }, true},
        {"one delete", [&] { return box.deleteKey("a"); }, true},
        {"a batch over the limit", [&] { return box.putAll(tenOf("b", 2)); }, false},
    };
    for (const auto& c : cases) {
        const auto before = sizeOf("box.lodex");
        auto task = c.write();
        EXPECT_EQ(task.isReady(), c.inlined) << c.name;
        if (c.inlined) {
            EXPECT_GT(sizeOf("box.lodex"), before) << c.name << ": in the file before any event ran";
        }
        await(std::move(task));
        EXPECT_GT(sizeOf("box.lodex"), before) << c.name;
    }
    auto again = reopen();
    EXPECT_FALSE(again.containsKey("a"));
    EXPECT_EQ(again.get("b"), Value(2));
}

TEST_F(LodexInlineWrite, SmallWriteBehindQueuedWorkWaitsItsTurn)
{
    // Each case leaves work in flight on the I/O thread; `drained` lets the
    // I/O thread finish it before the small put, with its completion not yet
    // delivered to this thread.
    struct Case {
        const char* name;
        bool drained;
        std::function<QCoro::Task<void>(Box<Value>&)> first;
    };
    const std::vector<Case> cases = {
        {"a large batch", false, [](Box<Value>& b) { return b.putAll(tenOf("k", 1)); }},
        {"a large batch, done but not delivered", true, [](Box<Value>& b) { return b.putAll(tenOf("k", 1)); }},
        {"a compaction", false, [](Box<Value>& b) { return b.compact(); }},
        {"a clear", true,
         [](Box<Value>& b) -> QCoro::Task<void> {
             auto clearing = b.clear();
             co_await clearing;
         }},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(','));
        auto box = openInline(name);
        await(box.put("k", 0));
        await(box.put("k", 0)); // something for the compaction to drop
        Recorder recorder(box.watch(Key("k")));
        auto first = c.first(box);
        if (c.drained) {
            box.impl().waitIdle();
        }
        auto put = box.put("k", 2);
        EXPECT_FALSE(put.isReady()) << c.name;
        await(std::move(first));
        await(std::move(put));
        EXPECT_EQ(box.get("k"), Value(2)) << c.name;

        auto next = box.put("n", 3);
        EXPECT_TRUE(next.isReady()) << c.name << ": inline again once nothing is in flight";
        await(std::move(next));
        processEvents();
        ASSERT_FALSE(recorder.values.empty()) << c.name;
        EXPECT_EQ(recorder.values.back(), Value(2)) << c.name;
        EXPECT_EQ(reopen(name).get("k"), Value(2)) << c.name << ": the later put is the later frame";
    }
}

TEST_F(LodexInlineWrite, FailedWritesAreUndoneInTheOrderTheyWereMade)
{
    struct Case {
        const char* name;
        int failing; // of the large batch and the small put behind it
        Value expected;
    };
    const std::vector<Case> cases = {
        {"the queued batch fails", 1, Value(2)},
        {"both fail", 2, Value(0)},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        auto box = openInline(name);
        await(box.put("k", 0));
        m_fs->failAppendsToBox = c.failing;
        auto first = box.putAll(tenOf("k", 1));
        // The batch has failed on the I/O thread; its undo is not delivered yet.
        box.impl().waitIdle();
        auto second = box.put("k", 2);
        EXPECT_FALSE(second.isReady()) << c.name;
        EXPECT_FALSE(failureOf(std::move(first)).isEmpty()) << c.name;
        failureOf(std::move(second));
        EXPECT_EQ(box.get("k"), c.expected) << c.name;
        EXPECT_FALSE(box.containsKey("f0")) << c.name;
        EXPECT_EQ(box.impl().keystore().pendingTransactions(), 0U) << c.name;
        EXPECT_EQ(reopen(name).get("k"), c.expected) << c.name;
    }

    // A failing inline write is undone before the call returns.
    auto box = openInline();
    await(box.put("k", 0));
    const auto size = sizeOf("box.lodex");
    m_fs->failAppendsToBox = 1;
    auto failing = box.put("k", 1);
    EXPECT_TRUE(failing.isReady());
    EXPECT_EQ(box.get("k"), Value(0));
    EXPECT_EQ(failureOf(std::move(failing)), QStringLiteral("injected write failure"));
    EXPECT_EQ(sizeOf("box.lodex"), size);
    auto next = box.put("k", 3);
    EXPECT_TRUE(next.isReady());
    await(std::move(next));
    EXPECT_EQ(reopen().get("k"), Value(3));
}

TEST_F(LodexInlineWrite, AfterASlowInlineWriteTheNextWritesGoThroughTheIoThread)
{
    struct Case {
        const char* name;
        std::int64_t appendNs; // what each append takes on the fake clock
        bool backsOff;
    };
    const std::vector<Case> cases = {
        {"a fast disk", 1'000'000, false},
        {"a slow disk", 5'000'000, true},
    };
    for (const auto& c : cases) {
        std::atomic<std::int64_t> now{0};
        m_fs->onBoxAppend = [&now, ns = c.appendNs] { now += ns; };
        m_engine->setInlineWriteLimit(kLimit, [&now] { return now.load(); });
        const QString name = QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        auto box = open(name);
        auto first = box.put("k", 0);
        EXPECT_TRUE(first.isReady()) << c.name << ": the first write runs inline";
        await(std::move(first));
        for (int i = 1; i <= InlinePolicy::kBackoffWrites; ++i) {
            // New keys: overwrites would start a compaction, which is queued.
            auto next = box.put(QStringLiteral("k%1").arg(i), i);
            ASSERT_EQ(next.isReady(), !c.backsOff) << c.name << ", write " << i;
            await(std::move(next));
        }
        m_fs->onBoxAppend = nullptr;
        auto last = box.put("k", -1);
        EXPECT_TRUE(last.isReady()) << c.name << ": inline again after the back-off";
        await(std::move(last));
        auto again = reopen(name);
        EXPECT_EQ(again.length(), InlinePolicy::kBackoffWrites + 1) << c.name;
        EXPECT_EQ(again.get("k"), Value(-1)) << c.name;
    }
}
