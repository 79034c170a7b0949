/*
 * Pins down the JSON exchanged with the sync server in both directions. Outgoing elements are
 * compared as dumped text, so key order, nulls and number forms count; ordered_json makes this
 * possible, as it keeps keys in the order of insertion. Incoming elements mostly start from a
 * small valid activity with a key or a few changed, which shows what is read leniently, what falls
 * back to a default and what makes the element fail. Outgoing activities have no created_at
 * although the reader requires it, so tests that read their own output back add it in between.
 */
#include "core/services/sync/sync_wire_format.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Json = nlohmann::ordered_json;

// Makes a local time. Wire texts without a zone are read as local time too, so the comparisons do
// not depend on the zone of the machine.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

Json parse(const char* text)
{
    return Json::parse(text);
}

// The smallest incoming activity the reader accepts, with `extra` merged in.
Json incomingActivity(const Json& extra = Json::object())
{
    // Both dates have to be there, because the reader refuses an activity without them.
    Json json = parse(R"({"id":"a1","title":"Run","created_at":"2025-03-01T08:00:00.000",)"
                      R"("updated_at":"2025-03-02T08:00:00.000"})");
    for (const auto& [key, value] : extra.items()) {
        // Assignment replaces a key that exists and appends a new one, so `extra` can also
        // overwrite the base values.
        json[key] = value;
    }
    return json;
}

// An activity with a value in nearly every field, shared by the writing and the round-trip tests.
// Neighbouring flags differ, such as showOnTimeline false and showInList true, so that swapped
// keys show up.
WireActivity fullActivity()
{
    WireActivity wire;
    Activity& a = wire.activity;
    a.id = QStringLiteral("a1");
    a.title = QStringLiteral("Пробежка");
    a.description = QStringLiteral("5 km");
    a.type = ActivityType::habit;
    a.status = ActivityStatus::inProgress;
    a.priority = ActivityPriority::critical;
    a.periodicity = ActivityPeriodicity::weekdays;
    a.dueDate = at(2025, 3, 7);
    a.endDate = at(2025, 3, 8);
    a.dueTime = at(2025, 3, 7, 9, 30);
    a.endTime = at(2025, 3, 7, 10, 15, 5, 250);
    a.iconName = QStringLiteral("run");
    a.pinnedToTimeline = true;
    a.showOnTimeline = false;
    a.showInList = true;
    a.showInCategories = false;
    a.completedDates = {at(2025, 3, 3), at(2025, 3, 4)};
    a.repeatDays = {1, 3, 5};
    a.repeatInterval = 2;
    a.repeatEndDate = at(2025, 12, 31);
    a.sortOrder = 4;
    a.lastCompletedOn = at(2025, 3, 4);
    a.tagIds = {QStringLiteral("t1"), QStringLiteral("t2")};
    a.knowledgeItemIds = {QStringLiteral("k1")};
    a.createdAt = at(2025, 3, 1, 8);
    a.updatedAt = at(2025, 3, 6, 18, 45);
    // The alpha byte is 80 and not FF, so that its loss on the way can be seen.
    a.colorValue = 0x804CAF50;
    a.notificationMinutesBefore = 15;
    // Fields that do not travel.
    a.repeatCount = 10;
    a.monthlyPattern = MonthlyPattern::weekOfMonth;
    a.rootSeriesId = QStringLiteral("root");
    a.overrideTitle = QStringLiteral("override");
    wire.isDeleted = true;
    wire.version = 3;
    return wire;
}

TEST(NetworkSyncWireFormat, OutgoingActivityHasItsKeysInOrder)
{
    // Some keys and values differ from the field they come from. sortOrder is sent as order_index,
    // the periodicity weekdays as "weekly", and the colour 0x804CAF50 as "#4CAF50" without its
    // alpha byte. repeatCount and monthlyPattern are the last two keys, the pattern as its number
    // 1, while rootSeriesId, overrideTitle and createdAt have no key at all.
    EXPECT_EQ(SyncWireFormat::activityToJson(fullActivity()).dump(),
              R"({"id":"a1","title":"Пробежка","description":"5 km","type":"habit","status":"inProgress",)"
              R"("priority":"critical","periodicity":"weekly","due_date":"2025-03-07T00:00:00.000",)"
              R"("end_date":"2025-03-08T00:00:00.000","due_time":"2025-03-07T09:30:00.000",)"
              R"("end_time":"2025-03-07T10:15:05.250","icon_name":"run","pinned_to_timeline":true,)"
              R"("show_on_timeline":false,"show_in_list":true,"show_in_categories":false,)"
              R"("completed_dates":["2025-03-03T00:00:00.000","2025-03-04T00:00:00.000"],"repeat_days":[1,3,5],)"
              R"("repeat_interval":2,"repeat_end_date":"2025-12-31T00:00:00.000","order_index":4,)"
              R"("last_completed_on":"2025-03-04T00:00:00.000","tag_ids":["t1","t2"],"knowledge_item_ids":["k1"],)"
              R"("is_deleted":true,"updated_at":"2025-03-06T18:45:00.000","color_value":"#4CAF50",)"
              R"("notification_minutes_before":15,"version":3,"repeat_count":10,"monthly_pattern":1})");
}

