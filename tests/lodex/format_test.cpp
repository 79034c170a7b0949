// Byte layout of frames, keys and typed values, and the reader's handling of
// damaged input.
#include "lodex/adapters/builtin_adapters.h"
#include "lodex/format/binary_reader_impl.h"
#include "lodex/format/binary_writer_impl.h"
#include "lodex/format/crc32.h"
#include "lodex/format/format_constants.h"
#include "lodex/format/list_box.h"
#include "lodex/format/lodex_list_impl.h"
#include "lodex/format/utf8.h"
#include "lodex/lodex_error.h"
#include "lodex/lodex_object.h"
#include "lodex/registry/type_registry_impl.h"

#include "qt_print.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <zlib.h>

#include <array>
#include <cmath>
#include <random>

using namespace lodex;

namespace {

// Spaces only group the fields for whoever reads the expected bytes. They are dropped before each
// pair of digits becomes one byte, so "01 61" gives two bytes.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A registry that already knows the built-in adapters. Tests that need one declare it first, so it
// is destroyed after the readers and writers that were given its address.
struct Registry {
    TypeRegistryImpl registry;
    Registry() { registerBuiltinAdapters(registry); }
};

// Each call uses a new writer, so the result holds this one frame and nothing else. The registry
// may stay null for keys and values that need no adapter, such as strings, numbers and booleans.
QByteArray encodeFrame(const Frame& frame, const TypeRegistryImpl* registry = nullptr)
{
    BinaryWriterImpl writer(registry);
    writer.writeFrame(frame);
    return writer.toBytes();
}

// Gives the bytes of a bare value, starting with its type byte, without the length, key and
// checksum that a frame adds.
QByteArray encodeValue(const Value& value, const TypeRegistryImpl* registry = nullptr)
{
    BinaryWriterImpl writer(registry);
    writer.write(value);
    return writer.toBytes();
}

// A frame around raw body bytes (key and value), with a correct checksum.
QByteArray rawFrame(const QByteArray& body)
{
    // Room for the length field, which has to be in place before the checksum is computed because
    // the checksum covers it too.
    QByteArray out(4, '\0');
    // The length counts the whole frame: the body plus four bytes for this field and four for the
    // checksum. The body 01 01 61 03 01 has five bytes, which gives 13, or 0d 00 00 00.
    const auto length = static_cast<std::uint32_t>(body.size() + 8);
    for (int i = 0; i < 4; ++i) {
        // The lowest byte goes first; the cast keeps just the low eight bits of each shifted
        // value.
        out[i] = static_cast<char>(length >> (8 * i));
    }
    out += body;
    // Computed over the length field and the body before the checksum is appended, since it does
    // not cover itself.
    const auto crc = Crc32::compute(reinterpret_cast<const std::uint8_t*>(out.constData()), 0,
                                    static_cast<std::size_t>(out.size()));
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>(crc >> (8 * i));
    }
    return out;
}

// The encoding is a callable, not ready bytes, so each case creates its own writer when the loop
// reaches it.
struct EncodingCase {
    const char* name;
    std::function<QByteArray()> encode;
    const char* expectedHex;
};

} // namespace

TEST(LodexFormat, EncodesTheReferenceVectors)
{
    Registry r;
    // A frame is a length, a key, a value and a checksum. Putting 3 under "a" takes 4 + 3 + 9 + 4
    // = 20 bytes, hence 14 in hex. The deletion has no value bytes at all, so its length is 4 + 3
    // + 4 = 11, or 0b.
    const std::vector<EncodingCase> cases = {
        {"put true under a", [] { return encodeFrame(Frame("a", true)); }, "0d000000 01 01 61 03 01 6e7fa587"},
        {"delete a", [] { return encodeFrame(Frame::deletion("a")); }, "0b000000 01 01 61 3c8107bd"},
        {"put 3 under a", [] { return encodeFrame(Frame("a", 3)); }, "14000000 01 01 61 01 0000000000000840 761add13"},
        {"empty string list", [] { return encodeValue(Value::stringList({})); }, "09 00000000"},
        {"empty date-time list", [] { return encodeValue(Value::list({})); }, "0a 00000000"},
        {"integer key 0",
         [] {
             // The key is written without a frame, to show its own layout: a tag byte of 00 for an
             // integer, then four bytes, lowest first.
             BinaryWriterImpl w(nullptr);
             w.writeKey(Key(0));
             return w.toBytes();
         },
         "00 00000000"},
        {"integer key 4294967295",
         [] {
             // The largest integer key, with all four bytes set. The next one up, 4294967296, is
             // refused by the writer in a later test.
             BinaryWriterImpl w(nullptr);
             w.writeKey(Key(std::int64_t{4294967295LL}));
             return w.toBytes();
         },
         "00 ffffffff"},
        {"Cyrillic string counts bytes",
         [] { return encodeValue(QStringLiteral("привет")); }, "04 0c000000 d0bfd180d0b8d0b2d0b5d182"},
        {"date-time list",
         [&r] {
             // Date-times are objects and go through an adapter, so this case needs the registry.
             // Inside the list the element has its own type byte 12, then eight bytes for the
             // instant, then 01 because the value is UTC.
             return encodeValue(Value::list({Value::object(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC))}), &r.registry);
         },
         "0a 01000000 12 0000000000000000 01"},
        {"null value", [] { return encodeValue(Value()); }, "00"},
        {"byte list", [] { return encodeValue(Value::bytes(QByteArray("\x01\x02", 2))); }, "05 02000000 0102"},
        {"bool list", [] { return encodeValue(Value::boolList({true, false})); }, "08 02000000 0100"},
        {"int list", [] { return encodeValue(Value::intList({1})); }, "06 01000000 000000000000f03f"},
    };
    for (const auto& c : cases) {
        // Both sides are turned back into hex with the same spacing, so a mismatch shows up as
        // readable bytes and the grouping used in the table does not matter.
        EXPECT_EQ(c.encode().toHex(' '), hex(c.expectedHex).toHex(' ')) << c.name;
    }
}

