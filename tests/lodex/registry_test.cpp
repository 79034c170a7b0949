// Adapter registration, lookup by type id and by value, and the record
// adapter contract.
#include "test_record.h"

#include "lodex/adapters/builtin_adapters.h"
#include "lodex/format/binary_reader_impl.h"
#include "lodex/format/binary_writer_impl.h"
#include "lodex/registry/type_registry_impl.h"

#include "qt_print.h"

#include <gtest/gtest.h>

using namespace lodex;
using lodex::test::TestRecord;
using lodex::test::TestRecordAdapter;

namespace {

// Returns the message of a LodexError, or an empty string when the action throws nothing, so a
// comparison with an expected message also fails if no error came. Other exception types pass
// through to GoogleTest.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const LodexError& e) {
        return e.message();
    }
    return {};
}

struct Fixture {
    TypeRegistryImpl registry;
    Fixture() { registerBuiltinAdapters(registry); }
};

} // namespace

// Application ids run from 0 to 223 and are stored 32 higher: 0 becomes 32 and 223 becomes 255,
// the largest value a byte holds. Numbers below 32 stay free for built-in adapters, such as 16, 17
// and 18 in the tests below.
TEST(LodexRegistry, ChecksApplicationTypeIds)
{
    Fixture f;
    const std::vector<std::pair<int, QString>> cases = {
        {224, QStringLiteral("TypeId 224 not allowed.")},
        {-1, QStringLiteral("TypeId -1 not allowed.")},
    };
    for (const auto& [id, message] : cases) {
        EXPECT_EQ(errorOf([&] { f.registry.registerAdapter(std::make_shared<TestRecordAdapter>(id)); }), message);
        // Asking about an id outside the range throws the same error as registering it, instead of
        // returning false.
        EXPECT_EQ(errorOf([&] { f.registry.isAdapterRegistered(id); }), message);
    }
    f.registry.registerAdapter(std::make_shared<TestRecordAdapter>(0));
    f.registry.registerAdapter(std::make_shared<TestRecordAdapter>(223));
    ASSERT_TRUE(f.registry.findAdapterForTypeId(32));
    EXPECT_EQ(f.registry.findAdapterForTypeId(32)->typeId, 32);
    ASSERT_TRUE(f.registry.findAdapterForTypeId(255));
    EXPECT_FALSE(f.registry.isAdapterRegistered(1));

    f.registry.registerAdapter(std::make_shared<TestRecordAdapter>(6));
    EXPECT_TRUE(f.registry.isAdapterRegistered(6));
    // The message names the application id 6, not the stored 38.
    EXPECT_EQ(errorOf([&] { f.registry.registerAdapter(std::make_shared<TestRecordAdapter>(6)); }),
              QStringLiteral("There is already a TypeAdapter for typeId 6."));
}

TEST(LodexRegistry, DateTimesKeepTheirStoredForm)
{
    Fixture f;
    const auto now = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::LocalTime);
    BinaryWriterImpl writer(&f.registry);
    writer.write(Value::object(now));
    EXPECT_EQ(static_cast<std::uint8_t>(writer.toBytes().at(0)), 18);

    // An older type-16 value is written back as type 16.
    const QByteArray old = QByteArray::fromHex("10 00 00 80 56 fe bc 78 42");
    // 0x10 is type 16, and the eight bytes after it are 1700000000000 as a little-endian double.
    BinaryReaderImpl reader(old, &f.registry);
    const auto value = reader.read();
    ASSERT_TRUE(value.objectIf<DateTimeWithoutTZ>());
    ASSERT_TRUE(value.objectIf<QDateTime>()) << "a DateTimeWithoutTZ is a kind of date-time";
    EXPECT_EQ(value.objectIf<QDateTime>()->toMSecsSinceEpoch(), 1700000000000);
    BinaryWriterImpl back(&f.registry);
    // Matching the input bytes shows that the value kept its type: written as a plain QDateTime it
    // would start with 18.
    back.write(value);
    EXPECT_EQ(back.toBytes().toHex(), old.toHex());

    // Millisecond counts outside the date range fail to read.
    BinaryReaderImpl far(QByteArray::fromHex("12 00 00 00 00 00 00 3f 43 00"), &f.registry);
    EXPECT_THROW(far.read(), RangeError);
}