TEST(NetworkSyncWireFormat, OutgoingActivitySendsNullForAbsentValues)
{
    WireActivity wire;
    wire.activity.id = QStringLiteral("a2");
    wire.activity.title = QStringLiteral("T");
    wire.activity.type = ActivityType::task;
    wire.activity.priority = ActivityPriority::medium;
    wire.activity.createdAt = at(2025, 1, 1);
    // Absent dates, icon, colour and version are written as null and not left out, so each
    // activity has the same keys. Lists are empty instead of null, and order_index is 0. A status
    // that was never set goes out as "pending", not under the name of its enum value. createdAt is
    // set here, yet has no key.
    EXPECT_EQ(SyncWireFormat::activityToJson(wire).dump(),
              R"({"id":"a2","title":"T","description":"","type":"task","status":"pending","priority":"medium",)"
              R"("periodicity":"none","due_date":null,"end_date":null,"due_time":null,"end_time":null,)"
              R"("icon_name":null,"pinned_to_timeline":false,"show_on_timeline":true,"show_in_list":true,)"
              R"("show_in_categories":true,"completed_dates":[],"repeat_days":[],"repeat_interval":1,)"
              R"("repeat_end_date":null,"order_index":0,"last_completed_on":null,"tag_ids":[],)"
              R"("knowledge_item_ids":[],"is_deleted":false,"updated_at":null,"color_value":null,)"
              R"("notification_minutes_before":null,"version":null,"repeat_count":null,"monthly_pattern":null})");
}

TEST(NetworkSyncWireFormat, OutgoingKnowledgeItemAndTagHaveTheirKeysInOrder)
{
    WireKnowledgeItem item;
    item.item.id = QStringLiteral("1741339800000");
    item.item.title = QStringLiteral("Notes");
    item.item.content = QStringLiteral(R"({"version":1,"blocks":[]})");
    item.item.tags = {QStringLiteral("free")};
    item.item.tagIds = {QStringLiteral("t1")};
    item.item.categoryId = QStringLiteral("c");
    item.item.iconName = QStringLiteral("book");
    item.item.createdAt = at(2025, 1, 1);
    item.item.updatedAt = at(2025, 3, 7, 9, 30);
    item.item.isFavorite = true;
    item.item.isFullWidth = true;
    item.version = 2;
    // The content is itself JSON text, but it travels as a string with its quotes escaped, not as
    // a nested object. The free tags, the category and the creation time are set above and do not
    // appear in the output.
    EXPECT_EQ(SyncWireFormat::knowledgeItemToJson(item).dump(),
              R"({"id":"1741339800000","title":"Notes","content":"{\"version\":1,\"blocks\":[]}",)"
              R"("content_type":"markdown","icon_name":"book","is_favorite":true,"tag_ids":["t1"],)"
              R"("order_index":0,"is_deleted":false,"updated_at":"2025-03-07T09:30:00.000","version":2,)"
              R"("is_full_width":true})");

    WireTag tag;
    tag.tag.id = QStringLiteral("t1");
    tag.tag.name = QStringLiteral("Работа");
    tag.tag.color = 0xFF2196F3;
    tag.tag.iconName = QStringLiteral("work");
    tag.tag.sortOrder = 7;
    tag.tag.createdAt = at(2025, 1, 1);
    tag.isDeleted = true;
    // A tag's icon goes under "icon", while activities and knowledge items use "icon_name". The
    // colour 0xFF2196F3 loses its alpha byte and becomes "#2196F3".
    EXPECT_EQ(SyncWireFormat::tagToJson(tag).dump(),
              R"({"id":"t1","name":"Работа","color":"#2196F3","icon":"work","order_index":7,)"
              R"("is_deleted":true,"updated_at":null,"version":null})");
}