TEST(LodexFormat, ReadsBackWhatItWrites)
{
    Registry r;
    // The 123 at the end checks that milliseconds survive, and the -5 below that instants before
    // 1970 do.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::LocalTime);
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(-5, Qt::UTC);
    // The table leans on limits: the largest integer key, plus and minus 2^53, and a key of 255
    // characters, the longest whose size fits one byte. The texts put ASCII runs before and
    // between longer characters, with 17 letters in "ascii" so that it ends just past sixteen.
    const std::vector<std::pair<Key, Value>> cases = {
        {Key(0), Value()},
        {Key(std::int64_t{4294967295LL}), Value(std::int64_t{9007199254740992LL})},
        {"neg", Value(std::int64_t{-9007199254740992LL})},
        {"double", Value(0.1)},
        {"bool", Value(false)},
        {"cyr", Value(QStringLiteral("Задача 🙂"))},
        {"ascii", Value(QStringLiteral("abcdefghijklmnopq"))},
        {"ascii then more", Value(QStringLiteral("abcdefgh-Ёжик ü € 🙂 и ещё"))},
        {"strings", Value::stringList({QStringLiteral("a"), QString(), QStringLiteral("ё")})},
        {"doubles", Value::doubleList({1.5, -0.0})},
        {"mixed", Value::list({Value(), Value(1), Value(QStringLiteral("x")), Value::list({Value(true)})})},
        {"map", Value::map({{Value("k"), Value(1)}, {Value(2), Value::list({})}})},
        {"local", Value::object(local)},
        {"utc", Value::object(utc)},
        {"bigint", Value::object(BigInt::parse(QStringLiteral("-123456789012345678901234567890")))},
        {QString(255, QLatin1Char('k')), Value(1)},
    };
    // One writer takes all the frames in a row, so the reader also has to find where each one
    // ends.
    BinaryWriterImpl writer(&r.registry);
    for (const auto& [k, v] : cases) {
        writer.writeFrame(Frame(k, v));
    }
    BinaryReaderImpl reader(writer.toBytes(), &r.registry);
    for (const auto& [k, v] : cases) {
        auto frame = reader.readFrame();
        ASSERT_TRUE(frame) << k.toString();
        EXPECT_EQ(frame->key, k);
        EXPECT_EQ(frame->value, v) << k.toString() << ": " << frame->value.toString().toStdString();
        // The kind is checked on its own, so that an equal value of another kind is not accepted.
        EXPECT_EQ(frame->value.kind(), v.kind()) << k.toString();
    }
    // Running out of data at a frame's end is the normal end: an empty result, not an exception.
    EXPECT_FALSE(reader.readFrame());

    // The UTC byte decides the kind of date-time read back.
    BinaryReaderImpl again(writer.toBytes(), &r.registry);
    for (const auto& [k, v] : cases) {
        auto frame = again.readFrame();
        // QDateTime's own equality compares instants and ignores the time spec, so a UTC value
        // read back as local could still pass the comparison above. That is why the spec needs its
        // own look.
        if (k == Key("utc")) {
            EXPECT_EQ(frame->value.objectIf<QDateTime>()->timeSpec(), Qt::UTC);
        } else if (k == Key("local")) {
            EXPECT_EQ(frame->value.objectIf<QDateTime>()->timeSpec(), Qt::LocalTime);
        }
    }
}

