// Box operations, the key index with its undo of failed batches, change
// events and the binding of stored objects, on real files.
#include "store_fixture.h"

#include "lodex/engine/disk_map.h"
#include "lodex/format/binary_writer_impl.h"

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>

using namespace lodex;
using namespace lodex::test;

namespace {

// Keeps the events of one stream in the order they are delivered, and sets done when the stream
// ends. Both callbacks hold this, so a Recorder has to stay where it was built while it listens.
struct Recorder {
    std::vector<BoxEvent> events;
    bool done = false;
    // Declared last, so it starts after the vector and the flag its callbacks write to, and is
    // destroyed before them.
    Subscription subscription;
    explicit Recorder(const Stream<BoxEvent>& stream)
        : subscription(stream.listen([this](const BoxEvent& e) { events.push_back(e); }, [this] { done = true; }))
    {
    }
};

} // namespace

using LodexBox = StoreTest;

// A put changes the index during the call. The append to the file and the event come afterwards,
// so the checks before the await see the value but no event.
TEST_F(LodexBox, PutIsInTheIndexAtOnceAndItsEventArrivesLater)
{
    auto box = open();
    Recorder recorder(box.watch());
    auto task = box.put("a", 1);
    EXPECT_EQ(box.get("a"), Value(1)) << "visible before the write completes";
    EXPECT_TRUE(recorder.events.empty()) << "no listener runs inside the put";
    await(std::move(task));
    processEvents();
    ASSERT_EQ(recorder.events.size(), 1U);
    EXPECT_EQ(recorder.events[0], (BoxEvent{Key("a"), Value(1)}));
    // One frame with a one-character key and an integer takes 20 bytes; later size checks build on
    // this number.
    EXPECT_EQ(sizeOf("box.lodex"), 20);
}

// The three writes are queued without waiting, so what a listener gets depends on when it
// subscribed and not on when the events are delivered. The full listener gets a, b and the
// deletion of a; the one for b gets a single event.
TEST_F(LodexBox, EventsComeInOrderOnlyToListenersPresentWhenEmitted)
{
    auto box = open();
    Recorder all(box.watch());
    Recorder onlyB(box.watch(Key("b")));
    auto t1 = box.put("a", 1);
    // By now the event for a has been emitted though not delivered. This listener must get only
    // the put of b and the deletion of a, two events.
    Recorder late(box.watch());
    auto t2 = box.put("b", 2);
    auto t3 = box.deleteKey("a");
    await(std::move(t1));
    await(std::move(t2));
    await(std::move(t3));
    // Events wait in the event loop, so finished writes alone are not enough: without this turn
    // the recorders would still be empty.
    processEvents();
    ASSERT_EQ(all.events.size(), 3U);
    EXPECT_EQ(all.events[0].key, Key("a"));
    EXPECT_EQ(all.events[1].key, Key("b"));
    EXPECT_TRUE(all.events[2].deleted);
    ASSERT_EQ(onlyB.events.size(), 1U);
    EXPECT_EQ(late.events.size(), 2U) << "a later listener misses the earlier event";
}

TEST_F(LodexBox, BatchListenersGetEachDeliveryInOneCallFromWhenTheyListened)
{
    using Calls = std::vector<std::vector<std::string>>;
    // Each call of the listener adds one inner list, so the outer size counts deliveries and the
    // inner lists show what came in each. A deletion is noted with a trailing minus: deleting a
    // gives "a-".
    struct BatchRecorder {
        Calls calls;
        bool done = false;
        Subscription subscription;
        explicit BatchRecorder(const Stream<BoxEventBatch>& stream)
            : subscription(stream.listen(
                  [this](const BoxEventBatch& batch) {
                      auto& keys = calls.emplace_back();
                      for (const auto& e : batch) {
                          keys.push_back(e.key.toString().toStdString() + (e.deleted ? "-" : ""));
                      }
                  },
                  [this] { done = true; }))
        {
        }
    };
    auto box = open();
    BatchRecorder early(box.watchBatches());
    auto t1 = box.putAll({{"a", 1}, {"b", 2}});
    BatchRecorder late(box.watchBatches());
    // Issued before the first write is awaited, so the events of both writes are waiting when the
    // loop runs and arrive together.
    auto t2 = box.deleteKey("a");
    EXPECT_TRUE(early.calls.empty()) << "no listener runs inside the write";
    await(std::move(t1));
    await(std::move(t2));
    processEvents();
    // The early listener gets both puts and the deletion in one call. The late one shares that
    // delivery but sees only "a-", as it subscribed after the puts.
    EXPECT_EQ(early.calls, (Calls{{"a", "b", "a-"}})) << "two writes, one delivery";
    EXPECT_EQ(late.calls, (Calls{{"a-"}})) << "only what came after it listened";

    // A write made after the first delivery starts a new call, so the early recorder now has two
    // lists.
    await(box.put("c", 3));
    processEvents();
    EXPECT_EQ(early.calls.size(), 2U);
    EXPECT_EQ(late.calls.back(), std::vector<std::string>{"c"});

    // Closing the box must end batch streams too, for early and late listeners alike.
    await(box.close());
    processEvents();
    EXPECT_TRUE(early.done);
    EXPECT_TRUE(late.done);
}

