/*
 * Pins the stored byte layout of the record kinds by comparing what the codec encodes with bytes
 * spelled out by hand, so a change that would make saved data unreadable fails here. The writing
 * tests fill a model, encode it, compare the result with a golden value and, for most kinds,
 * decode those same golden bytes back. The reading tests start from hand-made bytes and check
 * defaults, skipped fields and thrown errors. A value is laid out as a type byte, a field count,
 * then pairs of index and typed value; a frame adds a length, a key and a checksum around it.
 */
#include "record_bytes.h"
#include "record_codec.h"

#include "core/data/models/sync_queue_entry.h"
#include "features/activities/data/models/activity_exception_model.h"
#include "features/activities/data/models/activity_model.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "features/settings/data/models/settings_model.h"
#include "features/settings/data/models/user_preferences_model.h"
#include "features/tags/data/models/tag_model.h"
#include "lodex/lodex_error.h"
#include "lodex/registry/type_registry_impl.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using test::Bytes;

// The three instants lie one day (86400000 ms) apart. Only kT2 is built as UTC, so it is stored
// with a final byte of 1 while kT1 and kT3 end in 0; using both kinds keeps that byte under test.
const QDateTime kT1 = QDateTime::fromMSecsSinceEpoch(1765792800000); // local
const QDateTime kT2 = QDateTime::fromMSecsSinceEpoch(1765879200000, Qt::UTC);
const QDateTime kT3 = QDateTime::fromMSecsSinceEpoch(1765965600000);

// GoogleTest builds a new fixture object for each test, so each one gets its own freshly filled
// registry and no registration leaks between tests.
class DataRecordLayout : public ::testing::Test {
protected:
    test::RecordCodec codec;
};

TEST_F(DataRecordLayout, AdaptersRegisterInTheirFixedOrder)
{
    // These are the numbers stored as the first byte of a value, the same ones the golden bytes
    // below begin with. Changing one would leave existing records without a matching adapter.
    const auto& r = codec.registry();
    const int internalIds[] = {33, 43, 34, 36, 38, 39, 42};
    for (int id : internalIds) {
        // Stops at the first id that is absent and prints it.
        ASSERT_NE(r.findAdapterForTypeId(id), nullptr) << id;
    }
    // Queried with small numbers rather than the stored ids listed above: 1 must be taken and 3
    // must be free.
    EXPECT_TRUE(r.isAdapterRegistered(1));
    EXPECT_FALSE(r.isAdapterRegistered(3));
    // Registering again is harmless.
    lodex::TypeRegistryImpl again;
    // registerBuiltinAdapters is not called on this registry, so the record adapters must also
    // register without it.
    registerRecordAdapters(again);
    EXPECT_NO_THROW(registerRecordAdapters(again));
}

// Unset optional fields are still written, as an index followed by a null byte, which is why the
// field count stays at nine however few fields are filled.
TEST_F(DataRecordLayout, TagFrameWritesAllNineFields)
{
    auto tag = std::make_shared<TagModel>();
    tag->id = "t1";
    // Non-ASCII text shows that string lengths count UTF-8 bytes: these three letters are stored
    // with length 6.
    tag->name = "Дом";
    // The colour is 4280391411 as an unsigned number, above the signed 32-bit maximum of
    // 2147483647. It must reach the file positive; the eight-byte double used for integers holds
    // it exactly.
    tag->color = 0xFF2196F3;
    tag->createdAt = kT1;
    const QByteArray value = Bytes()
                                 .u8(38).u8(9)
                                 .at(0).str("t1")
                                 .at(1).str("Дом")
                                 .at(2).integer(4280391411.0)
                                 .at(3).null()
                                 .at(4).null()
                                 .at(5).dateTime(kT1)
                                 .at(6).null()
                                 .at(7).boolean(false)
                                 .at(8).null();
    // Both sides are turned into spaced hex so that a mismatch prints as readable bytes.
    EXPECT_EQ(codec.encode(tag).toHex(' ').toStdString(), value.toHex(' ').toStdString());
    // The frame length counts itself and the checksum: 4 length bytes, 2 key header bytes, 2 key
    // bytes, 54 value bytes and 4 checksum bytes give 66. The CRC-32 covers everything before it,
    // so a changed length or key alters it too.
    EXPECT_EQ(codec.frame("t1", tag).toHex(' ').toStdString(), Bytes().raw(value).frame("t1").toHex(' ').toStdString());
    EXPECT_TRUE(codec.decode<TagModel>(value)->sameFields(*tag));
}