TEST(LodexFormat, DateTimesReadUnderALocalTimeMemoAreTheDirectReads)
{
    // Midnights repeated in many records, instants more than the memo's
    // entries so that entries are taken over, a UTC value of an instant the
    // memo holds as local, and the date-time kind without a zone.
    Registry r;
    BinaryWriterImpl writer(&r.registry);
    // Built from a date and a time, so this is midnight in the machine's own zone. Many European
    // zones change their clocks on this date, so there the days on either side have different
    // offsets from UTC.
    const QDateTime midnight(QDate(2026, 3, 29), QTime(0, 0));
    int frames = 0;
    for (int i = 0; i < 2000; ++i) {
        // i % 40 - 20 runs from -20 to 19, so 40 different midnights come back 50 times each over
        // the 2000 rounds.
        const QDateTime day = midnight.addDays(i % 40 - 20);
        // One of 700 instants an hour apart. The cycle restarts at i = 700, by which time many
        // others have been read in between.
        const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1700000000000LL + 3'600'000LL * (i % 700), Qt::LocalTime);
        writer.writeFrame(Frame(Key(frames++), Value::object(day)));
        writer.writeFrame(Frame(Key(frames++), Value::object(instant)));
        // The same instant as the frame before it but with another spec, so an answer kept for the
        // local value must not be handed out here.
        writer.writeFrame(Frame(Key(frames++), Value::object(instant.toUTC())));
        writer.writeFrame(Frame(Key(frames++), Value::object(DateTimeWithoutTZ(day))));
    }
    // Each call reads the same bytes from the start with a new reader, so the passes differ only
    // in which memo is alive at the time.
    const auto readAll = [&] {
        std::vector<Value> out;
        BinaryReaderImpl reader(writer.toBytes(), &r.registry);
        while (auto frame = reader.readFrame()) {
            out.push_back(frame->value);
        }
        return out;
    };
    // Read while no memo exists; this pass is what the others are measured against.
    const auto direct = readAll();
    ASSERT_EQ(direct.size(), static_cast<std::size_t>(frames));
    // Spec, instant, date and time are compared one by one because equal instants alone would hide
    // a wrong local date or time. The ASSERT macros leave only this lambda, which must therefore
    // return nothing; the calls after a failed one still run.
    const auto same = [&](const std::vector<Value>& read, const char* how) {
        ASSERT_EQ(read.size(), direct.size()) << how;
        for (std::size_t i = 0; i < read.size(); ++i) {
            // All four frames of a round must give a QDateTime here, the one written as
            // DateTimeWithoutTZ included.
            const QDateTime* a = read[i].objectIf<QDateTime>();
            const QDateTime* b = direct[i].objectIf<QDateTime>();
            ASSERT_TRUE(a && b) << how << " frame " << i;
            ASSERT_EQ(a->timeSpec(), b->timeSpec()) << how << " frame " << i;
            ASSERT_EQ(a->toMSecsSinceEpoch(), b->toMSecsSinceEpoch()) << how << " frame " << i;
            ASSERT_EQ(a->date(), b->date()) << how << " frame " << i;
            ASSERT_EQ(a->time(), b->time()) << how << " frame " << i;
        }
    };
    {
        // The memo is not passed to the reader: being alive in this scope is what puts it to use,
        // and so the braces here matter.
        LocalTimeMemo outer;
        {
            LocalTimeMemo inner;
            same(readAll(), "inner memo");
        }
        // The outer memo is back in use once the inner one is gone.
        same(readAll(), "outer memo");
    }
    // With both memos destroyed, reading must work as it did at the start and not reach for either
    // of them.
    same(readAll(), "no memo");
}

// Ids repeated over frames, and a record's own id, are read as one shared
// string; texts alike in length, ends or Latin-1 form still read as written.
TEST(LodexFormat, RepeatedIdsAndTheKeyReadBackSharedAndExact)
{
    // A fixed seed gives the same ids on every run, so a failure can be repeated.
    std::mt19937 random(11);
    const auto id = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i) {
            // The literal has 17 characters, ten digits, six letters and the dash, so the index
            // never reaches its closing null.
            text += QLatin1Char("0123456789abcdef-"[random() % 17]);
        }
        return text;
    };
    std::vector<QString> pool;
    // The lengths sit on both sides of 16 and of 64, with 36, the length of the record keys below,
    // taken three times.
    for (const int length : {15, 16, 17, 36, 36, 36, 63, 64, 65}) {
        const QString base = id(length);
        QString middle = base;
        // Same length and same ends as the base, with only the middle character different, so a
        // match judged by size and ends alone would return the wrong text.
        middle[length / 2] = middle[length / 2] == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x');
        QString wide = base;
        wide[length / 2] = QChar(0x00E9); // one unit, two bytes
        // One unit shorter, but the two-byte character makes up for it: from a base of 36, 34
        // one-byte characters and one of two bytes again make 36 bytes.
        QString sameBytes = base.left(length - 1);
        sameBytes[length / 2] = QChar(0x00E9); // as many bytes as the base
        pool.insert(pool.end(), {base, middle, wide, sameBytes});
    }
    std::vector<Frame> written;
    BinaryWriterImpl writer(nullptr);
    for (int i = 0; i < 600; ++i) {
        const QString key = id(36);
        // The record's own key stands both as a plain field and inside a string list, so sharing
        // is tried on both ways of reading a string. The pool strings between them repeat across
        // the 600 frames.
        written.emplace_back(key, Value::list({Value(key), Value(pool[random() % pool.size()]),
                                               Value::stringList({pool[random() % pool.size()], key})}));
        writer.writeFrame(written.back());
    }
    BinaryReaderImpl reader(writer.toBytes(), nullptr);
    for (const Frame& expected : written) {
        const auto frame = reader.readFrame();
        ASSERT_TRUE(frame);
        // Content comes first: sharing is worth nothing if a similar text was taken for the right
        // one.
        ASSERT_EQ(frame->value, expected.value) << qPrintable(expected.key.toString());
        const auto& fields = frame->value.toList();
        // isSharedWith asks whether both strings use the same memory, which equality cannot tell.
        EXPECT_TRUE(fields[0].toStringValue().isSharedWith(frame->key.stringRef()));
        EXPECT_TRUE(fields[2].toStringList()[1].isSharedWith(frame->key.stringRef()));
    }
    // The same id in two frames, nothing between them.
    const QString tag = id(36);
    BinaryWriterImpl pair(nullptr);
    pair.writeFrame(Frame("a", Value::stringList({tag})));
    pair.writeFrame(Frame("b", Value::stringList({tag})));
    BinaryReaderImpl pairReader(pair.toBytes(), nullptr);
    // Both frames come from the same reader, and their keys differ, so the shared string can only
    // come from the earlier frame's list.
    const auto first = pairReader.readFrame();
    const auto second = pairReader.readFrame();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->value.toStringList()[0], tag);
    EXPECT_TRUE(first->value.toStringList()[0].isSharedWith(second->value.toStringList()[0]));
}