TEST(LodexRegistry, RecordAdapterContract)
{
    Fixture f;
    f.registry.registerAdapter(std::make_shared<TestRecordAdapter>(5));
    auto record = std::make_shared<TestRecord>(QStringLiteral("id-1"), QStringLiteral("Заголовок"),
                                               QStringList{QStringLiteral("t")});
    BinaryWriterImpl writer(&f.registry);
    writer.write(Value::object(record));
    const auto bytes = writer.toBytes();
    // 5 + 32 = 37; the adapter's own output starts at the next byte, with the field count.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes.at(0)), 37);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes.at(1)), 3) << "field count";

    BinaryReaderImpl reader(bytes, &f.registry);
    const auto back = reader.read();
    const auto* read = back.objectIf<std::shared_ptr<TestRecord>>();
    ASSERT_TRUE(read);
    EXPECT_NE(read->get(), record.get());
    EXPECT_EQ((*read)->title, QStringLiteral("Заголовок"));
    EXPECT_EQ((*read)->tags, QStringList{QStringLiteral("t")});
    EXPECT_FALSE((*read)->isInBox()) << "a read record belongs to no box";
    ASSERT_TRUE(back.lodexObject());

    struct Case {
        const char* name;
        const char* hex;
        bool fails;
    };
    // After 25, the stored id 37 in hex, comes the field count, then pairs of index byte and
    // value; a string is 04, a four-byte little-endian length and the text. The third row
    // therefore gives id "a", a value at index 7 that nothing looks up, and id "b", which
    // overwrites "a" in the adapter's map.
    const std::vector<Case> cases = {
        {"no fields: the required id is missing", "25 00", true},
        {"id of the wrong kind", "25 01 00 01 000000000000f03f", true},
        {"unknown index ignored, repeated index keeps the later value",
         "25 03 00 04 01000000 61 07 03 01 00 04 01000000 62", false},
        {"tags stored as a mixed list", "25 02 00 04 01000000 61 02 0a 01000000 04 01000000 78", false},
    };
    for (const auto& c : cases) {
        BinaryReaderImpl r(QByteArray::fromHex(QByteArray(c.hex).replace(' ', "")), &f.registry);
        if (c.fails) {
            EXPECT_THROW(r.read(), TypeError) << c.name;
        } else {
            const auto v = r.read();
            ASSERT_TRUE(v.objectIf<std::shared_ptr<TestRecord>>()) << c.name;
        }
    }
    // The same bytes as the third row, where just the type was checked; here the id must be the
    // later "b".
    BinaryReaderImpl repeated(QByteArray::fromHex("25030004010000006107030100040100000062"), &f.registry);
    EXPECT_EQ((*repeated.read().objectIf<std::shared_ptr<TestRecord>>())->id, QStringLiteral("b"));
}

TEST(LodexRegistry, ValueLookupPrefersTheExactType)
{
    Fixture f;
    const auto* forDate = f.registry.findAdapterForValue(Value::object(QDateTime::currentDateTime()));
    ASSERT_TRUE(forDate);
    EXPECT_EQ(forDate->typeId, 18);
    // A DateTimeWithoutTZ also counts as a QDateTime, so a lookup that took the first adapter able
    // to handle it could answer 18.
    const auto* forOld = f.registry.findAdapterForValue(Value::object(DateTimeWithoutTZ(QDateTime::currentDateTime())));
    ASSERT_TRUE(forOld);
    EXPECT_EQ(forOld->typeId, 16);
    // No record adapter is registered in this fixture; the lookup answers null instead of
    // throwing.
    EXPECT_FALSE(f.registry.findAdapterForValue(Value::object(std::make_shared<TestRecord>())));
    EXPECT_EQ(f.registry.findAdapterForValue(Value::object(BigInt::fromInt(5)))->typeId, 17);
}