// Returns a new record on each call, so a test may modify its copy and still compare with an
// untouched one. Overrides that have no index in the layout stay unset here; setting one would
// break the round-trip comparisons that use this record.
std::shared_ptr<ActivityModel> fullActivityRecord()
{
    auto m = std::make_shared<ActivityModel>();
    m->id = "a1";
    m->title = "Бег";
    m->description = "";
    // Neighbouring integer fields get different values so that two swapped indices show up in the
    // bytes.
    m->type = 1;
    m->status = 2;
    m->priority = 3;
    m->periodicity = 4;
    m->dueDate = kT1;
    m->dueTime = kT2;
    m->iconName = "star";
    m->createdAt = kT1;
    m->updatedAt = kT3;
    m->knowledgeItemIds = {"k1"};
    m->lastCompletedOn = kT3;
    m->sortOrder = 5;
    m->tagIds = {"t1", "t2"};
    m->repeatDays = {1, 7};
    m->repeatInterval = 2;
    // Both flags are the opposite of what a record lacking them reads as, so the round trip proves
    // they were stored and not filled in by default.
    m->pinnedToTimeline = true;
    m->showInList = false;
    m->completedDates = {kT1, kT3};
    m->colorValue = 0xFF00FF00;
    m->notificationMinutesBefore = 10;
    m->monthlyPattern = 1;
    // Negative numbers need no special form, since integers are stored as doubles.
    m->weekOfMonth = -1;
    m->version = 7;
    m->rootSeriesId = "root";
    m->overrideTitle = "o";
    return m;
}

// The order of fields is part of the comparison and is not ascending: 26 and 25 come after 29, and
// 31 after 35. Indices 10, 11 and 17 are not written, so 0 to 42 gives 43 - 3 = 40 fields.
TEST_F(DataRecordLayout, ActivityFrameFollowsTheEmissionOrder)
{
    const auto m = fullActivityRecord();
    const QByteArray value = Bytes()
                                 .u8(33).u8(40)
                                 .at(0).str("a1").at(1).str("Бег").at(2).str("")
                                 .at(3).integer(1).at(4).integer(2).at(5).integer(3).at(6).integer(4)
                                 .at(7).dateTime(kT1).at(8).dateTime(kT2).at(9).str("star")
                                 .at(12).dateTime(kT1).at(13).dateTime(kT3).at(14).null().at(15).null()
                                 .at(16).strList({"k1"})
                                 .at(18).dateTime(kT3).at(19).integer(5).at(20).strList({"t1", "t2"})
                                 .at(21).intList({1, 7}).at(22).null().at(23).integer(2).at(24).boolean(true)
                                 .at(27).boolean(true).at(28).boolean(false).at(29).boolean(true)
                                 .at(26).mixedList(2).dateTime(kT1).dateTime(kT3)
                                 .at(25).boolean(false)
                                 .at(30).integer(4278255360.0)
                                 .at(32).integer(10).at(33).null().at(34).integer(1).at(35).integer(-1)
                                 .at(31).integer(7)
                                 .at(36).str("root").at(37).null().at(38).null().at(39).null().at(40).null()
                                 .at(41).str("o").at(42).null();
    EXPECT_EQ(codec.encode(m).toHex(' ').toStdString(), value.toHex(' ').toStdString());
    const QByteArray frame = codec.frame("a1", m);
    // Offset 8 is 4 length bytes, 2 key header bytes and the 2 bytes of "a1"; a key of another
    // length would move the type byte.
    EXPECT_EQ(static_cast<unsigned char>(frame[4 + 2 + 2]), 33) << "type byte right after the key";
    EXPECT_EQ(frame.toHex(' ').toStdString(), Bytes().raw(value).frame("a1").toHex(' ').toStdString());
    EXPECT_TRUE(codec.decode<ActivityModel>(value)->sameFields(*m));
}