TEST(LodexFormat, MapWithRepeatedKeyKeepsFirstPositionAndLaterValue)
{
    // {a: 1, b: 2, a: 3}
    const QByteArray bytes = hex("0b 03000000 04 01000000 61 01 000000000000f03f 04 01000000 62 01 0000000000000040"
                                 " 04 01000000 61 01 0000000000000840");
    // The count in the bytes is 3, although only two entries remain. The third pair finds "a"
    // already at position 0 and replaces its 1 with 3, leaving "b" at position 1.
    BinaryReaderImpl reader(bytes, nullptr);
    const auto value = reader.read();
    ASSERT_EQ(value.kind(), Value::Kind::Map);
    const auto& entries = value.toMap();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].first, Value("a"));
    EXPECT_EQ(entries[0].second, Value(3));
    EXPECT_EQ(entries[1].first, Value("b"));
}

TEST(LodexFormat, ReaderStopsOrFailsOnDamagedInput)
{
    Registry r;
    const QByteArray first = encodeFrame(Frame("a", true));
    const QByteArray second = encodeFrame(Frame("b", 3));
    QByteArray badCrc = second;
    // Flips one bit in the last checksum byte. Length, key and value stay intact, so only the
    // checksum can give the damage away.
    badCrc[badCrc.size() - 1] = static_cast<char>(badCrc.at(badCrc.size() - 1) ^ 0x01);

    // A null error means that reading must end quietly after the given number of frames; otherwise
    // it must throw with exactly that message.
    struct Case {
        const char* name;
        QByteArray bytes;
        int framesBeforeEnd;
        const char* error; // expected message when reading fails instead of ending
    };
    // Two rules are split here. A bad length, a cut or a wrong checksum ends reading, and intact
    // frames behind the damage are not reached. A frame whose checksum is right but whose content
    // cannot be read throws. So rawFrame supplies good checksums for the second group: 01 05 61
    // promises a key of five bytes and holds one, and type byte 63 is the 99 in the message.
    const std::vector<Case> cases = {
        {"cut-short last frame", first + second.left(second.size() - 1), 1, nullptr},
        {"only a partial length field", first + QByteArray("\x10\x00", 2), 1, nullptr},
        {"bad checksum with intact frames behind it", first + badCrc + second + first, 1, nullptr},
        {"length below 8", first + hex("07000000 01 01 61"), 1, nullptr},
        {"length of zero", hex("00000000 00000000"), 0, nullptr},
        {"length beyond the data", first + hex("ffffffff 0101"), 1, nullptr},
        {"unknown type byte with a good checksum", first + rawFrame(hex("01 01 61 63 00")), 1,
         "Cannot read, unknown typeId: 99. Did you forget to register an adapter?"},
        {"body shorter than its key", rawFrame(hex("01 05 61")), 0, "Not enough bytes available."},
        {"unsupported key tag", rawFrame(hex("07 00")), 0, "Unsupported key type. Frame might be corrupted."},
        {"list count beyond the body", rawFrame(hex("01 01 61 06 ffffffff")), 0, "Not enough bytes available."},
        {"string list count beyond the body", rawFrame(hex("01 01 61 09 ffffff7f")), 0,
         "Not enough bytes available."},
        {"integer out of range", rawFrame(hex("01 01 61 01 000000000000f07f")), 0, "Integer out of range: inf"},
    };
    for (const auto& c : cases) {
        BinaryReaderImpl reader(c.bytes, &r.registry);
        int frames = 0;
        QString error;
        try {
            // Frames read before an exception stay counted, so the unknown type case still reports
            // the one good frame ahead of it.
            while (reader.readFrame()) {
                ++frames;
            }
        } catch (const LodexError& e) {
            error = e.message();
        } catch (const RangeError& e) {
            error = e.message();
        }
        EXPECT_EQ(frames, c.framesBeforeEnd) << c.name;
        // With no expected message the error must still be empty, so an exception with a message
        // fails the cases that should just end.
        EXPECT_EQ(error, c.error ? QString::fromUtf8(c.error) : QString()) << c.name;
    }
}