TEST_F(LodexBox, WritesThatChangeNothing)
{
    auto box = open();
    await(box.put("x", 1));
    // Measured after a first put, so that a needless deletion frame or an empty batch written to
    // disk would show as growth.
    const auto size = sizeOf("box.lodex");
    Recorder recorder(box.watch());

    auto absent = box.deleteKey("missing");
    // Checked before any waiting: a deletion that finds no key must not queue a write at all.
    EXPECT_TRUE(absent.isReady()) << "deleting an absent key completes at once";
    await(std::move(absent));
    await(box.putAll({}));
    processEvents();
    EXPECT_EQ(sizeOf("box.lodex"), size);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(LodexBox, TheChangeCountMovesWithEveryChangeOfTheContentsAndOnlyThen)
{
    // One operation on a box that already holds k = 1, and whether the change count has to move.
    // Putting an equal value counts as a change, while deleting an absent key does not.
    struct Case {
        const char* name;
        std::function<void(Box<Value>&)> step;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"a new key", [](Box<Value>& b) { await(b.put("n", 1)); }, true},
        {"the same value again", [](Box<Value>& b) { await(b.put("k", 1)); }, true},
        {"a deletion", [](Box<Value>& b) { await(b.deleteKey("k")); }, true},
        {"a batch", [](Box<Value>& b) { await(b.putAll({{Key("k"), Value(2)}, {Key("m"), Value(3)}})); }, true},
        {"a clear", [](Box<Value>& b) { await(b.clear()); }, true},
        {"an absent key deleted", [](Box<Value>& b) { await(b.deleteKey("missing")); }, false},
        {"an empty batch", [](Box<Value>& b) { await(b.putAll({})); }, false},
        {"reads",
         [](Box<Value>& b) {
             (void)b.get("k");
             (void)b.values();
             (void)b.toMap();
         },
         false},
    };
    for (const auto& c : cases) {
        // Each case gets a box of its own, named after the case with underscores for spaces: "a
        // new key" opens a_new_key. No case sees what another left behind.
        auto box = open(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        await(box.put("k", 1));
        // Read after the setup put, so only the step can move it. The test asks whether the count
        // differs, not by how much.
        const auto before = box.changeCount();
        c.step(box);
        processEvents();
        EXPECT_EQ(box.changeCount() != before, c.changes) << c.name;
    }
}

// Follows the file size and the events side by side, since they do not always agree: a repeated
// key in a deletion costs a frame each time but gives one event.
TEST_F(LodexBox, OverwritesDuplicateDeletesAndNulls)
{
    auto box = open();
    await(box.put("k", 1));
    Recorder recorder(box.watch());

    await(box.put("k", 1));
    EXPECT_EQ(box.deletedEntries(), 1) << "an equal value still supersedes a frame";
    // Two frames of 20 bytes: the superseded one stays in the file and is counted as a deleted
    // entry.
    EXPECT_EQ(sizeOf("box.lodex"), 40);

    const auto before = sizeOf("box.lodex");
    // The second k is already gone from the index when its turn comes, so it raises no event, yet
    // it still gets a frame. The file grows from 40 to 62 bytes.
    await(box.deleteAll({Key("k"), Key("k")}));
    EXPECT_EQ(sizeOf("box.lodex"), before + 2 * 11) << "two deletion frames";

    // A stored null is a value and its key is present. Its event carries the same null as a
    // deletion, so listeners have to tell them apart by the deleted flag.
    await(box.put("n", Value()));
    EXPECT_TRUE(box.containsKey("n"));
    EXPECT_TRUE(box.get("n").isNull());
    processEvents();
    ASSERT_EQ(recorder.events.size(), 3U) << "put, one delete event, put of null";
    EXPECT_TRUE(recorder.events[1].value.isNull());
    EXPECT_TRUE(recorder.events[2].value.isNull());
    EXPECT_FALSE(recorder.events[2].deleted);

    // Reading the file back must give the same answer: the last frames of k are deletions, and the
    // null frame of n keeps its key.
    auto again = reopen();
    EXPECT_FALSE(again.containsKey("k"));
    EXPECT_TRUE(again.containsKey("n"));
}

TEST_F(LodexBox, FailedWriteIsUndoneWithEvents)
{
    auto box = open();
    await(box.put("k", QStringLiteral("old")));
    Recorder recorder(box.watch());

    // The counter makes that many following appends fail and is used up by them, so it is set
    // again before the second failure below.
    m_fs->failAppendsToBox = 1;
    EXPECT_EQ(failureOf(box.deleteKey("k")), QStringLiteral("injected write failure"));
    EXPECT_EQ(box.get("k"), Value(QStringLiteral("old")));
    processEvents();
    // The deletion was announced before its write failed, so the undo has to announce the old
    // value again; otherwise listeners would believe that k is gone.
    ASSERT_EQ(recorder.events.size(), 2U);
    EXPECT_TRUE(recorder.events[0].deleted);
    EXPECT_EQ(recorder.events[1].value, Value(QStringLiteral("old")));

    // Here there is no earlier value to bring back, so undoing the put means removing the key.
    m_fs->failAppendsToBox = 1;
    EXPECT_FALSE(failureOf(box.put("new", 1)).isEmpty());
    EXPECT_FALSE(box.containsKey("new"));
}

TEST_F(LodexBox, FailedBatchHandsItsUndoToTheNextPendingBatch)
{
    // Two puts of the same key wait in the queue behind a stored 1. If only the first fails, 3
    // stays and reaches the file. If both fail, the value must return to 1 and not to 2, because 2
    // was never written.
    struct Case {
        const char* name;
        int failing; // appends that fail, of the two queued puts
        Value expected;
    };
    const std::vector<Case> cases = {
        {"first of two fails", 1, Value(3)},
        {"both fail", 2, Value(1)},
    };
    for (const auto& c : cases) {
        auto box = open(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        await(box.put("k", 1));
        m_fs->failAppendsToBox = c.failing;
        // Neither put is awaited here, so the second is already pending when the first append
        // fails and can take over its undo value.
        auto first = box.put("k", 2);
        auto second = box.put("k", 3);
        EXPECT_EQ(box.get("k"), Value(3));
        EXPECT_FALSE(failureOf(std::move(first)).isEmpty()) << c.name;
        if (c.failing == 1) {
            EXPECT_EQ(box.get("k"), Value(3)) << c.name << ": the second value stays";
        }
        // Only waits for the second put: whether it fails depends on the case, and the value
        // checked next shows the outcome.
        failureOf(std::move(second));
        EXPECT_EQ(box.get("k"), c.expected) << c.name;
        // Whether written or undone, a batch must leave the pending list, or a later failure would
        // be undone against stale values.
        EXPECT_EQ(box.impl().keystore().pendingTransactions(), 0U);
    }
}

// Integers compare as numbers, so 2 comes before 10. Strings compare by UTF-16 units: the emoji
// starts with the surrogate D83D and so comes before the ligature FB00, although its code point,
// 1F600, is higher.
TEST_F(LodexBox, KeyOrderIntegersFirstThenStringsByCodeUnits)
{
    auto box = open();
    await(box.putAll({{"b", 1}, {"a", 2}, {"ab", 3}, {Key(10), 4}, {Key(2), 5}, {"B", 6}, {"я", 7}, {"😀", 8}, {"ﬀ", 9}}));
    std::vector<Key> expected = {Key(2), Key(10), "B", "a", "ab", "b", "я", "😀", "ﬀ"};
    EXPECT_EQ(box.keys(), expected);
    const auto map = box.toMap();
    ASSERT_EQ(map.size(), expected.size());
    EXPECT_EQ(map[2].first, Key("B"));
    // The value 5 was given to key 2, the smallest key, so values follow the key order and not the
    // order of insertion.
    EXPECT_EQ(box.values().front(), Value(5));
}

// The key order comes from an index that sorts in new keys only when an
// ordered result is read: every ordered result must follow the key order
// whatever puts, deletes, re-puts, failed batches (whose keys come back or
// go again) and reopenings came before it.
TEST_F(LodexBox, OrderedResultsFollowKeyOrderAfterMixedWrites)
{
    auto box = open();
    // The reference is sorted by the comparison of Key itself, so the box is held to that order.
    std::map<Key, Value> model;
    std::mt19937 random(5);
    // Of the 120 numbers, multiples of three become integer keys and the others strings such as
    // "k1". Different numbers give different keys, and both kinds mix in every batch.
    const auto keyOf = [](int n) { return n % 3 == 0 ? Key(n) : Key(QStringLiteral("k%1").arg(n)); };
    const auto expectOrdered = [&](const Box<Value>& b) {
        std::vector<Key> keys;
        std::vector<Value> values;
        std::vector<std::pair<Key, Value>> entries;
        for (const auto& [k, v] : model) {
            keys.push_back(k);
            values.push_back(v);
            entries.emplace_back(k, v);
        }
        EXPECT_EQ(b.keys(), keys);
        EXPECT_EQ(b.values(), values);
        EXPECT_EQ(b.toMap(), entries);
        EXPECT_EQ(b.length(), static_cast<std::int64_t>(model.size()));
    };
    for (int round = 0; round < 40; ++round) {
        // Rounds 4, 13, 22 and 31 fail, so failed batches fall between successful ones.
        const bool fails = round % 9 == 4;
        std::vector<std::pair<Key, Value>> puts;
        std::vector<Key> deletes;
        for (int i = 0; i < 25; ++i) {
            const Key k = keyOf(static_cast<int>(random() % 120));
            if (random() % 3 == 0) {
                deletes.push_back(k);
            } else {
                puts.emplace_back(k, round * 100 + i);
            }
        }
        // One failure covers the whole putAll, which is a single append, and is spent by it. The
        // deletions that follow therefore succeed in each round.
        m_fs->failAppendsToBox = fails ? 1 : 0;
        const bool putFailed = !failureOf(box.putAll(puts)).isEmpty();
        EXPECT_EQ(putFailed, fails);
        // A failed batch leaves the model alone, so the box has to take back every key it added
        // and restore every value it replaced. A key drawn twice in a batch ends with its last
        // value in both.
        if (!fails) {
            for (const auto& [k, v] : puts) {
                model[k] = v;
            }
        }
        EXPECT_TRUE(failureOf(box.deleteAll(deletes)).isEmpty());
        for (const auto& k : deletes) {
            model.erase(k);
        }
        // Ordered reads are left out in most rounds, so that the additions and removals of several
        // rounds gather before the index has to sort them in. After a failed batch it is read at
        // once, while the undo is fresh.
        if (round % 4 == 0 || fails) {
            expectOrdered(box);
        }
    }
    expectOrdered(box);
    // The order must also come out right when the index is filled from the frames of the file.
    box = reopen();
    expectOrdered(box);
}

TEST_F(LodexBox, ClearRemovesEverythingAfterTheFileIsEmptied)
{
    auto box = open();
    await(box.putAll({{"a", 1}, {"b", 2}, {"c", 3}}));
    Recorder recorder(box.watch());
    // The result is the number of entries removed, and each of them gets an event with a null
    // value.
    EXPECT_EQ(await(box.clear()), 3);
    EXPECT_EQ(sizeOf("box.lodex"), 0);
    EXPECT_EQ(box.length(), 0);
    EXPECT_EQ(box.deletedEntries(), 0);
    processEvents();
    ASSERT_EQ(recorder.events.size(), 3U);
    for (const auto& e : recorder.events) {
        EXPECT_TRUE(e.value.isNull());
    }
}

// The clear covers what was in the box when it was called and has not been put again since. Of a
// and b only b is removed, so the count is 1 although two keys were stored.
TEST_F(LodexBox, PutMadeAfterClearWasCalledSurvives)
{
    auto box = open();
    await(box.putAll({{"a", 1}, {"b", 2}}));
    auto clearing = box.clear();
    // Called while the clear is still waiting; its new value of a must not be swept away when the
    // clear completes.
    auto put = box.put("a", 10);
    EXPECT_EQ(await(std::move(clearing)), 1) << "only b is removed: a was put again after the call";
    await(std::move(put));
    EXPECT_EQ(box.get("a"), Value(10));
    EXPECT_FALSE(box.containsKey("b"));
    // Shows that the frame of the new a was written after the file was emptied, not lost with the
    // old contents.
    auto again = reopen();
    EXPECT_EQ(again.get("a"), Value(10));
    EXPECT_EQ(again.length(), 1);
}

TEST_F(LodexBox, StoredObjectsAreBoundToOneBoxAndKey)
{
    auto records = await(m_engine->openBox<TestRecord>(QStringLiteral("records")));
    auto others = await(m_engine->openBox<TestRecord>(QStringLiteral("others")));
    auto r = std::make_shared<TestRecord>(QStringLiteral("1"), QStringLiteral("t"));
    // Storing binds the object to this box and key. The box keeps the same instance, so get
    // returns the very pointer that was put.
    await(records.put("1", r));
    EXPECT_EQ(r->key(), std::optional<Key>(Key("1")));
    EXPECT_EQ(records.get("1"), r);

    // Both refusals come from the binding made above: another box is refused even under the same
    // key, and the same box is refused under another key.
    EXPECT_EQ(failureOf(others.put("1", r)),
              QStringLiteral("The same instance of an LodexObject cannot be stored in two different boxes."));
    EXPECT_EQ(failureOf(records.put("2", r)),
              QStringLiteral("The same instance of an LodexObject cannot be stored with two different keys "
                             "(\"1\" and \"2\")."));
    EXPECT_FALSE(records.containsKey("2"));

    // A batch that fails the check applies none of its frames.
    auto fresh = std::make_shared<TestRecord>(QStringLiteral("3"), QStringLiteral("t"));
    // The object is new, so key 3 alone would pass; key 4 then clashes with it inside the same
    // batch. Key 3 must not stay behind.
    EXPECT_FALSE(failureOf(records.putAll({{"3", fresh}, {"4", fresh}})).isEmpty());
    EXPECT_FALSE(records.containsKey("3"));

    // Replacing detaches the old object; a read object from one box cannot go
    // into another.
    await(records.put("1", std::make_shared<TestRecord>(QStringLiteral("1"), QStringLiteral("u"))));
    EXPECT_FALSE(r->isInBox());
    // Closed so that the next opening reads the record from the file and makes a new object, which
    // is bound although it was never put by hand.
    await(records.close());
    auto reread = await(m_engine->openBox<TestRecord>(QStringLiteral("records")));
    auto read = reread.get("1");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, QStringLiteral("u"));
    EXPECT_TRUE(read->isInBox());
    EXPECT_EQ(failureOf(others.put("1", read)),
              QStringLiteral("The same instance of an LodexObject cannot be stored in two different boxes."));
}

TEST_F(LodexBox, ClosedBoxIsFreedAndLetsGoOfItsRecords)
{
    auto records = await(m_engine->openBox<TestRecord>(QStringLiteral("records")));
    auto r = std::make_shared<TestRecord>(QStringLiteral("1"), QStringLiteral("t"));
    await(records.put("1", r));
    // Watches the lifetime of the box without extending it: the shared pointer made here is gone
    // at the end of the statement.
    const std::weak_ptr<BoxBaseImpl> impl = records.impl().shared_from_this();
    await(records.close());
    EXPECT_FALSE(r->isInBox()) << "a closed box holds no record";
    EXPECT_EQ(records.path(), file(QStringLiteral("records.lodex")));
    EXPECT_FALSE(impl.expired()) << "held by the handle";
    // Drops the last handle. If anything else still owned the box, the weak pointer would not
    // expire.
    records = {};
    EXPECT_TRUE(impl.expired()) << "the engine keeps nothing of a closed box";

    auto reopened = await(m_engine->openBox<TestRecord>(QStringLiteral("records")));
    EXPECT_EQ(reopened.get("1")->title, QStringLiteral("t"));
    // Closing detached r, so it may be stored again, even in a newly opened box that has read its
    // own copy.
    await(reopened.put("1", r));
    EXPECT_TRUE(r->isInBox());
}

TEST_F(LodexBox, EveryOperationFailsAfterClose)
{
    auto box = open();
    await(box.put("a", 1));
    // Has to subscribe before the close, because watch itself fails afterwards.
    Recorder recorder(box.watch());
    await(box.close());
    processEvents();
    EXPECT_TRUE(recorder.done) << "close ends the event stream";
    EXPECT_FALSE(QFileInfo::exists(file("box.lock")));
    const QString closed = QStringLiteral("Box has already been closed.");
    // Reads and watch give no task, so their error comes at the call and they are wrapped in a
    // lambda. The writes below return a task that carries the same message.
    EXPECT_EQ(errorOf([&] { box.get("a"); }), closed);
    EXPECT_EQ(errorOf([&] { box.containsKey("a"); }), closed);
    EXPECT_EQ(errorOf([&] { box.values(); }), closed);
    EXPECT_EQ(errorOf([&] { box.length(); }), closed);
    EXPECT_EQ(errorOf([&] { box.toMap(); }), closed);
    EXPECT_EQ(errorOf([&] { (void)box.watch(); }), closed);
    EXPECT_EQ(failureOf(box.put("a", 2)), closed);
    EXPECT_EQ(failureOf(box.putAll({{"a", 2}})), closed);
    EXPECT_EQ(failureOf(box.deleteKey("a")), closed);
    EXPECT_EQ(failureOf(box.deleteAll({Key("a")})), closed);
    EXPECT_EQ(failureOf(box.clear()), closed);
    EXPECT_EQ(failureOf(box.compact()), closed);
    EXPECT_TRUE(failureOf(box.close()).isEmpty()) << "a second close completes quietly";
    EXPECT_FALSE(m_engine->isBoxOpen(QStringLiteral("box")));
}

// Refusals come before the index, the file or the listeners are touched, so after four of them all
// three must still be empty.
TEST_F(LodexBox, ValuesTheFileCannotHoldAreRefusedBeforeAnythingChanges)
{
    auto box = open();
    Recorder recorder(box.watch());
    EXPECT_FALSE(failureOf(box.put(QString(300, QLatin1Char('k')), 1)).isEmpty());
    EXPECT_FALSE(failureOf(box.put(Key(-1), 1)).isEmpty());
    // A double could hold 2^60 exactly, but the rule is the range up to 2^53, so it is refused all
    // the same.
    EXPECT_FALSE(failureOf(box.put("big", Value(std::int64_t{1} << 60))).isEmpty());
    EXPECT_EQ(failureOf(box.put("f", Value::object(2.5f))),
              QStringLiteral("Cannot write, unknown type: float. Did you forget to register an adapter?"));
    EXPECT_EQ(box.length(), 0);
    EXPECT_EQ(sizeOf("box.lodex"), 0);
    processEvents();
    EXPECT_TRUE(recorder.events.empty());

    // The lenient batch leaves out only what the file cannot hold.
    const auto refused = await(box.putAllStorable({{"a", Value(1)},
                                                   {QString(300, QLatin1Char('k')), Value(2)},
                                                   {"big", Value(std::int64_t{1} << 60)},
                                                   {"b", Value(3)}}));
    // The refused entries are returned in the order given, each with its reason, while a and b are
    // stored and get the only two events.
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].key, Key(QString(300, QLatin1Char('k'))));
    EXPECT_TRUE(refused[0].reason.contains(QStringLiteral("at most 255"))) << refused[0].reason.toStdString();
    EXPECT_EQ(refused[1].key, Key("big"));
    EXPECT_TRUE(refused[1].reason.contains(QStringLiteral("2^53")));
    EXPECT_EQ(box.keys(), (std::vector<Key>{"a", "b"}));
    processEvents();
    EXPECT_EQ(recorder.events.size(), 2u);
    box = reopen();
    EXPECT_EQ(box.keys(), (std::vector<Key>{"a", "b"}));
    EXPECT_EQ(box.get("b"), Value(3));
}