// More fields than any record kind has, unknown ones in front, so that the
// known ones come after the reader's first 48 values; a repeated index keeps
// its later value whether it was first seen among those or after them.
TEST_F(DataRecordLayout, ManyFieldsAndRepeatedIndicesRead)
{
    const auto m = fullActivityRecord();
    const QByteArray body = codec.encode(m).mid(2); // past the type and count bytes
    Bytes bytes;
    // The count is 102: index 1, sixty unknown fields, index 2, then the forty real ones. Index 1
    // is the first value and index 2 the 62nd, so one falls within the first 48 and the other
    // after them. Both appear again in the body, whose values must win.
    bytes.u8(33).u8(1 + 60 + 1 + 40).at(1).str("раньше");
    // Indices 100 to 159 lie above the highest known one, 42, and still fit in the single index
    // byte.
    for (int index = 100; index < 160; ++index) {
        bytes.at(index).str(QString::number(index));
    }
    bytes.at(2).str("раньше").raw(body);
    const auto back = codec.decode<ActivityModel>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, m->title);
    EXPECT_EQ(back->description, m->description);
    EXPECT_TRUE(back->sameFields(*m));
}

// The layout has no index for these six overrides, so encoding drops them without an error. The
// test fixes that as the expected result: what comes back equals a record that never had them.
TEST_F(DataRecordLayout, ActivityOverridesWithoutAnIndexAreLost)
{
    auto m = fullActivityRecord();
    m->overrideDescription = "d";
    m->overrideType = 2;
    m->overridePriority = 1;
    m->overrideColorValue = 5;
    m->overrideTagIds = QStringList{"x"};
    m->overrideKnowledgeItemIds = QStringList{"y"};
    const auto back = codec.decode<ActivityModel>(codec.encode(m));
    EXPECT_FALSE(back->overrideDescription || back->overrideType || back->overridePriority
                 || back->overrideColorValue || back->overrideTagIds || back->overrideKnowledgeItemIds);
    EXPECT_TRUE(back->sameFields(*fullActivityRecord()));
}