TEST(LodexFormat, RejectsMalformedUtf8AndDeepNesting)
{
    // In order: a lead without its continuation, an encoded surrogate, an overlong form, a byte
    // that UTF-8 never uses and another overlong form. The last three put the damage behind eight
    // ASCII letters: a bad continuation, a cut-off character and a stray continuation after a
    // whole one. The lengths are right each time, so the text itself is what gets refused.
    for (const char* body : {"04 02000000 c328", "04 03000000 eda080", "04 02000000 c080", "04 01000000 ff",
                             "04 02000000 c1bf", "04 0a000000 6161616161616161 c328", "04 09000000 6161616161616161 c3",
                             "04 0b000000 6161616161616161 d0b6 80"}) {
        BinaryReaderImpl reader(hex(body), nullptr);
        EXPECT_THROW(reader.read(), FormatError) << body;
    }
    // An overlong two-byte form, or a cut-short one, at each place of a run
    // of two-byte characters long enough to be read by the word.
    const QByteArray run = QStringLiteral("жжжжжжжжжж").toUtf8();
    for (const QByteArray& bad : {QByteArray("\xc0\x80"), QByteArray("\xc1\xbf"), QByteArray("\xd0")}) {
        // Steps of two keep the insertion between characters, since each one here takes two bytes.
        // The run has 20 bytes, so there are eleven places, its very end included.
        for (int at = 0; at <= run.size(); at += 2) {
            const QByteArray text = run.left(at) + bad + run.mid(at);
            QString out;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.constData());
            const auto size = static_cast<std::size_t>(text.size());
            // Called directly, without a reader, because decoding and checking are separate
            // functions and each has to refuse the text.
            EXPECT_FALSE(utf8::decode(bytes, size, out)) << bad.toHex().constData() << " at " << at;
            EXPECT_FALSE(utf8::isValid(bytes, size)) << bad.toHex().constData() << " at " << at;
        }
    }
    QByteArray nested;
    // Each round opens one more list with a single element, five bytes a level. Reading must give
    // up with an exception before such depth can use up the call stack.
    for (int i = 0; i < 100000; ++i) {
        nested += hex("0a 01000000");
    }
    // The innermost element is a null value, which makes the nesting complete. Depth is then the
    // only thing left to object to.
    nested += hex("00");
    BinaryReaderImpl reader(nested, nullptr);
    EXPECT_THROW(reader.read(), LodexError);
}

namespace {

// A string value as the format writes it: type byte, u32 length, UTF-8.
QByteArray stringValue(const QByteArray& utf8Bytes)
{
    QByteArray out(1, static_cast<char>(format::kTypeString));
    const auto n = static_cast<std::uint32_t>(utf8Bytes.size());
    // Lowest byte first, as in the frames: a size of 300 is written as 2c 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(static_cast<char>((n >> shift) & 0xFF));
    }
    return out + utf8Bytes;
}

} // namespace

TEST(LodexFormat, LongTextsOverAnOwnedImageAreCheckedAndDecodedOnFirstRead)
{
    // One repetition has 17 characters in 30 bytes, so the long text takes 3000 bytes against 14
    // for the short one.
    const QString longText = QStringLiteral("Заметка о плане, ").repeated(100);
    const QString shortText = QStringLiteral("коротко");
    // Two strings followed by the number 0, in memory held by a shared pointer whose use count
    // shows later who still needs it.
    const auto image = std::make_shared<QByteArray>(stringValue(longText.toUtf8()) + stringValue(shortText.toUtf8())
                                                    + hex("01 0000000000000000"));
    const auto* data = reinterpret_cast<const std::uint8_t*>(image->constData());
    const auto size = static_cast<std::size_t>(image->size());

    std::optional<StoredText> first;
    std::optional<StoredText> second;
    {
        // The reader lives only in this block, so its own hold on the image is gone before the use
        // counts are checked.
        BinaryReaderImpl reader(data, size, nullptr);
        // Handing over the owner is what allows a long text to stay undecoded, as the text can
        // then keep the bytes alive by itself.
        reader.setOwner(image);
        first = reader.readText();
        second = reader.readText();
        ASSERT_TRUE(first && second);
        // Not a string: nothing is read.
        EXPECT_FALSE(reader.readText());
        // The refused readText must leave the position where it was; otherwise the number's type
        // byte would be lost and this read would fail.
        EXPECT_EQ(reader.read().toInt(), 0);
    }

    EXPECT_FALSE(first->isDecoded());
    EXPECT_TRUE(second->isDecoded()) << "a short text costs less decoded at once";
    EXPECT_EQ(second->text(), shortText);
    // Copied while still undecoded, so the checks below can show that the copy and the original
    // use one common state.
    const StoredText copy = *first;
    EXPECT_TRUE(copy == *first) << "one stored text equals itself without being decoded";
    EXPECT_FALSE(first->isDecoded());
    // Two holders: the variable here and the state common to both copies. If each copy held the
    // image by itself, the count would be 3.
    EXPECT_EQ(image.use_count(), 2) << "the undecoded text keeps the image";
    // The first reading goes through the copy, and the original must turn decoded as well.
    EXPECT_EQ(copy.text(), longText);
    EXPECT_TRUE(first->isDecoded()) << "copies share one decoding";
    EXPECT_EQ(&first->text(), &copy.text());
    EXPECT_EQ(image.use_count(), 1) << "a decoded text lets the image go";
    // This StoredText is made from a QString and shares nothing with the others, so the comparison
    // has to go by content.
    EXPECT_TRUE(*first == StoredText(longText));
    EXPECT_FALSE(*first == StoredText(shortText));

    // Without an owner every text is decoded as it is read.
    BinaryReaderImpl unowned(data, size, nullptr);
    EXPECT_TRUE(unowned.readText()->isDecoded());

    // A malformed long text fails the read at once, not when first read.
    QByteArray bad = longText.toUtf8();
    // Byte 600 starts the 21st repetition, far into the text, and 0xff is never valid in UTF-8.
    bad[600] = '\xff';
    const auto badImage = std::make_shared<QByteArray>(stringValue(bad));
    BinaryReaderImpl badReader(reinterpret_cast<const std::uint8_t*>(badImage->constData()),
                               static_cast<std::size_t>(badImage->size()), nullptr);
    badReader.setOwner(badImage);
    // Only the decoding is put off; the check runs inside readText, so a text that was handed out
    // cannot turn out malformed later.
    EXPECT_THROW(badReader.readText(), FormatError);
}