namespace {

// Checks the index against a reference map, in key order.
void expectSameInOrder(const KeyIndex<int>& index, const std::map<Key, int>& reference)
{
    EXPECT_EQ(index.length(), reference.size());
    auto it = reference.begin();
    index.forEach([&](const Key& k, int v) {
        // Guards the dereference below if the index has more keys than the reference. It leaves
        // only the lambda, so the walk goes on and every further key fails here too.
        ASSERT_NE(it, reference.end());
        EXPECT_EQ(k, it->first);
        EXPECT_EQ(v, it->second);
        ++it;
    });
    // Catches an index that stops early, which the checks inside the walk cannot see.
    EXPECT_EQ(it, reference.end());
}

} // namespace

// Inserts, overwrites and removals of integer and string keys, with reads in
// key order between them: the order kept beside the hash table is brought up
// to date from the keys added and removed since the last read.
TEST(LodexKeyIndex, KeepsOrderThroughInsertsAndDeletes)
{
    KeyIndex<int> index;
    std::map<Key, int> reference;
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) {
        const int n = static_cast<int>(random() % 700);
        // Even numbers are integer keys, odd ones strings. With 700 keys and 5000 steps the same
        // keys are added, overwritten and removed many times over.
        const Key k = n % 2 == 0 ? Key(n) : Key(QStringLiteral("s%1").arg(n));
        if (random() % 3 == 0) {
            const bool present = reference.count(k) == 1;
            // Removing returns the value that was held, or nothing for an absent key. It is
            // compared before the reference forgets it.
            const auto removed = index.remove(k);
            ASSERT_EQ(removed.has_value(), present);
            if (present) {
                EXPECT_EQ(*removed, reference[k]);
            }
            reference.erase(k);
        } else {
            const auto old = index.insert(k, i);
            EXPECT_EQ(old.has_value(), reference.count(k) == 1);
            reference[k] = i;
        }
        const int* found = index.get(k);
        ASSERT_EQ(found != nullptr, reference.count(k) == 1);
        // Reading in order only now and then lets up to 97 changes gather, so keys added and
        // removed again between two reads are covered as well.
        if (i % 97 == 0) {
            expectSameInOrder(index, reference);
        }
    }
    expectSameInOrder(index, reference);
    int unordered = 0;
    index.forEachUnordered([&](const Key& k, int v) {
        // Throws if the index gives a key the reference lacks; together with the count below, each
        // key must come exactly once.
        EXPECT_EQ(reference.at(k), v);
        ++unordered;
    });
    EXPECT_EQ(unordered, static_cast<int>(reference.size()));
    index.clear();
    EXPECT_EQ(index.length(), 0U);
    EXPECT_EQ(index.get(Key(0)), nullptr);
}

