/*
 * Checks how stored records become entities, come back, and are copied. The tests fill a record or
 * an entity in memory, run toEntity, fromEntity or copyWith, and compare the outcome, so no store
 * is opened. Out-of-range indices and older field layouts are clamped or mapped on the way to the
 * entity, while version and the record's own flags are read from the model itself. Two helpers
 * supply fixed times and a minimal activity, and the last test also pins the text a queue entry
 * prints.
 */
#include "core/data/models/sync_queue_entry.h"
#include "features/activities/data/models/activity_exception_model.h"
#include "features/activities/data/models/activity_model.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "features/settings/data/models/settings_model.h"
#include "features/settings/data/models/user_preferences_model.h"
#include "features/tags/data/models/tag_model.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Local time with zero seconds. The defaults give midnight, so at(2026, 5, 5) also serves as the
// expected value where a time of day has been cut off.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Gives a fresh record on each call, so a test may change it freely. Fields not set here keep the
// model's defaults, and several tests rely on the optional ones being absent.
std::shared_ptr<ActivityModel> plainRecord()
{
    auto m = std::make_shared<ActivityModel>();
    m->id = "a1";
    m->title = "t";
    m->createdAt = at(2026, 5, 1, 10);
    return m;
}

// One raw number goes into all the index fields at once, and each enum must bring it into its own
// range: below zero gives the first value, past the end gives the last.
TEST(DataActivityModel, ToEntityClampsEveryIndex)
{
    struct Case {
        qint64 stored;
        ActivityType type;
        ActivityStatus status;
        ActivityPeriodicity periodicity;
        MonthlyPattern pattern;
        ActivityPriority overridePriority;
    };
    // The row with 3 shows that the limit belongs to each enum: event has index 2, so a type of 3
    // is already past the end and clamps to event, while a periodicity of 3 is still weekends and
    // reaches custom only at 9.
    const Case cases[] = {
        {-1, ActivityType::habit, ActivityStatus::notStarted, ActivityPeriodicity::none, MonthlyPattern::dayOfMonth, ActivityPriority::low},
        {1, ActivityType::task, ActivityStatus::inProgress, ActivityPeriodicity::daily, MonthlyPattern::weekOfMonth, ActivityPriority::medium},
        {3, ActivityType::event, ActivityStatus::cancelled, ActivityPeriodicity::weekends, MonthlyPattern::lastDayOfMonth, ActivityPriority::critical},
        {9, ActivityType::event, ActivityStatus::cancelled, ActivityPeriodicity::custom, MonthlyPattern::lastDayOfMonth, ActivityPriority::critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto m = plainRecord();
        m->type = m->status = m->priority = m->periodicity = c.stored;
        m->monthlyPattern = m->overrideType = m->overridePriority = c.stored;
        const Activity a = m->toEntity();
        EXPECT_EQ(a.type, c.type);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.periodicity, c.periodicity);
        EXPECT_EQ(a.monthlyPattern, c.pattern);
        EXPECT_EQ(a.overrideType, c.type);
        EXPECT_EQ(a.overridePriority, c.overridePriority);
    }
    // An absent pattern must stay absent; clamping it like a number would turn it into dayOfMonth.
    EXPECT_FALSE(plainRecord()->toEntity().monthlyPattern.has_value());
}

// A record may hold a last completion but no list of days. toEntity then makes a list of one day
// at midnight, so 5 May 14:30 is listed as 5 May 00:00, while lastCompletedOn keeps its time.
TEST(DataActivityModel, OlderSingleCompletionReadsAsOneDay)
{
    auto m = plainRecord();
    m->lastCompletedOn = at(2026, 5, 5, 14, 30);
    const Activity a = m->toEntity();
    EXPECT_EQ(a.completedDates, QList<QDateTime>{at(2026, 5, 5)});
    EXPECT_EQ(a.lastCompletedOn, at(2026, 5, 5, 14, 30));

    // lastCompletedOn is still 5 May here, yet that day is not added to the two stored ones.
    m->completedDates = {at(2026, 5, 1), at(2026, 5, 3)};
    EXPECT_EQ(m->toEntity().completedDates, m->completedDates) << "a stored list is taken as it is";
    EXPECT_TRUE(plainRecord()->toEntity().completedDates.isEmpty());
}