TEST(LodexFormat, RejectsWhatTheFormatCannotHoldBeforeWriting)
{
    Registry r;
    // The smallest box that can be created. It holds no records, and only its name matters here.
    struct FakeBox : ListBox {
        QString name() const override { return m_name; }
        bool containsKey(const Key&) const override { return false; }
        Value get(const Key&) const override { return {}; }
        QString m_name;
    };
    auto longBox = std::make_shared<FakeBox>();
    // One character more than a one-byte length can state.
    longBox->m_name = QString(256, QLatin1Char('b'));
    auto wideBox = std::make_shared<FakeBox>();
    // Seven characters, so this name is short enough and is refused for its letters alone.
    wideBox->m_name = QStringLiteral("коробка");

    // Most cases are one step past a limit. The first key has 128 units, but at two bytes each it
    // needs 256, so the bytes decide and not the characters. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold exactly. The long text has its bad unit at the very end, after 5000 good
    // ones.
    const std::vector<std::pair<const char*, Frame>> cases = {
        {"string key over 255 bytes", Frame(QString(128, QChar(0x0436)), 1)},
        {"negative integer key", Frame(Key(-1), 1)},
        {"integer key above 32 bits", Frame(Key(std::int64_t{4294967296LL}), 1)},
        {"integer above 2^53", Frame("k", Value(std::int64_t{9007199254740993LL}))},
        {"integer below -2^53", Frame("k", Value::intList({-9007199254740993LL}))},
        {"unpaired surrogate", Frame("k", Value(QString(QChar(0xD800))))},
        {"unpaired surrogate in a long text", Frame("k", Value(QString(5000, QChar(0x0436)) + QChar(0xD800)))},
        {"string key with an unpaired surrogate", Frame(QString(QChar(0xDC00)) + QStringLiteral("key"), 1)},
        {"over-long integer digits", Frame("k", Value::object(BigInt::parse(QString(256, QLatin1Char('9')))))},
        {"over-long box name", Frame("k", Value::lodexList(std::make_shared<LodexListImpl>(longBox)))},
        {"box name beyond one byte per character",
         Frame("k", Value::lodexList(std::make_shared<LodexListImpl>(wideBox)))},
        {"invalid date-time", Frame("k", Value::object(QDateTime()))},
    };
    for (const auto& [name, frame] : cases) {
        BinaryWriterImpl writer(&r.registry);
        // A good frame goes in first, so a refused one must take the buffer back to the end of
        // that frame and not simply empty it.
        writer.writeFrame(Frame("ok", 1));
        const auto before = writer.toBytes();
        EXPECT_THROW(writer.writeFrame(frame), ArgumentError) << name;
        EXPECT_EQ(writer.toBytes(), before) << name << ": no partial frame stays in the buffer";
    }
    BinaryWriterImpl writer(&r.registry);
    // No adapter is registered for this type, and that is reported as a LodexError.
    EXPECT_THROW(writer.writeFrame(Frame("k", Value::object(std::make_shared<int>(1)))), LodexError);
    try {
        writer.write(Value::object(3.5f));
    } catch (const LodexError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot write, unknown type: float. Did you forget to register an adapter?"));
        EXPECT_EQ(e.toString(), QStringLiteral("LodexError: ") + e.message());
    }
}

TEST(LodexFormat, FrameEqualityAndText)
{
    Frame a("a", true);
    // Set by hand because a new frame starts with length 0 and offset -1, as the last check here
    // shows.
    a.length = 13;
    Frame b = a;
    // The offset only says where a frame lies, so two frames that differ in nothing else are
    // equal.
    b.offset = 40;
    EXPECT_EQ(a, b);
    b.value = false;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.toString(), QStringLiteral("Frame(key: a, value: true, length: 13, offset: -1)"));
    auto d = Frame::deletion(Key(7));
    d.length = 9;
    EXPECT_EQ(d.toString(), QStringLiteral("Frame.deleted(key: 7, length: 9)"));
    // Null is a value and takes a byte of its own in a frame, while a deletion ends after the key,
    // so the two must not be mixed up.
    EXPECT_NE(d, Frame(Key(7), Value()));
    // A double keeps its ".0" in the text, which tells 2.0 from an integer, and strings appear
    // without quotes.
    EXPECT_EQ(Frame("x", Value::list({1, 2.0, "s"})).toString(),
              QStringLiteral("Frame(key: x, value: [1, 2.0, s], length: 0, offset: -1)"));
}

TEST(LodexFormat, BufferGrowsToPowersOfTwo)
{
    // The type byte, four length bytes and 5000 letters make 5005 bytes from a single call. Growth
    // is seen only through the result: the text must come back whole.
    BinaryWriterImpl writer(nullptr);
    const QString big(5000, QLatin1Char('x'));
    writer.write(big);
    BinaryReaderImpl reader(writer.toBytes(), nullptr);
    EXPECT_EQ(reader.read(), Value(big));
}