// Filled in key order, or in any order with the places in key order beside
// the entries (as a box file's frames come, in file order).
TEST(LodexKeyIndex, FilledFromSortedEntriesWorksLikeOneFilledByInserts)
{
    for (const bool shuffled : {false, true}) {
        SCOPED_TRACE(shuffled ? "entries in any order" : "entries in key order");
        KeyIndex<int> index;
        index.insert(Key(-1), -1); // replaced by the fill
        std::map<Key, int> reference;
        std::vector<std::pair<Key, int>> entries;
        for (int k = 0; k < 2000; k += 2) {
            entries.emplace_back(Key(k), k);
            reference[Key(k)] = k;
        }
        if (shuffled) {
            std::shuffle(entries.begin(), entries.end(), std::mt19937(5));
            // Place i holds the position in entries of the i-th smallest key. For keys 4, 0, 2 the
            // order is 1, 2, 0. It is worked out before entries is moved away, as the comparison
            // reads the keys there.
            std::vector<std::uint32_t> order(entries.size());
            std::iota(order.begin(), order.end(), std::uint32_t{0});
            std::sort(order.begin(), order.end(),
                      [&](std::uint32_t a, std::uint32_t b) { return entries[a].first < entries[b].first; });
            index.assign(std::move(entries), {}, std::move(order));
        } else {
            index.assignSorted(std::move(entries));
        }
        EXPECT_EQ(index.length(), reference.size());
        // Starts at -1 to see that the key from before the fill is gone, and visits odd numbers
        // too, which must not be found.
        for (int k = -1; k < 2000; ++k) {
            const int* v = index.get(Key(k));
            ASSERT_EQ(v != nullptr, reference.count(Key(k)) == 1) << k;
        }
        expectSameInOrder(index, reference);
        // A filled index must take later changes like any other, including new odd keys that sort
        // between the filled ones.
        std::mt19937 random(11);
        for (int i = 0; i < 3000; ++i) {
            const Key k(static_cast<int>(random() % 2000));
            if (random() % 2 == 0) {
                EXPECT_EQ(index.remove(k).has_value(), reference.erase(k) == 1);
            } else {
                index.insert(k, i);
                reference[k] = i;
            }
        }
        expectSameInOrder(index, reference);
    }
}