// For a record with a rootSeriesId, no periodicity and no stored due override, toEntity reads the
// plain due, end and notification values as overrides. Each block below breaks one of these
// conditions and expects the mapping to stop.
TEST(DataActivityModel, DetachedOccurrenceReadsItsTimesAsOverrides)
{
    auto m = plainRecord();
    m->rootSeriesId = "root";
    m->dueTime = at(2026, 5, 5, 9);
    m->endTime = at(2026, 5, 5, 10);
    m->notificationMinutesBefore = 15;
    // Differs from endTime, so the checks can tell the sources apart: 10:00 means the mapping ran,
    // 23:00 means the stored override was used.
    m->overrideEndTime = at(2026, 5, 5, 23);
    Activity a = m->toEntity();
    EXPECT_EQ(a.overrideDueTime, at(2026, 5, 5, 9));
    EXPECT_EQ(a.overrideEndTime, at(2026, 5, 5, 10));
    EXPECT_EQ(a.overrideNotificationMinutesBefore, 15);
    EXPECT_EQ(a.dueTime, at(2026, 5, 5, 9));

    // A stored periodicity that clamps to none counts as none.
    m->periodicity = -4;
    EXPECT_EQ(m->toEntity().overrideDueTime, at(2026, 5, 5, 9));

    // A repeating record is not mapped: the due and notification overrides are absent and the
    // stored 23:00 shows through.
    m->periodicity = enumIndex(ActivityPeriodicity::daily);
    a = m->toEntity();
    EXPECT_FALSE(a.overrideDueTime.has_value());
    EXPECT_EQ(a.overrideEndTime, at(2026, 5, 5, 23));
    EXPECT_FALSE(a.overrideNotificationMinutesBefore.has_value());

    m->periodicity = 0;
    // One stored due override turns off the whole mapping, so the end is 23:00 again and not
    // 10:00.
    m->overrideDueTime = at(2026, 5, 5, 12);
    a = m->toEntity();
    EXPECT_EQ(a.overrideDueTime, at(2026, 5, 5, 12));
    EXPECT_EQ(a.overrideEndTime, at(2026, 5, 5, 23));

    auto plain = plainRecord();
    plain->dueTime = at(2026, 5, 5, 9);
    EXPECT_FALSE(plain->toEntity().overrideDueTime.has_value()) << "only a split-off occurrence maps";
}

// The trip through the entity drops isDeleted and version, so the new record starts undeleted and
// without a version. That is why the last check compares entities and not records.
TEST(DataActivityModel, FromEntityRoundTripAndFlags)
{
    auto m = plainRecord();
    m->isDeleted = true;
    m->version = 4;
    m->monthlyPattern = 2;
    m->overrideType = 1;
    const Activity a = m->toEntity();
    const auto back = ActivityModel::fromEntity(a);
    EXPECT_FALSE(back->isDeleted);
    EXPECT_FALSE(back->version.has_value());
    EXPECT_EQ(back->monthlyPattern, 2);
    EXPECT_EQ(back->overrideType, 1);
    EXPECT_FALSE(back->overridePriority.has_value());
    EXPECT_FALSE(back->isInBox());
    EXPECT_EQ(back->toEntity(), a);
}

// In copyWith an absent value means "keep", so it cannot be used to clear a field. The copy is a
// new object even when nothing changes.
TEST(DataActivityModel, CopyWithKeepsAbsentValuesAndFixedFields)
{
    auto m = plainRecord();
    m->sortOrder = 3;
    m->version = 9;
    m->dueTime = at(2026, 5, 5, 9);
    const auto same = m->copyWith({.sortOrder = std::nullopt});
    EXPECT_EQ(same->sortOrder, 3);
    EXPECT_TRUE(same->sameFields(*m));
    EXPECT_NE(same.get(), m.get());

    // Zero is a given value, not an absent one: sortOrder goes from 3 to 0.
    const auto moved = m->copyWith({.updatedAt = at(2026, 6, 1), .sortOrder = 0, .isDeleted = true});
    EXPECT_EQ(moved->sortOrder, 0);
    EXPECT_TRUE(moved->isDeleted);
    EXPECT_EQ(moved->updatedAt, at(2026, 6, 1));
    EXPECT_EQ(moved->version, 9);
    EXPECT_EQ(moved->id, "a1");
    EXPECT_EQ(moved->dueTime, at(2026, 5, 5, 9));
}