TEST_F(DataRecordLayout, OtherRecordFrames)
{
    auto e = std::make_shared<ActivityExceptionModel>();
    e->id = "e1";
    e->activityId = "a1";
    e->originalDate = kT1;
    e->overrideDueTime = kT2;
    e->isDeleted = true;
    e->createdAt = kT1;
    e->updatedAt = kT3;
    e->overrideType = 2;
    // Set but empty, which is not the same as unset: it is stored as a list with count 0, whereas
    // an unset override is a single null byte.
    e->overrideTagIds = QStringList{};
    const QByteArray exceptionBytes = Bytes()
                                          .u8(43).u8(17)
                                          .at(0).str("e1").at(1).str("a1").at(2).dateTime(kT1)
                                          .at(3).dateTime(kT2).at(4).null().at(5).null().at(6).null().at(7).null()
                                          .at(8).boolean(true).at(9).dateTime(kT1).at(10).dateTime(kT3)
                                          .at(11).null().at(12).integer(2).at(13).null().at(14).null()
                                          .at(15).strList({}).at(16).null();
    EXPECT_EQ(codec.encode(e).toHex(' ').toStdString(), exceptionBytes.toHex(' ').toStdString());
    EXPECT_TRUE(codec.decode<ActivityExceptionModel>(exceptionBytes)->sameFields(*e));

    auto k = std::make_shared<KnowledgeItemModel>();
    k->id = "1765792800000";
    k->title = "Заметка";
    k->content = "[]";
    k->tags = {};
    k->createdAt = kT1;
    // Zero is a real value for this optional field, so it is written as the integer 0 and not as
    // null.
    k->sortOrder = 0;
    k->tagIds = {"t1"};
    k->isFullWidth = true;
    // Index 5 is skipped and 14, the full-width flag, is written between 11 and 12; both belong to
    // the expected byte order.
    const QByteArray knowledgeBytes = Bytes()
                                          .u8(34).u8(14)
                                          .at(0).str("1765792800000").at(1).str("Заметка").at(2).str("[]")
                                          .at(3).strList({}).at(4).null().at(6).dateTime(kT1).at(7).null()
                                          .at(8).null().at(9).integer(0).at(10).strList({"t1"})
                                          .at(11).boolean(false).at(14).boolean(true).at(12).boolean(false)
                                          .at(13).null();
    EXPECT_EQ(codec.encode(k).toHex(' ').toStdString(), knowledgeBytes.toHex(' ').toStdString());
    EXPECT_TRUE(codec.decode<KnowledgeItemModel>(knowledgeBytes)->sameFields(*k));

    auto p = std::make_shared<UserPreferencesModel>(3);
    p->locale = "en";
    // Stored with type byte 2, while integers use 1. Both carry an eight-byte double, so only the
    // type byte tells them apart.
    p->uiScale = 1.25;
    const QByteArray prefsBytes = Bytes()
                                      .u8(36).u8(11)
                                      .at(0).integer(3).at(1).str("en").at(2).integer(0).at(3).boolean(false)
                                      .at(4).integer(1).at(5).boolean(true).at(6).boolean(true).at(7).boolean(true)
                                      .at(8).integer(0).at(9).real(1.25).at(10).boolean(true);
    EXPECT_EQ(codec.encode(p).toHex(' ').toStdString(), prefsBytes.toHex(' ').toStdString());

    // Only createdAt is given, so the expected bytes also pin the defaults of Settings, such as
    // "ru" and "bottom"; changing a default there means changing them here. The scale of 1.0 is
    // still written as a real, because the type follows the field and not whether the number is
    // whole.
    auto s = SettingsModel::fromEntity(Settings{.createdAt = kT1});
    const QByteArray settingsBytes = Bytes()
                                         .u8(39).u8(14)
                                         .at(0).str("app_settings").at(1).str("ru").at(2).str("system")
                                         .at(3).real(1.0).at(4).str("bottom").at(5).boolean(false)
                                         .at(6).str("fullHeightCompact").at(7).boolean(false).at(8).boolean(true)
                                         .at(9).boolean(true).at(10).boolean(true).at(11).str("candyCane")
                                         .at(12).dateTime(kT1).at(13).null();
    EXPECT_EQ(codec.encode(s).toHex(' ').toStdString(), settingsBytes.toHex(' ').toStdString());
    EXPECT_EQ(codec.decode<SettingsModel>(settingsBytes)->toEntity(), s->toEntity());

    auto q = std::make_shared<SyncQueueEntry>("q1", "activity", "a1", kT2);
    const QByteArray queueBytes = Bytes()
                                      .u8(42).u8(4)
                                      .at(0).str("q1").at(1).str("activity").at(2).str("a1").at(3).dateTime(kT2);
    EXPECT_EQ(codec.encode(q).toHex(' ').toStdString(), queueBytes.toHex(' ').toStdString());
    const auto qBack = codec.decode<SyncQueueEntry>(queueBytes);
    // QDateTime compares instants and ignores the time spec, so the UTC kind needs the separate
    // check that follows.
    EXPECT_EQ(qBack->addedAt, kT2);
    EXPECT_EQ(qBack->addedAt.timeSpec(), Qt::UTC) << "the UTC byte decides the kind read back";
    const QByteArray queueFrame = codec.frame("q1", q);
    EXPECT_EQ(static_cast<unsigned char>(queueFrame[4 + 2 + 2]), 42);
}

// Looks for index 26 and its list as one unbroken run inside the whole record. Each element
// carries its own type byte, unlike the strings of a type 9 list.
TEST_F(DataRecordLayout, CompletedDatesAreAMixedListOfTenByteDateTimes)
{
    auto m = fullActivityRecord();
    const QByteArray bytes = codec.encode(m);
    const QByteArray expected = Bytes().at(26).mixedList(2).dateTime(kT1).dateTime(kT3);
    ASSERT_TRUE(bytes.contains(expected));
    // One index byte, five of list header (type and 32-bit count), then ten per date: type, eight
    // bytes of milliseconds and the UTC byte, 26 in all.
    EXPECT_EQ(expected.size(), 1 + 5 + 2 * 10);
}