namespace {

// What a DiskMap must hold: every frame appended since the last packing, in
// file order, and which of them is its key's last.
struct DiskModel {
    struct Span {
        Key key;
        std::int64_t offset;
        std::int64_t length;
        bool live;
    };
    std::vector<Span> frames;
    // The index in frames of each key's live frame. Exactly the frames named here are marked live.
    std::map<Key, std::size_t> liveAt;
    std::int64_t end = 0;

    void put(const Key& key, std::int64_t length)
    {
        // The old frame stays in the list, because it still takes up room in the file until the
        // next packing.
        if (auto it = liveAt.find(key); it != liveAt.end()) {
            frames[it->second].live = false;
        }
        liveAt[key] = frames.size();
        frames.push_back(Span{key, end, length, true});
        end += length;
    }
    // Only marks the frame dead; the end does not move, and an absent key changes nothing.
    void erase(const Key& key)
    {
        if (auto it = liveAt.find(key); it != liveAt.end()) {
            frames[it->second].live = false;
            liveAt.erase(it);
        }
    }
    std::int64_t pack()
    {
        std::vector<Span> kept;
        end = 0;
        for (const Span& f : frames) {
            if (f.live) {
                kept.push_back(Span{f.key, end, f.length, true});
                end += f.length;
            }
        }
        frames = std::move(kept);
        // The stored positions point into the old list, so they are all built anew for the shorter
        // one.
        liveAt.clear();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            liveAt[frames[i].key] = i;
        }
        return end;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> runs() const
    {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        for (const Span& f : frames) {
            if (!f.live) {
                continue;
            }
            // Live frames that touch are joined, so a run breaks only where a dead frame lies
            // between them.
            if (!out.empty() && out.back().first + out.back().second == f.offset) {
                out.back().second += f.length;
            } else {
                out.emplace_back(f.offset, f.length);
            }
        }
        return out;
    }
};

void expectSameRuns(const DiskMap& map, const DiskModel& model)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    for (const auto& run : map.liveRuns()) {
        runs.emplace_back(run.offset, run.length);
    }
    EXPECT_EQ(runs, model.runs());
    // The runs alone would not show a key counted twice, so the number of keys is compared as
    // well.
    EXPECT_EQ(map.size(), model.liveAt.size());
}

} // namespace