TEST(LodexFormat, Crc32MatchesTheStandardCheckValue)
{
    const QByteArray text("123456789");
    // 0xCBF43926 is the published CRC-32 of the nine digits "123456789".
    EXPECT_EQ(Crc32::compute(reinterpret_cast<const std::uint8_t*>(text.constData()), 0, 9), 0xCBF43926U);
    // The offset is at the end of the text and the length is 0, so no byte is looked at and the
    // checksum of nothing is 0.
    EXPECT_EQ(Crc32::compute(reinterpret_cast<const std::uint8_t*>(text.constData()), 9, 0), 0U);
}

TEST(LodexFormat, Crc32AgreesWithZlibOverRandomBytesLengthsAndOffsets)
{
    // Every length from 0 to 4096 at a varying start: the folded path (64
    // bytes and more), its 16-byte steps and the table tail all meet here.
    std::mt19937 random(20261215);
    // The extra 16 bytes leave room for the start: at most 15 + 4096 = 4111 bytes are needed out
    // of 4112.
    std::vector<std::uint8_t> bytes(4096 + 16);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    for (std::size_t length = 0; length <= 4096; ++length) {
        const std::size_t offset = random() % 16;
        // zlib serves as the independent answer. Both of our functions are compared with it and
        // not with each other, so a mistake they had in common would still show.
        const auto expected = static_cast<std::uint32_t>(crc32(0L, bytes.data() + offset, static_cast<uInt>(length)));
        ASSERT_EQ(Crc32::compute(bytes.data(), offset, length), expected) << "length " << length << " offset " << offset;
        ASSERT_EQ(Crc32::computeWithTable(bytes.data(), offset, length), expected) << "length " << length;
    }
    // Runs of one byte value, where a fold that drops a carry term would
    // still agree on random input by chance far less often.
    for (const std::uint8_t fill : {0x00, 0xFF, 0x80}) {
        const std::vector<std::uint8_t> run(1000, fill);
        // The lengths lie just below, on and above 64 and 128, with 80 as one block of 64 plus a
        // single 16-byte step.
        for (const std::size_t length : {63, 64, 65, 80, 127, 128, 129, 1000}) {
            EXPECT_EQ(Crc32::compute(run.data(), 0, length),
                      static_cast<std::uint32_t>(crc32(0L, run.data(), static_cast<uInt>(length))))
                << "fill " << int(fill) << " length " << length;
        }
    }
}

// The check by sixteen bytes against the byte walk: every pair of leading
// bytes with each kind of byte after them, at each place around a block's
// end and cut short at the text's end, then random damage to mixed text.
TEST(LodexFormat, Utf8CheckBySixteenBytesAgreesWithTheWalk)
{
    const auto agree = [](const std::uint8_t* bytes, std::size_t size) {
        return utf8::isValid(bytes, size) == utf8::isValidByWalk(bytes, size);
    };
    // Counts the valid texts, so agreement cannot come from both checks refusing everything. Each
    // of the 4 places adds 30 * 64 two-byte pairs, valid with 2 endings (two letters, or C3 80).
    // It adds 960 three-byte starts with 2 third bytes, and 256 four-byte starts likewise. That
    // makes 4 * 6272 = 25088.
    int accepted = 0;
    // Starts at 0x80, so the first byte is never ASCII: it is a lead, a stray continuation or a
    // byte that UTF-8 does not use.
    for (int a = 0x80; a <= 0xFF; ++a) {
        for (int b = 0; b <= 0xFF; ++b) {
            // One of each kind: an ASCII letter, the lowest and the highest continuation byte, and
            // a lead byte.
            for (const std::uint8_t c : {0x61, 0x80, 0xBF, 0xC3}) {
                for (const std::uint8_t d : {0x61, 0x80}) {
                    // From 13 a four-byte sequence ends at 16, the first byte of the next block;
                    // from 16 it lies wholly in that block. The places between split it at
                    // different points.
                    for (const std::size_t at : {13, 14, 15, 16}) {
                        std::array<std::uint8_t, 40> text;
                        text.fill('a');
                        text[at] = static_cast<std::uint8_t>(a);
                        text[at + 1] = static_cast<std::uint8_t>(b);
                        text[at + 2] = c;
                        text[at + 3] = d;
                        ASSERT_TRUE(agree(text.data(), text.size())) << std::hex << a << " " << b << " " << int(c)
                                                                     << " " << int(d) << " at " << std::dec << at;
                        accepted += utf8::isValidByWalk(text.data(), text.size()) ? 1 : 0;
                    }
                }
            }
            // Cut right after the pair, the texts have 2, 16 and 32 bytes; cut after its first
            // byte, 1, 15 and 31. A sequence left open at the end must be refused even when the
            // text fills its last block exactly.
            for (const std::size_t at : {0, 14, 30}) {
                std::array<std::uint8_t, 32> text;
                text.fill('a');
                text[at] = static_cast<std::uint8_t>(a);
                text[at + 1] = static_cast<std::uint8_t>(b);
                ASSERT_TRUE(agree(text.data(), at + 2)) << std::hex << a << " " << b << " at the end";
                ASSERT_TRUE(agree(text.data(), at + 1)) << std::hex << a << " at the end";
            }
        }
    }
    // Every two-, three- and four-byte sequence this forms, with its
    // continuations in the ranges its lead allows.
    EXPECT_EQ(accepted, 4 * (30 * 64 * 2 + (14 * 64 + 32 + 32) * 2 + (48 + 3 * 64 + 16) * 2));
    std::mt19937 random(7);
    const QByteArray mixed = QStringLiteral("Заметка о встрече: 10 € и \U0001F600, итог — ок.").toUtf8();
    // Long runs of Cyrillic and ASCII, which decoding takes sixteen bytes at a time.
    const QByteArray runs = QStringLiteral("Описание задачи, похожей на настоящую #12 plain ascii words here, "
                                           "и снова по-русски до конца строки")
                                .toUtf8();
    const QByteArray longRuns = runs.repeated(6);
    for (int round = 0; round < 30000; ++round) {
        // Texts past a few hundred bytes are decoded in place of the stack.
        const QByteArray& source = round % 3 == 0 ? mixed : (round % 3 == 1 ? runs : longRuns);
        // The length is anything from 0 to the whole source, so the cut often falls inside a
        // character and the empty text is tried too.
        QByteArray text = source.left(static_cast<qsizetype>(random() % (source.size() + 1)));
        // Between none and two bytes are overwritten, which leaves some texts valid so that the
        // decoding below is exercised as well.
        for (int damage = static_cast<int>(random() % 3); damage > 0 && !text.isEmpty(); --damage) {
            text[static_cast<qsizetype>(random() % text.size())] = static_cast<char>(random() % 256);
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.constData());
        const auto size = static_cast<std::size_t>(text.size());
        ASSERT_TRUE(agree(bytes, size)) << text.toHex().constData();
        // Decoding takes what the walk takes, into what Qt reads.
        QString out;
        const bool decoded = utf8::decode(bytes, size, out);
        ASSERT_EQ(decoded, utf8::isValidByWalk(bytes, size)) << text.toHex().constData();
        // The comparison is limited to accepted texts because QString::fromUtf8 does not fail on
        // malformed bytes but puts replacement characters in their place.
        if (decoded) {
            ASSERT_EQ(out, QString::fromUtf8(text)) << text.toHex().constData();
        }
    }
}