// Records written by older versions of the app, spelled out byte by byte.
TEST_F(DataRecordLayout, OlderActivityRecordsReadWithDefaults)
{
    // Holds the required fields plus 10 and 17, which the encoder does not write; the reader must
    // step over their values to stay aligned.
    const QByteArray old = Bytes()
                               .u8(33).u8(10)
                               .at(0).str("old").at(1).str("Старое").at(2).str("")
                               .at(3).integer(0).at(4).integer(0).at(5).integer(1).at(6).integer(1)
                               .at(12).dateTime(kT1)
                               .at(10).str("retired").at(17).integer(9);
    const auto m = codec.decode<ActivityModel>(old);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->completedDates.isEmpty());
    // An absent interval reads as 1, not 0, and the three show flags below read as true, so an old
    // activity does not vanish from view after loading.
    EXPECT_EQ(m->repeatInterval, 1);
    EXPECT_TRUE(m->showOnTimeline);
    EXPECT_TRUE(m->showInList);
    EXPECT_TRUE(m->showInCategories);
    EXPECT_FALSE(m->pinnedToTimeline);
    EXPECT_FALSE(m->isDeleted);
    EXPECT_TRUE(m->tagIds.isEmpty());
    EXPECT_TRUE(m->knowledgeItemIds.isEmpty());
    EXPECT_TRUE(m->repeatDays.isEmpty());
    EXPECT_FALSE(m->dueDate || m->dueTime || m->iconName || m->updatedAt || m->sortOrder || m->colorValue
                 || m->version || m->monthlyPattern || m->rootSeriesId || m->overrideTitle);

    // Nulls take the defaults too; lists are read by element type whatever
    // list kind was stored, and unknown indices are skipped.
    const QByteArray mixed = Bytes()
                                 .u8(33).u8(14)
                                 .at(0).str("m").at(1).str("t").at(2).str("")
                                 .at(3).integer(0).at(4).integer(0).at(5).integer(0).at(6).integer(0)
                                 .at(12).dateTime(kT1)
                                 .at(23).null().at(27).null()
                                 .at(20).mixedList(2).str("a").str("b")
                                 .at(21).mixedList(1).integer(3)
                                 .at(16).intList({})
                                 .at(99).str("future field");
    // The encoder would write these lists as types 9 and 6, yet type 10 reads the same as long as
    // each element fits the field. The empty number list is accepted for a text field because it
    // has no element that could mismatch.
    const auto n = codec.decode<ActivityModel>(mixed);
    EXPECT_EQ(n->repeatInterval, 1);
    EXPECT_TRUE(n->showOnTimeline);
    EXPECT_EQ(n->tagIds, (QStringList{"a", "b"}));
    EXPECT_EQ(n->repeatDays, QList<int>{3});
    EXPECT_TRUE(n->knowledgeItemIds.isEmpty());
}

TEST_F(DataRecordLayout, OlderRecordsOfTheOtherKinds)
{
    // Only the theme is stored. The remaining values match what a newly constructed record writes
    // in OtherRecordFrames, apart from the locale and scale set there.
    const auto prefs = codec.decode<UserPreferencesModel>(Bytes().u8(36).u8(1).at(0).integer(2));
    EXPECT_EQ(prefs->themeMode, 2);
    EXPECT_FALSE(prefs->locale.has_value());
    EXPECT_EQ(prefs->desktopNavPosition, 0);
    EXPECT_FALSE(prefs->desktopBottomNavFullWidth);
    EXPECT_EQ(prefs->desktopLeftNavStyle, 1);
    EXPECT_TRUE(prefs->desktopNavPinned);
    EXPECT_TRUE(prefs->showTagsButton);
    EXPECT_TRUE(prefs->showInProgressAnimation);
    EXPECT_EQ(prefs->inProgressAnimationStyle, 0);
    EXPECT_EQ(prefs->uiScale, 1.0);
    EXPECT_TRUE(prefs->showEditorToolbar);

    const auto k = codec.decode<KnowledgeItemModel>(Bytes()
                                                        .u8(34).u8(6)
                                                        .at(0).str("k").at(1).str("t").at(2).str("c")
                                                        .at(3).strList({"old"}).at(6).dateTime(kT1)
                                                        .at(5).str("retired"));
    // The two lists are independent: old entries under index 3 stay in tags and are not carried
    // over to tagIds.
    EXPECT_EQ(k->tags, QStringList{"old"});
    EXPECT_TRUE(k->tagIds.isEmpty());
    EXPECT_FALSE(k->isFavorite || k->isFullWidth || k->isDeleted);
    EXPECT_FALSE(k->categoryId || k->version || k->sortOrder);

    const auto t = codec.decode<TagModel>(Bytes()
                                              .u8(38).u8(4)
                                              .at(0).str("t").at(1).str("n").at(2).integer(1).at(5).dateTime(kT1));
    EXPECT_FALSE(t->isDeleted);
    EXPECT_FALSE(t->iconName || t->sortOrder || t->updatedAt || t->version);

    const auto e = codec.decode<ActivityExceptionModel>(Bytes()
                                                            .u8(43).u8(5)
                                                            .at(0).str("e").at(1).str("a").at(2).dateTime(kT1)
                                                            .at(9).dateTime(kT1).at(10).dateTime(kT1));
    EXPECT_FALSE(e->isDeleted);
    // A missing tag override reads as unset and not as an empty list, keeping the distinction the
    // encoder makes.
    EXPECT_FALSE(e->overrideTagIds || e->overrideType || e->overrideDueTime);
}