// Overwrites, deletions and packings in turn: after a packing the map must
// still find every live key (an overwrite then retires its old frame instead
// of adding the key twice), whether the packing kept the table's slots and
// renumbered them or rebuilt a smaller table after many deletions.
TEST(LodexDiskMap, FindsEveryLiveKeyAcrossPackings)
{
    DiskMap map;
    DiskModel model;
    std::mt19937 random(5);
    const auto keyOf = [](int n) { return n % 3 == 0 ? Key(n) : Key(QStringLiteral("key-%1").arg(n)); };
    const auto put = [&](const Key& key) {
        const auto length = static_cast<std::int64_t>(10 + random() % 40);
        // The map has to get the offset before the model moves its end past the new frame. The
        // length is drawn once, so that both record the same span.
        map.put(key, KeySlotTable::tagOf(key), model.end, length);
        model.put(key, length);
    };
    for (int n = 0; n < 800; ++n) {
        put(keyOf(n));
    }
    expectSameRuns(map, model);
    for (int round = 0; round < 6; ++round) {
        // Rounds 2 and 4 delete most keys, so their packings shrink the table.
        const int eraseShare = round == 2 || round == 4 ? 90 : 15;
        for (int i = 0; i < 1500; ++i) {
            // Numbers run up to 899 while 800 keys were put at the start, so overwrites mix with
            // new keys and with deletions of absent ones.
            const Key key = keyOf(static_cast<int>(random() % 900));
            if (static_cast<int>(random() % 100) < eraseShare) {
                map.erase(key, KeySlotTable::tagOf(key));
                model.erase(key);
            } else {
                put(key);
            }
        }
        expectSameRuns(map, model);
        // Both sides pack here and must agree on the new length. Later frames are placed at the
        // model's end, so a difference would spoil every round after it.
        ASSERT_EQ(map.keepLiveFramesPacked(), model.pack()) << round;
        expectSameRuns(map, model);
    }
    // Every key still live is found: overwriting it leaves the count alone.
    const auto live = model.liveAt.size();
    // Copied first, so that the loop of puts does not walk the map it changes.
    std::vector<Key> keys;
    for (const auto& [key, at] : model.liveAt) {
        keys.push_back(key);
    }
    for (const Key& key : keys) {
        put(key);
    }
    EXPECT_EQ(map.size(), live);
    expectSameRuns(map, model);
}