TEST(NetworkSyncWireFormat, PeriodicityTravelsAsTheCodeOfItsIndexAndComesBack)
{
    // The code is looked up by the position of the enum value, not by its name. Weekdays is at
    // index 2 and the third code is "weekly", so that is what goes out; weekly itself, at index 4,
    // goes out as "yearly". There are six codes, so the indices 6 and 7 travel as plain numbers.
    // Reordering the enum or the codes would change what is sent for existing data.
    const std::vector<std::pair<ActivityPeriodicity, Json>> cases{
        {ActivityPeriodicity::none, "none"},     {ActivityPeriodicity::daily, "daily"},
        {ActivityPeriodicity::weekdays, "weekly"}, {ActivityPeriodicity::weekends, "monthly"},
        {ActivityPeriodicity::weekly, "yearly"}, {ActivityPeriodicity::monthly, "custom"},
        {ActivityPeriodicity::yearly, 6},        {ActivityPeriodicity::custom, 7}};
    for (const auto& [periodicity, code] : cases) {
        SCOPED_TRACE(code.dump());
        WireActivity wire = fullActivity();
        wire.activity.periodicity = periodicity;
        Json json = SyncWireFormat::activityToJson(wire);
        EXPECT_EQ(json.at("periodicity"), code);
        // The writer leaves this key out and the reader insists on it; without it the way back
        // would fail before the periodicity is compared.
        json["created_at"] = "2025-03-01T08:00:00.000";
        // Reading uses the same positions in reverse, so the original value returns although the
        // code on the wire has another name.
        const auto back = SyncWireFormat::activityFromJson(json);
        ASSERT_TRUE(back.ok()) << back.error().toString().toStdString();
        EXPECT_EQ(back.value().activity.periodicity, periodicity);
    }
}

TEST(NetworkSyncWireFormat, ActivityRoundTripKeepsEveryFieldThatTravels)
{
    const WireActivity sent = fullActivity();
    Json json = SyncWireFormat::activityToJson(sent);
    // Taken from the activity that was sent, so that the comparison of the whole structure also
    // covers the creation time.
    json["created_at"] = SyncWireFormat::formatDateTime(sent.activity.createdAt).toStdString();
    const auto back = SyncWireFormat::activityFromJson(json);
    ASSERT_TRUE(back.ok()) << back.error().toString().toStdString();

    // Starts as a copy of what was sent, then changes only what the way there and back is known to
    // alter.
    WireActivity expected = sent;
    expected.activity.colorValue = 0xFF4CAF50; // the alpha byte does not travel
    // These two flags record that the keys were in the JSON; the writer sends both, so both are
    // set after reading.
    expected.hasRepeatCount = true;
    expected.hasMonthlyPattern = true;
    // Neither field has a key on the wire, so both come back unset.
    expected.activity.rootSeriesId.reset();
    expected.activity.overrideTitle.reset();
    // Compares all of the structure, so a new field that is not both written and read has to be
    // reset in `expected` first.
    EXPECT_EQ(back.value(), expected);
}

// One row: a key, the value received under it, and the index of the enum value it must lead to.
// The value is a Json, so texts, numbers, null and booleans fit into one table.
struct CodeCase {
    const char* key;
    Json value;
    int index;
};

class NetworkSyncWireCodes : public ::testing::TestWithParam<CodeCase> { };

TEST_P(NetworkSyncWireCodes, IncomingCodesAndIndicesAreRead)
{
    const auto result = SyncWireFormat::activityFromJson(incomingActivity(Json{{GetParam().key, GetParam().value}}));
    ASSERT_TRUE(result.ok()) << result.error().toString().toStdString();
    const Activity& a = result.value().activity;
    const std::string key = GetParam().key;
    // Picks the field that belongs to the key. A key other than the first three falls through to
    // the periodicity, so a row for another field needs a branch here.
    const int index = key == "type"       ? enumIndex(a.type)
                      : key == "status"   ? enumIndex(a.status)
                      : key == "priority" ? enumIndex(a.priority)
                                          : enumIndex(a.periodicity);
    EXPECT_EQ(index, GetParam().index);
}