TEST(LodexFormat, Utf8AgreesWithQtOverMixedTextAndRefusesUnpairedSurrogates)
{
    // Runs of ASCII of every length around the four-unit steps, mixed with
    // two-, three- and four-byte characters at every position.
    std::mt19937 random(42);
    const std::vector<QString> pieces{QStringLiteral("a"), QStringLiteral("Z9"), QStringLiteral("ж"),
                                      QStringLiteral("€"), QString::fromUtf8("\xf0\x9f\x98\x80"), QStringLiteral(" "),
                                      QStringLiteral("\u0080ж\u07ffя"),
                                      QStringLiteral("Задача номер 12345 "), QStringLiteral("sixteen or more units")};
    for (int round = 0; round < 2000; ++round) {
        QString text;
        // Between 0 and 23 pieces, so the empty text is covered too.
        const int parts = static_cast<int>(random() % 24);
        for (int p = 0; p < parts; ++p) {
            text += pieces[random() % pieces.size()];
        }
        const QByteArray expected = text.toUtf8();
        ASSERT_EQ(utf8::encodedLength(text), expected.size()) << qPrintable(text);
        // The buffer has exactly the size just confirmed by encodedLength, because encode is given
        // no size and relies on the caller for room.
        QByteArray out(expected.size(), Qt::Uninitialized);
        utf8::encode(text, reinterpret_cast<std::uint8_t*>(out.data()));
        ASSERT_EQ(out, expected) << qPrintable(text);
        // The one pass into room for three bytes a unit.
        QByteArray room(3 * text.size(), Qt::Uninitialized);
        const auto written = utf8::encodeChecked(text, reinterpret_cast<std::uint8_t*>(room.data()));
        ASSERT_EQ(room.left(static_cast<qsizetype>(written)), expected) << qPrintable(text);
        QString back;
        ASSERT_TRUE(utf8::decode(reinterpret_cast<const std::uint8_t*>(out.constData()),
                                 static_cast<std::size_t>(out.size()), back));
        ASSERT_EQ(back, text);
        ASSERT_TRUE(utf8::isValid(reinterpret_cast<const std::uint8_t*>(out.constData()),
                                  static_cast<std::size_t>(out.size())));
    }
    // The unpaired halves stand at the end, at the start, before an ordinary letter and in the
    // middle of a long text, so they turn up both in short texts and behind longer runs.
    for (const QString& broken : {QStringLiteral("abcd") + QChar(0xD800), QString(QChar(0xDC00)) + QStringLiteral("abcdefgh"),
                                  QStringLiteral("abcdefg") + QChar(0xD83D) + QStringLiteral("x"),
                                  QStringLiteral("Задача номер 12345 ") + QChar(0xDC00) + QStringLiteral("конец строки"),
                                  QStringLiteral("sixteen units and more") + QChar(0xD800)}) {
        EXPECT_EQ(utf8::encodedLength(broken), -1) << qPrintable(broken);
        // Full room even though the text is refused, since bytes may be written before the bad
        // unit is reached.
        std::vector<std::uint8_t> room(3 * static_cast<std::size_t>(broken.size()));
        EXPECT_EQ(utf8::encodeChecked(broken, room.data()), -1) << qPrintable(broken);
    }
}