// Two boxes take new contents together: events for every key removed and
// stored, the files replaced whole; anything the file cannot hold, a key
// given twice or a full disk leaves both boxes and their files as they were.
TEST_F(LodexBox, ReplacedContentsOfTwoBoxesComeTogetherOrNotAtAll)
{
    auto first = open(QStringLiteral("first"));
    auto second = open(QStringLiteral("second"));
    await(first.putAll({{"old-1", 1}, {"old-2", 2}}));
    await(second.put("old", QStringLiteral("старое")));
    const QByteArray firstBefore = bytesOf("first.lodex");
    const QByteArray secondBefore = bytesOf("second.lodex");
    const auto contents = [](std::vector<std::pair<Key, Value>> a, std::vector<std::pair<Key, Value>> b) {
        std::vector<LodexImpl::BoxContents> out;
        out.push_back({QStringLiteral("first"), std::move(a)});
        // The capital letter differs from the name the box was opened with, so the replacement
        // must find it whatever the case.
        out.push_back({QStringLiteral("Second"), std::move(b)});
        return out;
    };

    // The contents for the first box are good in every case and the trouble lies in the second box
    // or the disk. This shows that the first box is not changed on its own.
    const struct {
        const char* name;
        std::vector<std::pair<Key, Value>> second;
        int fullDisk; // appends to the new files or the marker that fail half-way
    } refused[] = {
        {"a key of 300 bytes", {{Key(QString(300, QLatin1Char('k'))), 1}}, 0},
        {"an integer above 2^53", {{"n", Value(std::int64_t(1) << 60)}}, 0},
        {"a key given twice", {{"k", 1}, {"k", 2}}, 0},
        {"a full disk", {{"new", 3}}, 1},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        m_fs->failAppendsToNewContents = c.fullDisk;
        Recorder recorder(first.watch());
        EXPECT_FALSE(failureOf(m_engine->replaceContents(contents({{"new", 1}}, c.second))).isEmpty());
        processEvents();
        EXPECT_TRUE(recorder.events.empty());
        EXPECT_EQ(first.keys(), (std::vector<Key>{Key("old-1"), Key("old-2")}));
        EXPECT_EQ(second.keys(), std::vector<Key>{Key("old")});
        EXPECT_EQ(bytesOf("first.lodex"), firstBefore);
        EXPECT_EQ(bytesOf("second.lodex"), secondBefore);
        // The new files and the marker must be gone too, or a later opening would find them and
        // have to deal with them.
        EXPECT_FALSE(QFile::exists(file("first.lodexn")));
        EXPECT_FALSE(QFile::exists(file("second.lodexn")));
        EXPECT_FALSE(QFile::exists(file("replacing.lodexm")));
    }
    m_fs->failAppendsToNewContents = 0;

    Recorder recorder(first.watch());
    // An empty list is valid contents: it empties the second box.
    await(m_engine->replaceContents(contents({{"new-1", 10}, {"new-2", 20}}, {})));
    processEvents();
    EXPECT_EQ(first.toMap(), (std::vector<std::pair<Key, Value>>{{"new-1", 10}, {"new-2", 20}}));
    EXPECT_TRUE(second.isEmpty());
    // Removals of the old keys come first, then the new entries, each group in key order.
    const std::vector<BoxEvent> events = {{Key("old-1"), Value()}, {Key("old-2"), Value()}, {Key("new-1"), Value(10)},
                                          {Key("new-2"), Value(20)}};
    EXPECT_EQ(recorder.events, events);
    EXPECT_FALSE(QFile::exists(file("replacing.lodexm")));
    // Writes after the replacement must go to the new file. The reopening below finds "after" and
    // "new-2" only if both frames landed behind the new contents.
    await(first.put("after", 3));
    await(first.deleteKey("new-1"));

    auto again = reopen(QStringLiteral("first"));
    EXPECT_EQ(again.toMap(), (std::vector<std::pair<Key, Value>>{{"after", 3}, {"new-2", 20}}));
    EXPECT_TRUE(open(QStringLiteral("second")).isEmpty());
}

