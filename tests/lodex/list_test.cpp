// Lists of stored objects: resolving against the open box, staleness, and
// their encoding.
#include "store_fixture.h"

#include "lodex/format/binary_reader_impl.h"
#include "lodex/format/binary_writer_impl.h"
#include "lodex/format/lodex_list_impl.h"

using namespace lodex;
using namespace lodex::test;

using LodexList_ = StoreTest;

TEST_F(LodexList_, ResolvesDropsMissingAndDetachedElements)
{
    auto box = await(m_engine->openBox<TestRecord>(QStringLiteral("Items")));
    std::vector<std::pair<Key, std::shared_ptr<TestRecord>>> records;
    for (const char* id : {"a", "b", "c"}) {
        records.emplace_back(id, std::make_shared<TestRecord>(QString::fromLatin1(id), QString()));
    }
    await(box.putAll(records));

    // The list is given keys and a box name, not objects, and looks them up through the engine.
    // "gone" was never stored, so three keys resolve to two elements.
    LodexListImpl list(QStringLiteral("Items"), {Key("a"), Key("gone"), Key("c")}, m_engine.get());
    ASSERT_EQ(list.length(), 2);
    // Compares pointers: the list hands out the very object that was put in the box, not an equal
    // copy.
    EXPECT_EQ(list.first(), records[0].second);

    await(box.deleteKey("c"));
    EXPECT_EQ(list.length(), 1) << "a deleted element is dropped on next use";

    // Writing a resolved list: count, box name, keys.
    list.add(records[1].second);
    // By now "c" is dropped and "b" added, so the count written is 2, followed by the keys "a" and
    // "b".
    BinaryWriterImpl writer(m_engine.get());
    writer.writeLodexList(list);
    EXPECT_EQ(writer.toBytes().toHex(' '),
              QByteArray::fromHex("02000000 05 4974656d73 01 01 61 01 01 62").toHex(' '));

    EXPECT_EQ(errorOf([&] { list.add(std::make_shared<TestRecord>()); }),
              QStringLiteral("LodexObjects needs to be in the box \"Items\"."));
    // Naming a box that is not open does not fail here; the error comes from the first use,
    // length().
    LodexListImpl closed(QStringLiteral("nowhere"), {Key("a")}, m_engine.get());
    EXPECT_EQ(errorOf([&] { closed.length(); }),
              QStringLiteral("To use this list, you have to open the box \"nowhere\" first."));

    // A list read from a frame resolves through the engine.
    BinaryReaderImpl reader(QByteArray::fromHex("0c 01000000 05 6974656d73 01 01 61"), m_engine.get());
    reader.setListResolver(m_engine.get());
    auto value = reader.read();
    ASSERT_TRUE(value.toLodexList());
    EXPECT_EQ(value.toLodexList()->length(), 1);
}