// Unlike an activity, an exception carries its deletion flag in the entity, so the flag must pass
// both ways.
TEST(DataActivityExceptionModel, ConvertsFieldForFieldAndClampsOddIndices)
{
    const ActivityException e{
        .id = "e1",
        .activityId = "a1",
        .originalDate = at(2026, 5, 5),
        .overrideTitle = QStringLiteral("x"),
        .overrideType = ActivityType::event,
        .overridePriority = ActivityPriority::high,
        .overrideTagIds = QStringList{"t"},
        .isDeleted = true,
        .createdAt = at(2026, 5, 1),
        .updatedAt = at(2026, 5, 2),
    };
    const auto m = ActivityExceptionModel::fromEntity(e);
    EXPECT_EQ(m->overrideType, 2);
    EXPECT_EQ(m->overridePriority, 2);
    EXPECT_FALSE(m->hasOutOfRangeIndex());
    EXPECT_EQ(m->toEntity(), e);

    m->overrideType = 7;
    m->overridePriority = -1;
    // hasOutOfRangeIndex looks at the raw numbers, and toEntity still gives a usable entity: 7
    // falls to event, -1 rises to low.
    EXPECT_TRUE(m->hasOutOfRangeIndex());
    const ActivityException clamped = m->toEntity();
    EXPECT_EQ(clamped.overrideType, ActivityType::event);
    EXPECT_EQ(clamped.overridePriority, ActivityPriority::low);
    EXPECT_TRUE(clamped.isDeleted) << "the deletion flag survives";
}

TEST(DataKnowledgeAndTagModels, ConversionsAndCopies)
{
    const KnowledgeItem item{
        .id = "k1",
        .title = "t",
        .content = "c",
        .tags = {"old"},
        .tagIds = {"t1"},
        .categoryId = QStringLiteral("cat"),
        .iconName = QStringLiteral("book"),
        .createdAt = at(2026, 1, 1),
        .updatedAt = at(2026, 1, 2),
        .sortOrder = 2,
        .isFavorite = true,
        .isFullWidth = true,
    };
    auto k = KnowledgeItemModel::fromEntity(item);
    EXPECT_FALSE(k->isDeleted);
    EXPECT_FALSE(k->version.has_value());
    EXPECT_EQ(k->toEntity(), item);
    // Set by hand, since fromEntity leaves version empty and the copy could not otherwise show
    // that it carries one over.
    k->version = 3;
    const auto kc = k->copyWith(at(2026, 2, 1), {.title = "new", .iconName = std::nullopt, .sortOrder = std::nullopt, .isDeleted = true});
    EXPECT_EQ(kc->title, "new");
    EXPECT_EQ(kc->iconName, "book");
    EXPECT_EQ(kc->sortOrder, 2);
    EXPECT_TRUE(kc->isDeleted);
    EXPECT_EQ(kc->version, 3);
    EXPECT_EQ(kc->tags, QStringList{"old"});
    EXPECT_EQ(kc->categoryId, "cat");
    EXPECT_EQ(kc->updatedAt, at(2026, 2, 1));

    const Tag tag{"t1", "n", 1, QStringLiteral("work"), 4, at(2026, 1, 1), std::nullopt};
    auto t = TagModel::fromEntity(tag);
    EXPECT_EQ(t->toEntity(), tag);
    t->version = 2;
    const auto tc = t->copyWith(at(2026, 3, 1), {.name = "m", .iconName = std::nullopt});
    EXPECT_EQ(tc->name, "m");
    EXPECT_EQ(tc->iconName, "work");
    EXPECT_EQ(tc->sortOrder, 4);
    EXPECT_EQ(tc->version, 2);
    EXPECT_EQ(tc->updatedAt, at(2026, 3, 1));
}

TEST(DataSettingsModels, FieldForFieldAndQueueText)
{
    Settings s{.themeMode = "dark", .uiScale = 1.5, .createdAt = at(2026, 1, 1), .updatedAt = at(2026, 1, 2)};
    EXPECT_EQ(SettingsModel::fromEntity(s)->toEntity(), s);

    // Only the theme mode is passed, so the two navigation values checked below are the
    // constructor's defaults, kept by copyWith.
    const UserPreferencesModel p(2);
    const auto q = p.copyWith(3);
    EXPECT_EQ(q->themeMode, 3);
    EXPECT_EQ(q->desktopLeftNavStyle, 1);
    EXPECT_TRUE(q->desktopNavPinned);

    const SyncQueueEntry e("q1", "tag", "t1", at(2026, 12, 15, 9, 5));
    EXPECT_EQ(e.toString(), "SyncQueueEntry(id: q1, type: tag, entityId: t1, addedAt: 2026-12-15 09:05:00.000)");
}

} // namespace
} // namespace orvane