// New contents larger than one piece are encoded and appended a piece at a
// time: a full disk at any piece, or a value the file cannot hold in a late
// piece, leaves both boxes and their files as they were; written whole, the
// contents read back from the files as they were given.
TEST_F(LodexBox, ReplacementWrittenInPiecesComesWholeOrNotAtAll)
{
    m_engine->setReplacementPieceBytes(1024);
    auto first = open(QStringLiteral("first"));
    auto second = open(QStringLiteral("second"));
    // The text depends on the number and not on the prefix, so sets with different one-letter
    // prefixes take the same number of bytes and therefore of appends.
    const auto entries = [](const QString& prefix, int count) {
        std::vector<std::pair<Key, Value>> out;
        for (int i = 0; i < count; ++i) {
            // Numbers are padded to four digits, as in "a-0007", so the order of creation is also
            // the key order that toMap returns. Unpadded, "a-10" would sort before "a-2".
            out.emplace_back(QStringLiteral("%1-%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0')),
                             Value(QStringLiteral("запись %1 ").arg(i).repeated(4)));
        }
        return out;
    };
    const auto contents = [](std::vector<std::pair<Key, Value>> a, std::vector<std::pair<Key, Value>> b) {
        std::vector<LodexImpl::BoxContents> out;
        out.push_back({QStringLiteral("first"), std::move(a)});
        out.push_back({QStringLiteral("second"), std::move(b)});
        return out;
    };
    // Set to zero so that the count covers this replacement alone; it sets the bounds of the loop
    // below.
    m_fs->appendsToNewContents = 0;
    await(m_engine->replaceContents(contents(entries("a", 300), entries("b", 40))));
    const int appends = m_fs->appendsToNewContents.load();
    ASSERT_GT(appends, 20) << "pieces of both boxes and the marker";
    const QByteArray firstBefore = bytesOf("first.lodex");
    const QByteArray secondBefore = bytesOf("second.lodex");
    const auto expectUnchanged = [&] {
        EXPECT_EQ(first.toMap(), entries("a", 300));
        EXPECT_EQ(second.toMap(), entries("b", 40));
        EXPECT_EQ(bytesOf("first.lodex"), firstBefore);
        EXPECT_EQ(bytesOf("second.lodex"), secondBefore);
        EXPECT_FALSE(QFile::exists(file("first.lodexn")));
        EXPECT_FALSE(QFile::exists(file("second.lodexn")));
        EXPECT_FALSE(QFile::exists(file("replacing.lodexm")));
    };

    // The same sizes under other keys: as many appends.
    for (int passing = 0; passing < appends; ++passing) {
        SCOPED_TRACE(passing);
        // Lets this many appends through and fails the next one. From 0 to appends - 1, every
        // append of the replacement is the failing one once.
        m_fs->passAppendsToNewContents = passing;
        m_fs->failAppendsToNewContents = 1;
        EXPECT_FALSE(failureOf(m_engine->replaceContents(contents(entries("c", 300), entries("d", 40)))).isEmpty());
        // A counter left at 1 would mean the replacement made fewer appends than expected and the
        // chosen failure was never met.
        EXPECT_EQ(m_fs->failAppendsToNewContents.load(), 0) << "the append that failed was the one chosen";
        m_fs->passAppendsToNewContents = 0;
        m_fs->failAppendsToNewContents = 0;
        processEvents();
        expectUnchanged();
    }
    auto late = entries("d", 40);
    // Only the last of the 40 entries is refused, by which time earlier pieces have already gone
    // into the new files and must be thrown away.
    late.back().second = Value(std::int64_t(1) << 60);
    EXPECT_FALSE(failureOf(m_engine->replaceContents(contents(entries("c", 300), std::move(late)))).isEmpty());
    processEvents();
    expectUnchanged();

    // The same contents now go through, so the failed attempts left nothing behind that blocks a
    // later one.
    await(m_engine->replaceContents(contents(entries("c", 300), entries("d", 40))));
    EXPECT_EQ(first.toMap(), entries("c", 300));
    auto again = reopen(QStringLiteral("first"));
    EXPECT_EQ(again.toMap(), entries("c", 300));
    EXPECT_EQ(open(QStringLiteral("second")).toMap(), entries("d", 40));
}

// What a process killed during a replacement leaves: new files without the
// marker are dropped, new files the marker lists are put in place.
TEST_F(LodexBox, OpeningFinishesAReplacementTheMarkerListsAndDropsAnUnfinishedOne)
{
    // Builds the bytes of a box file with the frame writer directly, so that the leftovers can be
    // laid out without any box being open.
    const auto framesOf = [](const std::vector<std::pair<Key, Value>>& entries) {
        BinaryWriterImpl writer(nullptr);
        for (const auto& [k, v] : entries) {
            writer.writeFrame(Frame(k, v));
        }
        return writer.toBytes();
    };
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked);
        writeFile("first.lodex", framesOf({{"old", 1}}));
        writeFile("second.lodex", framesOf({{"old", 1}}));
        writeFile("first.lodexn", framesOf({{"new", 2}}));
        writeFile("second.lodexn", framesOf({{"new", 2}}));
        if (marked) {
            // The marker lists one box name per line. It is the only difference between the two
            // cases.
            writeFile("replacing.lodexm", "first\nsecond\n");
        }
        // Made after the files are in place, so that the boxes are opened by an engine that took
        // no part in the replacement.
        makeEngine();
        ConsoleCapture console;
        auto first = open(QStringLiteral("first"));
        // If the marker went with the first box, the new file of the second would count as
        // unfinished and be dropped, leaving one box new and the other old.
        EXPECT_EQ(QFile::exists(file("replacing.lodexm")), marked) << "kept until the last box is finished";
        auto second = open(QStringLiteral("second"));
        console.take();
        // With the marker both boxes show the new key, without it both show the old one; in either
        // case no new file or marker remains.
        const Key expected = marked ? Key("new") : Key("old");
        EXPECT_EQ(first.keys(), std::vector<Key>{expected});
        EXPECT_EQ(second.keys(), std::vector<Key>{expected});
        EXPECT_FALSE(QFile::exists(file("first.lodexn")));
        EXPECT_FALSE(QFile::exists(file("second.lodexn")));
        EXPECT_FALSE(QFile::exists(file("replacing.lodexm")));
    }
}