// The field count in each row matches the fields that follow, so the error comes from the absent
// or mistyped field and not from running out of bytes.
TEST_F(DataRecordLayout, MissingRequiredOrWrongKindFailsTheRead)
{
    struct Bad {
        const char* name;
        std::function<void()> read;
    };
    // Record appears only in the body and cannot be deduced from the argument, hence the explicit
    // operator() calls below. The bytes are captured by value because decoding is put off until
    // the loop runs, when the temporaries that built them are gone.
    auto as = [this]<typename Record>(QByteArray bytes) {
        return [this, bytes] { (void)codec.decode<Record>(bytes); };
    };
    // Null counts as missing for a required field such as tags, although it selects the default
    // for an optional one like the repeat interval. One wrong element inside a list is enough to
    // reject the whole record.
    const std::vector<Bad> cases = {
        {"knowledge without tags (3)", as.operator()<KnowledgeItemModel>(Bytes().u8(34).u8(4).at(0).str("k").at(1).str("t").at(2).str("c").at(6).dateTime(kT1))},
        {"knowledge with null tags", as.operator()<KnowledgeItemModel>(Bytes().u8(34).u8(5).at(0).str("k").at(1).str("t").at(2).str("c").at(3).null().at(6).dateTime(kT1))},
        {"activity without createdAt", as.operator()<ActivityModel>(Bytes().u8(33).u8(7).at(0).str("a").at(1).str("t").at(2).str("").at(3).integer(0).at(4).integer(0).at(5).integer(0).at(6).integer(0))},
        {"activity with a text type", as.operator()<ActivityModel>(Bytes().u8(33).u8(8).at(0).str("a").at(1).str("t").at(2).str("").at(3).str("task").at(4).integer(0).at(5).integer(0).at(6).integer(0).at(12).dateTime(kT1))},
        {"activity with a number in tagIds", as.operator()<ActivityModel>(Bytes().u8(33).u8(9).at(0).str("a").at(1).str("t").at(2).str("").at(3).integer(0).at(4).integer(0).at(5).integer(0).at(6).integer(0).at(12).dateTime(kT1).at(20).mixedList(1).integer(1))},
        {"preferences without theme", as.operator()<UserPreferencesModel>(Bytes().u8(36).u8(1).at(1).str("ru"))},
        {"tag with a text colour", as.operator()<TagModel>(Bytes().u8(38).u8(4).at(0).str("t").at(1).str("n").at(2).str("red").at(5).dateTime(kT1))},
        {"tag with no fields", as.operator()<TagModel>(Bytes().u8(38).u8(0))},
        {"exception without updatedAt", as.operator()<ActivityExceptionModel>(Bytes().u8(43).u8(4).at(0).str("e").at(1).str("a").at(2).dateTime(kT1).at(9).dateTime(kT1))},
        {"settings without its flags", as.operator()<SettingsModel>(Bytes().u8(39).u8(1).at(0).str("app_settings"))},
        {"queue entry without addedAt", as.operator()<SyncQueueEntry>(Bytes().u8(42).u8(3).at(0).str("q").at(1).str("tag").at(2).str("t"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Another exception type would fail the check as well. A failed row is reported under its
        // name and the loop goes on to the next.
        EXPECT_THROW(c.read(), lodex::TypeError);
    }
}

// A type 16 value takes nine bytes against ten for type 18, as it has no UTC byte. It is the last
// field here, so a reader expecting that byte would run past the end.
TEST_F(DataRecordLayout, DateTimesOfTheOlderLocalFormRead)
{
    // Type 16: milliseconds only, read back as a local date-time.
    const auto t = codec.decode<TagModel>(Bytes()
                                              .u8(38).u8(4)
                                              .at(0).str("t").at(1).str("n").at(2).integer(1)
                                              .at(5).u8(16).f64(1765792800000.0));
    EXPECT_EQ(t->createdAt, kT1);
}

} // namespace
} // namespace orvane