// A number is taken as an index and held within the enum: type 9 becomes 2, the last one, and
// periodicity -1 becomes 0. Unknown texts and unfit kinds give the field's default, which is 1 for
// type and priority and 0 for status and periodicity. A status is accepted in both spellings,
// "in_progress" and "inProgress". The text "monthly" gives periodicity 3, as codes are matched by
// position.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkSyncWireCodes,
    ::testing::Values(CodeCase{"type", "habit", 0}, CodeCase{"type", "event", 2}, CodeCase{"type", 0, 0},
                      CodeCase{"type", "meeting", 1}, CodeCase{"type", nullptr, 1}, CodeCase{"type", 9, 2},
                      CodeCase{"status", "in_progress", 1}, CodeCase{"status", 1, 1},
                      CodeCase{"status", "inProgress", 1}, CodeCase{"status", "notStarted", 0},
                      CodeCase{"status", "not_started", 0}, CodeCase{"status", "completed", 2},
                      CodeCase{"status", "cancelled", 3}, CodeCase{"status", "done", 0},
                      CodeCase{"status", true, 0}, CodeCase{"priority", "high", 2},
                      CodeCase{"priority", 3, 3}, CodeCase{"priority", "urgent", 1},
                      CodeCase{"periodicity", "monthly", 3}, CodeCase{"periodicity", 7, 7},
                      CodeCase{"periodicity", -1, 0}, CodeCase{"periodicity", "sometimes", 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(NetworkSyncWireFormat, IncomingActivityDefaultsForAbsentKeys)
{
    const auto result = SyncWireFormat::activityFromJson(incomingActivity());
    ASSERT_TRUE(result.ok());
    const Activity& a = result.value().activity;
    EXPECT_EQ(a.description, QString());
    // The default type is task, although it is not the first value of the enum; a plain zero would
    // have meant habit.
    EXPECT_EQ(a.type, ActivityType::task);
    EXPECT_EQ(a.status, ActivityStatus::notStarted);
    EXPECT_EQ(a.priority, ActivityPriority::medium);
    EXPECT_EQ(a.periodicity, ActivityPeriodicity::none);
    EXPECT_FALSE(a.pinnedToTimeline);
    EXPECT_TRUE(a.showOnTimeline && a.showInList && a.showInCategories);
    EXPECT_EQ(a.repeatInterval, 1);
    // An absent position stays unset and does not become 0, so the two cases can be told apart
    // after reading. The colour and the version are treated in the same way.
    EXPECT_FALSE(a.sortOrder.has_value());
    EXPECT_FALSE(a.colorValue.has_value());
    EXPECT_FALSE(result.value().isDeleted);
    EXPECT_FALSE(result.value().version.has_value());
    EXPECT_EQ(a.createdAt, at(2025, 3, 1, 8));
    EXPECT_EQ(a.updatedAt, at(2025, 3, 2, 8));
}

TEST(NetworkSyncWireFormat, IncomingActivityNumbersAreCutAndDatesAreLenient)
{
    // Fractions are cut, not rounded: 2.9 gives 2 and 3.2 gives 3. An optional date that is no
    // date, here a text and a number, is simply left unset and the activity is still accepted.
    // created_at and updated_at are stricter: there an unreadable or missing value refuses the
    // activity.
    const auto result = SyncWireFormat::activityFromJson(incomingActivity(
        parse(R"({"order_index":2.9,"repeat_interval":3.2,"version":5.0,"notification_minutes_before":10,)"
              R"("due_date":"not a date","end_date":17,"due_time":"2025-03-07T09:30:00"})")));
    ASSERT_TRUE(result.ok()) << result.error().toString().toStdString();
    const Activity& a = result.value().activity;
    EXPECT_EQ(a.sortOrder, 2);
    EXPECT_EQ(a.repeatInterval, 3);
    EXPECT_EQ(result.value().version, 5);
    EXPECT_EQ(a.notificationMinutesBefore, 10);
    EXPECT_FALSE(a.dueDate.has_value());
    EXPECT_FALSE(a.endDate.has_value());
    EXPECT_EQ(a.dueTime, at(2025, 3, 7, 9, 30));
}

// One row for a list of integers. Two outcomes look alike but differ: an empty list means the
// value was accepted and gave nothing, std::nullopt means the whole activity is refused.
struct ListCase {
    const char* name;
    Json value;
    std::optional<QList<int>> integers; // none: the element is refused
};

class NetworkSyncWireIntegerLists : public ::testing::TestWithParam<ListCase> { };

TEST_P(NetworkSyncWireIntegerLists, RepeatDaysAreReadLeniently)
{
    const auto result = SyncWireFormat::activityFromJson(incomingActivity(Json{{"repeat_days", GetParam().value}}));
    // Returns early, because a refused activity has no value to compare with.
    if (!GetParam().integers) {
        EXPECT_FALSE(result.ok());
        return;
    }
    ASSERT_TRUE(result.ok()) << result.error().toString().toStdString();
    EXPECT_EQ(result.value().activity.repeatDays, *GetParam().integers);
}

// A list may come as an array, as text holding an array, or as the values of an object. Anything
// else, such as a number, null or text that is no array, gives an empty list. Fractions are cut,
// so 1.9 becomes 1. A wrong element is treated more strictly than a wrong container: one text
// among the numbers refuses the activity. TextNestedTooDeep is well-formed JSON nested about 50000
// levels deep and must end as an empty list, without exhausting the stack.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkSyncWireIntegerLists,
    ::testing::Values(ListCase{"List", parse("[1,3,5]"), QList<int>{1, 3, 5}},
                      ListCase{"Fractions", parse("[1.9,7]"), QList<int>{1, 7}},
                      ListCase{"TextOfList", "[1,3,5]", QList<int>{1, 3, 5}},
                      ListCase{"TextNotJson", "abc", QList<int>{}},
                      ListCase{"TextNestedTooDeep",
                               "[" + std::string(50000, '[') + std::string(50000, ']') + ",1]", QList<int>{}},
                      ListCase{"TextOfObject", R"({"a":1})", QList<int>{}},
                      ListCase{"ObjectValues", parse(R"({"mon":1,"wed":3})"), QList<int>{1, 3}},
                      ListCase{"Number", 5, QList<int>{}}, ListCase{"Null", nullptr, QList<int>{}},
                      ListCase{"TextElement", parse(R"([1,"x"])"), std::nullopt},
                      ListCase{"ObjectWithText", parse(R"({"mon":"1"})"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkSyncWireFormat, TextListsTakeListsObjectsAndTextsOfLists)
{
    // Elements that are not text are turned into their JSON form, so null becomes the text "null"
    // and 2.5 becomes "2.5"; no element is refused. For an object the keys are taken and the
    // values ignored, which is why "t2" is listed although it is false. This is the reverse of the
    // integer lists, which take the values. "t1,t2" is not JSON and gives an empty list; it is not
    // split at the comma.
    const std::vector<std::pair<Json, QStringList>> cases{
        {parse(R"(["t1","t2"])"), {"t1", "t2"}},
        {parse(R"([1,true,null,2.5])"), {"1", "true", "null", "2.5"}},
        {parse(R"({"t1":true,"t2":false})"), {"t1", "t2"}},
        {R"(["t1",2])", {"t1", "2"}},
        {"t1,t2", {}},
        {42, {}},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.dump());
        EXPECT_EQ(SyncWireFormat::textList(value), expected);
        // Sends the same value through the activity reader, so that tag_ids is shown to follow the
        // same rules as the helper.
        const auto result = SyncWireFormat::activityFromJson(incomingActivity(Json{{"tag_ids", value}}));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.value().activity.tagIds, expected);
    }
}

TEST(NetworkSyncWireFormat, DateListsTakeListsAndTextsOfLists)
{
    const QList<QDateTime> days{at(2025, 3, 3), at(2025, 3, 4)};
    // The second date has no time and is read as midnight, so both forms give the same list of
    // days.
    const auto fromList = SyncWireFormat::dateList(parse(R"(["2025-03-03T00:00:00.000","2025-03-04"])"));
    ASSERT_TRUE(fromList.ok());
    EXPECT_EQ(fromList.value(), days);
    const auto fromText = SyncWireFormat::dateList(R"(["2025-03-03T00:00:00.000","2025-03-04T00:00:00"])");
    ASSERT_TRUE(fromText.ok());
    EXPECT_EQ(fromText.value(), days);
    // Broken text and a value of the wrong kind count as an empty list, not as an error.
    const auto badText = SyncWireFormat::dateList("[not json");
    ASSERT_TRUE(badText.ok());
    EXPECT_TRUE(badText.value().isEmpty());
    const auto other = SyncWireFormat::dateList(7);
    ASSERT_TRUE(other.ok());
    EXPECT_TRUE(other.value().isEmpty());
    // Inside a real list each element must be a readable date. One number or one unreadable text
    // fails the whole list, even when a good date comes first.
    EXPECT_FALSE(SyncWireFormat::dateList(parse(R"(["2025-03-03",5])")).ok());
    EXPECT_FALSE(SyncWireFormat::dateList(parse(R"(["yesterday"])")).ok());
}

TEST(NetworkSyncWireFormat, ColoursTravelAsHashAndSixHexDigits)
{
    // Writing drops the alpha byte and pads with zeros: 0xFF00000A becomes "#00000A", not "#A".
    EXPECT_EQ(SyncWireFormat::colorToText(0x804CAF50), QStringLiteral("#4CAF50"));
    EXPECT_EQ(SyncWireFormat::colorToText(0xFF00000A), QStringLiteral("#00000A"));
    // Reading sets the alpha byte to FF. The hash sign is optional and the digits may be in either
    // case.
    EXPECT_EQ(SyncWireFormat::colorFromText(QStringLiteral("#4CAF50")), 0xFF4CAF50);
    EXPECT_EQ(SyncWireFormat::colorFromText(QStringLiteral("4caf50")), 0xFF4CAF50);
    EXPECT_FALSE(SyncWireFormat::colorFromText(QStringLiteral("#GREEN")).has_value());
    EXPECT_FALSE(SyncWireFormat::colorFromText(QStringLiteral("#")).has_value());

    const auto withHash = SyncWireFormat::activityFromJson(incomingActivity(Json{{"color_value", "#4CAF50"}}));
    ASSERT_TRUE(withHash.ok());
    EXPECT_EQ(withHash.value().activity.colorValue, 0xFF4CAF50);
    const auto withoutHash = SyncWireFormat::activityFromJson(incomingActivity(Json{{"color_value", "2196F3"}}));
    ASSERT_TRUE(withoutHash.ok());
    EXPECT_EQ(withoutHash.value().activity.colorValue, 0xFF2196F3);
    const auto none = SyncWireFormat::activityFromJson(incomingActivity(Json{{"color_value", nullptr}}));
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value().activity.colorValue.has_value());
    // 4283215696 is 0xFF4CAF50 in decimal. An activity refuses a colour given as a number, while a
    // tag accepts this very value.
    EXPECT_FALSE(SyncWireFormat::activityFromJson(incomingActivity(Json{{"color_value", 4283215696}})).ok());
    EXPECT_FALSE(SyncWireFormat::activityFromJson(incomingActivity(Json{{"color_value", "#xyz"}})).ok());
}

// One row of the table of refused activities: a single change that turns a valid element into one
// the reader must reject.
struct BadActivity {
    const char* name;
    Json change; // merged into a valid element; a null value removes the key
};

class NetworkSyncWireBadActivity : public ::testing::TestWithParam<BadActivity> { };

TEST_P(NetworkSyncWireBadActivity, WrongKindsAndMissingKeysFail)
{
    Json json = incomingActivity();
    for (const auto& [key, value] : GetParam().change.items()) {
        // Null serves as the mark for removal here, so this table cannot express a key that is
        // present with the value null.
        if (value.is_null()) {
            json.erase(key);
        } else {
            json[key] = value;
        }
    }
    const auto result = SyncWireFormat::activityFromJson(json);
    ASSERT_FALSE(result.ok());
    // The kind is checked too, so that a refusal for some other reason does not pass unnoticed.
    EXPECT_EQ(result.error().kind(), ApiError::Kind::InvalidReply);
}

// A key may be optional and still strict about its kind: a missing description is fine, but a
// number in its place fails. Nothing is converted, so "true" is not accepted as a flag, 1 not as a
// boolean and "3" not as a version. Only the id and updated_at rows remove a key.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkSyncWireBadActivity,
    ::testing::Values(BadActivity{"NoId", Json{{"id", nullptr}}}, BadActivity{"TitleNumber", Json{{"title", 5}}},
                      BadActivity{"DescriptionNumber", Json{{"description", 1}}},
                      BadActivity{"FlagText", Json{{"is_deleted", "true"}}},
                      BadActivity{"PinnedNumber", Json{{"pinned_to_timeline", 1}}},
                      BadActivity{"CreatedAtUnparsable", Json{{"created_at", "yesterday"}}},
                      BadActivity{"NoUpdatedAt", Json{{"updated_at", nullptr}}},
                      BadActivity{"VersionText", Json{{"version", "3"}}},
                      BadActivity{"IconNumber", Json{{"icon_name", 3}}},
                      BadActivity{"CompletedDateNumber", Json{{"completed_dates", Json::array({1})}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkSyncWireFormat, IncomingKnowledgeItem)
{
    const auto item = SyncWireFormat::knowledgeItemFromJson(
        parse(R"({"id":"k1","title":"Notes","tag_ids":["t1","t2"],"is_favorite":true,"order_index":3,)"
              R"("created_at":"2025-01-01T00:00:00.000","updated_at":"2025-01-02T00:00:00.000","version":4,)"
              R"("content_type":"markdown"})"));
    ASSERT_TRUE(item.ok()) << item.error().toString().toStdString();
    const KnowledgeItem& k = item.value().item;
    // The content is absent from the input and is read as empty text, without an error.
    EXPECT_EQ(k.content, QString());
    EXPECT_EQ(k.tagIds, (QStringList{"t1", "t2"}));
    // The reply has only tag_ids, and its values fill both lists of the item.
    EXPECT_EQ(k.tags, k.tagIds);
    EXPECT_TRUE(k.isFavorite);
    EXPECT_EQ(k.sortOrder, 3);
    EXPECT_FALSE(k.categoryId.has_value());
    EXPECT_FALSE(k.isFullWidth);
    // Tells a missing is_full_width apart from one that is false; isFullWidth alone is false in
    // both cases.
    EXPECT_FALSE(item.value().hasFullWidth); // the local value is kept
    EXPECT_EQ(item.value().version, 4);

    // A fractional position is an error for a knowledge item.
    EXPECT_FALSE(SyncWireFormat::knowledgeItemFromJson(
                     parse(R"({"id":"k1","title":"N","order_index":1.5,"created_at":"2025-01-01",)"
                           R"("updated_at":"2025-01-01"})"))
                     .ok());
    // updated_at is missing here, and a knowledge item needs it just as an activity does.
    EXPECT_FALSE(SyncWireFormat::knowledgeItemFromJson(parse(R"({"id":"k1","title":"N","created_at":"2025-01-01"})")).ok());
}

TEST(NetworkSyncWireFormat, IncomingTag)
{
    // A fixed time makes the default creation time predictable: a tag without created_at gets the
    // time of this clock.
    const test::FakeClock clock(at(2026, 12, 15, 9));
    const auto plain = SyncWireFormat::tagFromJson(parse(R"({"id":"t1","name":"Work","icon":"star"})"), clock);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.value().tag.iconName, QStringLiteral("star"));
    // The colour a tag gets when none is sent.
    EXPECT_EQ(plain.value().tag.color, 0xFF9E9E9E);
    EXPECT_EQ(plain.value().tag.createdAt, clock.now());
    EXPECT_FALSE(plain.value().tag.updatedAt.has_value());

    // Both icon keys are present and icon_name wins over icon. A created_at that was sent is used
    // in place of the clock.
    const auto named = SyncWireFormat::tagFromJson(
        parse(R"({"id":"t1","name":"Work","icon_name":"work","icon":"star","created_at":"2025-01-01T10:00:00"})"),
        clock);
    ASSERT_TRUE(named.ok());
    EXPECT_EQ(named.value().tag.iconName, QStringLiteral("work"));
    EXPECT_EQ(named.value().tag.createdAt, at(2025, 1, 1, 10));

    // The expected colours are 64-bit because 4283215696 does not fit into a signed 32-bit
    // integer. Text is read with or without the hash sign and a whole number is taken as it is.
    // Null, a boolean or a fraction gives the default colour, but a text that is not hexadecimal
    // refuses the tag.
    const std::vector<std::pair<Json, std::optional<qint64>>> colours{
        {"#4CAF50", 0xFF4CAF50}, {"4CAF50", 0xFF4CAF50}, {4283215696, 4283215696},
        {nullptr, 0xFF9E9E9E},   {true, 0xFF9E9E9E},     {2.5, 0xFF9E9E9E},
        {"#nothex", std::nullopt}};
    for (const auto& [colour, expected] : colours) {
        SCOPED_TRACE(colour.dump());
        Json json = parse(R"({"id":"t1","name":"Work"})");
        json["color"] = colour;
        const auto tag = SyncWireFormat::tagFromJson(json, clock);
        // An assertion, not an expectation: the colour may only be read after the tag is known to
        // be valid.
        ASSERT_EQ(tag.ok(), expected.has_value());
        if (expected) {
            EXPECT_EQ(tag.value().tag.color, *expected);
        }
    }
    EXPECT_FALSE(SyncWireFormat::tagFromJson(parse(R"({"id":"t1","name":7})"), clock).ok());
    // created_at may be missing, but when it is there it must be readable; the clock does not step
    // in for a bad value.
    EXPECT_FALSE(SyncWireFormat::tagFromJson(parse(R"({"id":"t1","name":"W","created_at":"soon"})"), clock).ok());
}

TEST(NetworkSyncWireFormat, DateTimesAreWrittenWithMillisecondsAndReadAsIso8601)
{
    EXPECT_EQ(SyncWireFormat::formatDateTime(at(2025, 3, 7, 9, 30)), QStringLiteral("2025-03-07T09:30:00.000"));
    EXPECT_EQ(SyncWireFormat::dateTimeOrNull(std::nullopt), Json(nullptr));
    // Every year, also those outside four digits, in the form of the format string.
    for (const QDateTime& value : {at(2025, 12, 31, 23, 59, 59, 999), at(1, 1, 1), at(999, 3, 7, 9, 30),
                                   at(12345, 3, 7, 9, 30, 0, 7), QDateTime(QDate(2025, 3, 7), QTime(9, 30), Qt::UTC),
                                   QDateTime()}) {
        SCOPED_TRACE(value.toString(Qt::ISODateWithMs).toStdString());
        // The expected text comes from Qt's own formatter, so the writer has to agree with it for
        // the years 1 and 12345 and for an invalid value as well. The conversion to local time
        // matters for the UTC entry: its local clock time is written, without a zone.
        EXPECT_EQ(SyncWireFormat::formatDateTime(value),
                  value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    }

    // Fractions of a second are cut to milliseconds, so .123456 gives 123, and a short one is
    // scaled, so .5 gives 500. A comma, a lower-case t, a space in place of the T and a leading
    // space are accepted. A zone is honoured: 09:30 at +03:00 is 06:30 UTC. Days that do not exist
    // are refused and not moved to the next month, such as 29 February in 2025, which is no leap
    // year.
    const std::vector<std::pair<const char*, std::optional<QDateTime>>> cases{
        {"2025-03-07T09:30:00.000", at(2025, 3, 7, 9, 30)},
        {"2025-03-07T09:30:00", at(2025, 3, 7, 9, 30)},
        {"2025-03-07 09:30", at(2025, 3, 7, 9, 30)},
        {"2025-03-07", at(2025, 3, 7)},
        {"20250307T093000", at(2025, 3, 7, 9, 30)},
        {"2025-03-07T09:30:00.123456", at(2025, 3, 7, 9, 30, 0, 123)},
        {"2025-03-07T09:30:00.5", at(2025, 3, 7, 9, 30, 0, 500)},
        {"2025-03-07T09:30:00Z", QDateTime(QDate(2025, 3, 7), QTime(9, 30), Qt::UTC)},
        {"2025-03-07T09:30:00+03:00", QDateTime(QDate(2025, 3, 7), QTime(6, 30), Qt::UTC)},
        {"2025-12-31T23:59:59.999", at(2025, 12, 31, 23, 59, 59, 999)},
        {"2025-03-07t09:30:00.000", at(2025, 3, 7, 9, 30)},
        {"2025-03-07T09:30:00,250", at(2025, 3, 7, 9, 30, 0, 250)},
        {" 2025-03-07T09:30:00.25", at(2025, 3, 7, 9, 30, 0, 250)},
        {"2025-03-07T09:30:00.000Z", QDateTime(QDate(2025, 3, 7), QTime(9, 30), Qt::UTC)},
        {"0999-03-07T09:30:00.000", at(999, 3, 7, 9, 30)},
        {"2025-13-01", std::nullopt},
        {"2025-02-30T00:00:00", std::nullopt},
        {"2025-02-29T09:30:00.000", std::nullopt},
        {"2025-03-07T09:60:00.000", std::nullopt},
        {"2025-03-07T09:30:00.0a0", std::nullopt},
        {"2025-03-07T25:00:00", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const std::optional<QDateTime> parsed = SyncWireFormat::parseDateTime(QString::fromLatin1(text));
        // Asserted first, because the comparison after it reads the parsed value.
        ASSERT_EQ(parsed.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(*parsed, *expected); // the same instant
        }
    }
}

TEST(NetworkSyncWireFormat, SyncAllRequestAndPull)
{
    // A pull is a sync request with no last time and no changes. The null and the empty object are
    // both written out, not omitted.
    EXPECT_EQ(SyncWireFormat::pullRequest(QStringLiteral("dev")).dump(),
              R"({"lastSyncAt":null,"deviceId":"dev","changes":{}})");

    SyncChanges changes;
    // Added before the tag, yet the tags come first in the text: the writer fixes the order,
    // whatever was filled in first.
    changes.knowledge.push_back(Json{{"id", "k"}});
    changes.tags.push_back(Json{{"id", "t"}});
    EXPECT_EQ(SyncWireFormat::syncAllRequest(at(2025, 3, 7, 9, 30), QStringLiteral("dev"), changes).dump(),
              R"({"lastSyncAt":"2025-03-07T09:30:00.000","deviceId":"dev","changes":{"tags":[{"id":"t"}],)"
              R"("knowledge":[{"id":"k"}]}})");
}

TEST(NetworkSyncWireFormat, SyncAllReplyReader)
{
    // A null reply counts as success with no conflicts and no data.
    const auto empty = SyncWireFormat::readSyncAllReply(nullptr);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value().conflicts.isEmpty());
    EXPECT_FALSE(empty.value().data.has_value());

    const auto full = SyncWireFormat::readSyncAllReply(parse(
        R"({"conflicts":[{"type":"tag","id":"t1","local":{"name":"A"},"server":{"name":"B"},"reason":"newer"}],)"
        R"("data":{"tags":[]},"serverTime":"2025-03-07T09:30:00.000"})"));
    ASSERT_TRUE(full.ok());
    ASSERT_EQ(full.value().conflicts.size(), 1);
    const SyncConflict& conflict = full.value().conflicts.first();
    EXPECT_EQ(conflict.type, QStringLiteral("tag"));
    EXPECT_EQ(conflict.server.at("name"), "B");
    EXPECT_EQ(full.value().serverTime, at(2025, 3, 7, 9, 30));
    // The request repeats the conflict's id and type and carries the complete local version, so it
    // can be built from the conflict alone.
    EXPECT_EQ(conflict.resolveWithLocalRequest().dump(),
              R"({"conflictId":"t1","entityType":"tag","resolution":"local","selectedVersion":{"name":"A"}})");

    // A wrong kind at this level fails the whole reply: conflicts must be a list, data an object,
    // and the reply itself an object.
    for (const char* bad : {R"({"conflicts":{}})", R"({"data":[]})", R"([])"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SyncWireFormat::readSyncAllReply(parse(bad)).ok());
    }

    // A malformed conflict entry costs only itself: the good ones and the
    // data are still read.
    for (const char* badEntry : {R"({"type":"tag","id":"t1","local":{},"server":{}})",
                                 R"({"type":"tag","id":1,"local":{},"server":{},"reason":""})",
                                 R"({"type":"tag","id":"1","local":[],"server":{},"reason":""})", R"(7)"}) {
        SCOPED_TRACE(badEntry);
        // The bad entry stands before the good one, so the reader has to carry on after it to find
        // t2. The four bad entries lack a reason, have a number as id, have a list as local
        // version, or are no object at all.
        const std::string body = std::string(R"({"conflicts":[)") + badEntry
                                 + R"(,{"type":"tag","id":"t2","local":{},"server":{},"reason":"newer"}],"data":{"tags":[]}})";
        const auto reply = SyncWireFormat::readSyncAllReply(parse(body.c_str()));
        ASSERT_TRUE(reply.ok());
        ASSERT_EQ(reply.value().conflicts.size(), 1);
        EXPECT_EQ(reply.value().conflicts.first().id, QStringLiteral("t2"));
        // The refused entry is counted, not silently lost, so a caller can tell that something was
        // left out.
        EXPECT_EQ(reply.value().skippedConflicts.size(), 1);
        EXPECT_TRUE(reply.value().data.has_value());
    }
}

} // namespace
} // namespace orvane
