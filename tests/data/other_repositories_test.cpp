/*
 * Checks how the knowledge, tags and settings repositories store and list their records, how the
 * first settings record is made from older preferences, and how failed writes are reported. Tests
 * open their boxes through the fixture, hand them to a repository together with the shared clock,
 * and compare what the repository returns with what the box holds. The repositories do not behave
 * alike when watched: notes send the current list on subscription, while tags and settings stay
 * silent until something is written. settle delivers pending box events, so it belongs before a
 * count of emissions.
 */
#include "record_bytes.h"
#include "store_fixture.h"
#include "ui/support/fake_timers.h"

#include "features/activities/data/repositories/activities_repository_impl.h"
#include "features/knowledge_base/data/repositories/knowledge_repository_impl.h"
#include "features/knowledge_base/presentation/editor/knowledge_block_editor_state.h"
#include "features/settings/data/migration/settings_migration.h"
#include "features/settings/data/repositories/settings_repository_impl.h"
#include "features/tags/data/repositories/tags_repository_impl.h"
#include "lodex/lodex_error.h"

namespace orvane {
namespace {

using test::await;
using test::FakeTimerFactory;
using test::settle;
using test::settleUntil;

QDateTime at(int h)
{
    return QDateTime(QDate(2026, 12, 1), QTime(h, 0));
}

class DataKnowledgeRepository : public test::StoreTest {
protected:
    KnowledgeItem item(QString id, std::optional<int> sortOrder = std::nullopt)
    {
        return KnowledgeItem{.id = id, .title = "t" + id, .content = "[]", .createdAt = at(8), .sortOrder = sortOrder};
    }
};

TEST_F(DataKnowledgeRepository, OrderUpdateDeleteAndReorder)
{
    auto box = open<KnowledgeItemModel>(BoxNames::kKnowledge);
    KnowledgeRepositoryImpl repo(box, m_clock);
    for (const auto& i : {item("a", 3), item("b"), item("c", 1)}) {
        ASSERT_TRUE(await(repo.addItem(i)).isSuccess());
    }
    auto ids = [&] {
        QStringList out;
        for (const auto& i : await(repo.getItems()).value()) {
            out << i.id;
        }
        return out;
    };
    // Notes with a sortOrder come first, ascending: c (1), a (3); b has none and follows. This is
    // the reverse of the activities list, where those without one lead.
    EXPECT_EQ(ids(), (QStringList{"c", "a", "b"}));

    // Older data: free-text tags and a category stay as stored.
    auto stored = std::make_shared<KnowledgeItemModel>(*box.get("a"));
    stored->tags = {"old"};
    stored->categoryId = "cat";
    stored->iconName = "book";
    await(box.put("a", stored));
    // Built anew rather than from the stored note, so it brings no tags, category, icon or
    // sortOrder; whatever of these survives below was kept by the repository.
    KnowledgeItem changed = item("a");
    changed.isFullWidth = true;
    changed.title = "new";
    m_clock.advanceMs(1000);
    ASSERT_TRUE(await(repo.updateItem(changed)).isSuccess());
    const auto after = box.get("a");
    EXPECT_TRUE(after->isFullWidth);
    EXPECT_EQ(after->title, "new");
    EXPECT_EQ(after->tags, QStringList{"old"});
    EXPECT_EQ(after->categoryId, "cat");
    EXPECT_EQ(after->iconName, "book") << "an absent icon keeps the stored one";
    EXPECT_EQ(after->sortOrder, 3) << "an absent sortOrder keeps the stored one";
    EXPECT_EQ(after->updatedAt, m_clock.now());

    EXPECT_EQ(await(repo.updateItem(item("zz"))).failure(), DatabaseFailure("Запись не найдена"));
    EXPECT_EQ(await(repo.deleteItem("zz")).failure(), DatabaseFailure("Запись не найдена"));

    // Delivers the events of the earlier writes, so that the watcher's first list is the one it
    // gets for subscribing and the reorder's is the second.
    settle();
    test::Recorder<Result<QList<KnowledgeItem>>> lists(repo.watchItems());
    settle();
    // Positions are the indexes in the given list: b 0, missing 1, c 2. An id without a record
    // uses up its place and does not fail the call.
    ASSERT_TRUE(await(repo.reorderItems({item("b"), item("missing"), item("c")})).isSuccess());
    settle();
    EXPECT_EQ(box.get("b")->sortOrder, 0);
    EXPECT_EQ(box.get("c")->sortOrder, 2);
    EXPECT_EQ(lists.values.size(), 1u + 1u) << "one list for the batch";

    ASSERT_TRUE(await(repo.deleteItem("a")).isSuccess());
    // Deletion marks the record and leaves it in the box; the list drops it, which leaves b (0)
    // before c (2).
    EXPECT_TRUE(box.get("a")->isDeleted);
    EXPECT_EQ(ids(), (QStringList{"b", "c"}));
}

// Notes nobody has reordered have no sortOrder: past the few a sort keeps in
// place by chance, they must still come in one order, the box's key order,
// not scrambled.
TEST_F(DataKnowledgeRepository, ItemsWithoutASortOrderKeepTheBoxsKeyOrderAfterTheOrderedOnes)
{
    auto box = open<KnowledgeItemModel>(BoxNames::kKnowledge);
    KnowledgeRepositoryImpl repo(box, m_clock);
    // m (2) precedes b (7) although b is the smaller key, so sortOrder outranks the key.
    QStringList expected{"m", "b"};
    for (int i = 0; i < 60; ++i) {
        // Padded to two digits so that key order matches the order of adding: n02 sorts before
        // n10, while n2 would not.
        const QString id = QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(await(repo.addItem(item(id))).isSuccess());
        expected << id;
    }
    ASSERT_TRUE(await(repo.addItem(item("b", 7))).isSuccess());
    ASSERT_TRUE(await(repo.addItem(item("m", 2))).isSuccess());
    QStringList ids;
    for (const auto& i : await(repo.getItems()).value()) {
        ids << i.id;
    }
    EXPECT_EQ(ids, expected);
}

// A note written by a later version holds a block kind this one does not
// know: opened in the editor, edited elsewhere and stored again, that block
// is stored exactly as it was, also after the box is opened anew.
TEST_F(DataKnowledgeRepository, ABlockOfAnUnknownKindIsStoredBackUnchangedAfterAnEdit)
{
    // Compared as text at the end, so the order of the fields and the spelling of 1.25 have to
    // survive, not just the values.
    const QString mermaid = R"({"type":"mermaid","id":"m","source":"graph TD; A-->B","scale":1.25})";
    const QString content = QStringLiteral(R"({"version":1,"blocks":[%1,)"
                                           R"({"type":"text","id":"t","text":"до","blockType":"paragraph"}]})")
                                .arg(mermaid);
    {
        // The inner scope ends the box handle, the repository and the editor before makeEngine
        // replaces the engine, so the second read goes to what was stored on disk.
        auto box = open<KnowledgeItemModel>(BoxNames::kKnowledge);
        KnowledgeRepositoryImpl repo(box, m_clock);
        KnowledgeItem note = item("n");
        note.content = content;
        ASSERT_TRUE(await(repo.addItem(note)).isSuccess());
        const QList<KnowledgeItem> items = await(repo.getItems()).value();
        ASSERT_EQ(items.size(), 1);

        QString reported;
        // Declared before the editor, as is reported. Locals are destroyed in reverse order, so
        // the string the callback writes to and the timers outlive the editor that uses them.
        FakeTimerFactory timers{m_clock};
        KnowledgeBlockEditorState editor(items.first().content, [&reported](const QString& c) { reported = c; },
                                         timers.create());
        ASSERT_NE(editor.document().blocks.at(0).as<UnknownBlock>(), nullptr);
        // Index 1 is the text block, so the edit leaves the unknown one alone. The new content has
        // to reach reported within this call, as it is read right after without settling or firing
        // a timer.
        editor.updateText(1, "после");
        KnowledgeItem edited = items.first();
        edited.content = reported;
        ASSERT_TRUE(await(repo.updateItem(edited)).isSuccess());
    }
    makeEngine();
    auto box = open<KnowledgeItemModel>(BoxNames::kKnowledge);
    KnowledgeRepositoryImpl repo(box, m_clock);
    const QList<KnowledgeItem> items = await(repo.getItems()).value();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().content,
              QStringLiteral(R"({"version":1,"blocks":[%1,)"
                             R"({"type":"text","id":"t","text":"после","blockType":"paragraph"}]})")
                  .arg(mermaid));
}

class DataTagsRepository : public test::StoreTest { };

TEST_F(DataTagsRepository, OrderWritesAndWatch)
{
    auto box = open<TagModel>(BoxNames::kTags);
    TagsRepositoryImpl repo(box, m_clock);
    test::Recorder<QList<Tag>> lists(repo.watchTags());
    settle();
    EXPECT_TRUE(lists.values.empty()) << "nothing on subscription";

    // In order: id, name, color, iconName, sortOrder, createdAt, updatedAt. The last is absent, so
    // the value returned by addTag shows that the repository stamps it.
    const Tag a{"a", "A", 1, QStringLiteral("work"), 2, at(7), std::nullopt};
    const Tag b{"b", "B", 1, std::nullopt, std::nullopt, at(9), std::nullopt};
    const Tag c{"c", "C", 1, std::nullopt, 1, at(7), std::nullopt};
    const Tag d{"d", "D", 1, std::nullopt, std::nullopt, at(8), std::nullopt};
    for (const auto& t : {a, b, c, d}) {
        const auto added = await(repo.addTag(t));
        EXPECT_EQ(added.value().updatedAt, m_clock.now());
    }
    settle();
    EXPECT_EQ(lists.values.size(), 4u);
    QStringList ids;
    for (const auto& t : await(repo.getTags()).value()) {
        ids << t.id;
    }
    // c (1) and a (2) come first by sortOrder, then those without one by creation time, oldest
    // first: d (08:00), b (09:00).
    EXPECT_EQ(ids, (QStringList{"c", "a", "d", "b"}));

    m_clock.advanceMs(1000);
    Tag renamed = a;
    renamed.name = "AA";
    // An absent icon does not clear the stored one, while the new name is taken over.
    renamed.iconName.reset();
    const auto updated = await(repo.updateTag(renamed));
    EXPECT_EQ(updated.value().updatedAt, m_clock.now());
    EXPECT_EQ(box.get("a")->iconName, "work");
    EXPECT_EQ(box.get("a")->name, "AA");
    EXPECT_EQ(await(repo.updateTag(Tag{.id = "zz"})).failure(), CacheFailure("Tag not found"));

    settle();
    const auto before = lists.values.size();
    // Deleting an unknown tag counts as success, unlike deleting an unknown note, which fails.
    EXPECT_TRUE(await(repo.deleteTag("zz")).isSuccess());
    settle();
    EXPECT_EQ(lists.values.size(), before) << "deleting an unknown id writes nothing";
    EXPECT_TRUE(await(repo.deleteTag("a")).isSuccess());
    settle();
    EXPECT_TRUE(box.get("a")->isDeleted);
    EXPECT_EQ(lists.values.back().size(), 3);
}

class DataSettingsRepository : public test::StoreTest {
protected:
    // Called by the tests, which then choose what works on the boxes: the repository, whose
    // constructor already starts the migration, or SettingsMigration on its own.
    void openBoxes()
    {
        settings = open<SettingsModel>(BoxNames::kSettings);
        preferences = open<UserPreferencesModel>(BoxNames::kPreferences);
    }
    lodex::Box<SettingsModel> settings;
    lodex::Box<UserPreferencesModel> preferences;
};

TEST_F(DataSettingsRepository, FirstStartStoresTheDefaultsAtOnce)
{
    openBoxes();
    SettingsRepositoryImpl repo(settings, preferences, m_clock);
    // The migration's put is in the index before the constructor returns.
    ASSERT_TRUE(settings.get(Settings::kId));
    EXPECT_EQ(settings.get(Settings::kId)->toEntity(), Settings::defaults(m_clock));
    settle();

    // Subscribed after settle, so that the put started by the constructor is not taken for a
    // change.
    test::Recorder<Settings> changes(repo.watchSettings());
    const auto got = await(repo.getSettings());
    EXPECT_EQ(got.value(), Settings::defaults(m_clock));
    settle();
    EXPECT_TRUE(changes.values.empty()) << "nothing on subscription, no second write";
    EXPECT_TRUE(settleUntil([&] { return repo.migrationRan(); }));

    // Any id is stored as the one record.
    m_clock.advanceMs(1000);
    Settings other = Settings::defaults(m_clock);
    // A foreign id must not create a second record: the settings go under Settings::kId whatever
    // the entity says, so the length stays 1.
    other.id = "other";
    other.uiScale = 1.5;
    const auto stored = await(repo.updateSettings(other));
    EXPECT_EQ(stored.value().updatedAt, m_clock.now());
    EXPECT_EQ(settings.length(), 1);
    EXPECT_EQ(settings.get(Settings::kId)->uiScale, 1.5);
    settle();
    ASSERT_EQ(changes.values.size(), 1u);
    EXPECT_EQ(changes.values[0].uiScale, 1.5);

    // A removed record is watched as the defaults, not stored again.
    await(settings.deleteKey(Settings::kId));
    settle();
    ASSERT_EQ(changes.values.size(), 2u);
    EXPECT_EQ(changes.values[1], Settings::defaults(m_clock));
    EXPECT_FALSE(settings.containsKey(Settings::kId));
}

TEST_F(DataSettingsRepository, MigrationMapsTheLegacyRecord)
{
    struct Case {
        qint64 theme, navPosition, leftStyle, animation;
        std::optional<QString> locale;
        const char *themeMode, *placement, *style, *animationStyle, *expectedLocale;
    };
    // Numbers outside the known range fall back to a fixed name, not to the nearest one: theme 8
    // gives system, as 0 does, and left styles 9 and -1 both give fullHeightCompact, the name for
    // 1, rather than those for 2 and 0. Position 5 gives bottom and animation 7 singleArc, the
    // names for 1. A missing locale becomes ru.
    const Case cases[] = {
        {3, 1, 0, 1, std::nullopt, "amoledBlack", "bottom", "floatingCompact", "singleArc", "ru"},
        {0, 0, 1, 0, QStringLiteral("en"), "system", "left", "fullHeightCompact", "candyCane", "en"},
        {1, 5, 2, 7, std::nullopt, "light", "bottom", "fullHeightWide", "singleArc", "ru"},
        {2, 0, 9, 0, std::nullopt, "dark", "left", "fullHeightCompact", "candyCane", "ru"},
        {8, 0, -1, 0, std::nullopt, "system", "left", "fullHeightCompact", "candyCane", "ru"},
    };
    openBoxes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.themeMode);
        // A stored settings record ends the migration, so without this the rows after the first
        // would migrate nothing and be checked against the first row's record. The preferences
        // need no clearing, as each put replaces the record under the one key.
        await(settings.clear());
        auto legacy = std::make_shared<UserPreferencesModel>(c.theme);
        legacy->locale = c.locale;
        legacy->desktopNavPosition = c.navPosition;
        legacy->desktopLeftNavStyle = c.leftStyle;
        legacy->inProgressAnimationStyle = c.animation;
        legacy->uiScale = 1.1;
        legacy->desktopNavPinned = false;
        legacy->showTagsButton = false;
        await(preferences.put(UserPreferencesModel::kKey, legacy));

        SettingsMigration migration(preferences, settings, m_clock);
        EXPECT_TRUE(await(migration.migrateIfNeeded()).value());
        const Settings s = settings.get(Settings::kId)->toEntity();
        EXPECT_EQ(s.id, "app_settings");
        EXPECT_EQ(s.themeMode, c.themeMode);
        EXPECT_EQ(s.desktopNavPlacement, c.placement);
        EXPECT_EQ(s.desktopLeftNavStyle, c.style);
        EXPECT_EQ(s.inProgressAnimationStyle, c.animationStyle);
        EXPECT_EQ(s.locale, c.expectedLocale);
        EXPECT_EQ(s.uiScale, 1.1);
        EXPECT_FALSE(s.desktopNavPinned);
        EXPECT_FALSE(s.showTagsButton);
        // The new record is created at the time of the migration, and updatedAt stays empty
        // because the migration does not count as an update.
        EXPECT_EQ(s.createdAt, m_clock.now());
        EXPECT_FALSE(s.updatedAt.has_value());
        EXPECT_TRUE(preferences.containsKey(UserPreferencesModel::kKey)) << "the legacy record stays";

        // The result tells whether this call stored a record: true above, false now that one
        // exists.
        EXPECT_FALSE(await(migration.migrateIfNeeded()).value()) << "a stored record ends it";
    }
}

// A write the disk has no room for says so in the message the user reads,
// and marks the failure so; any other failed write keeps its plain message.
class DataFailedWrites : public test::StoreTest { };

TEST_F(DataFailedWrites, AFullDiskIsToldInEveryWritesMessage)
{
    auto activities = open<ActivityModel>(BoxNames::kActivities);
    auto exceptions = open<ActivityExceptionModel>(BoxNames::kActivityExceptions);
    auto knowledge = open<KnowledgeItemModel>(BoxNames::kKnowledge);
    auto tags = open<TagModel>(BoxNames::kTags);
    auto settings = open<SettingsModel>(BoxNames::kSettings);
    auto preferences = open<UserPreferencesModel>(BoxNames::kPreferences);
    ActivitiesRepositoryImpl activityRepo(activities, exceptions, m_clock);
    KnowledgeRepositoryImpl knowledgeRepo(knowledge, m_clock);
    TagsRepositoryImpl tagRepo(tags, m_clock);
    SettingsRepositoryImpl settingsRepo(settings, preferences, m_clock);
    // Lets the write started by the settings repository's constructor finish before failures are
    // switched on.
    settle();
    // Updates, deletions and reorders need existing records; without them the calls would fail as
    // not found, or have nothing to write, and would not reach the failing append.
    const Activity stored{.id = "a", .title = "Дело", .createdAt = at(8)};
    ASSERT_TRUE(await(activityRepo.addActivity(stored)).isSuccess());
    const KnowledgeItem note{.id = "k", .title = "Заметка", .content = "[]", .createdAt = at(8)};
    ASSERT_TRUE(await(knowledgeRepo.addItem(note)).isSuccess());
    const Tag tag{.id = "t", .name = "Метка", .color = 1, .createdAt = at(8)};
    ASSERT_TRUE(await(tagRepo.addTag(tag)).isSuccess());

    const struct {
        const char* name;
        std::function<Failure()> write;
        QString message; // as the user reads it when the write fails for another reason
    } cases[] = {
        {"adding an activity",
         [&] { return await(activityRepo.addActivity(Activity{.id = "b", .title = "Б", .createdAt = at(9)})).failure(); },
         QStringLiteral("Не удалось добавить активность")},
        {"updating an activity", [&] { return await(activityRepo.updateActivity(stored)).failure(); },
         QStringLiteral("Не удалось обновить активность")},
        {"deleting an activity", [&] { return await(activityRepo.deleteActivity("a")).failure(); },
         QStringLiteral("Не удалось удалить активность")},
        {"reordering activities", [&] { return await(activityRepo.reorderActivities({stored})).failure(); },
         QStringLiteral("Не удалось изменить порядок активностей")},
        {"adding a note", [&] { return await(knowledgeRepo.addItem(KnowledgeItem{.id = "m", .title = "М", .content = "[]", .createdAt = at(9)})).failure(); },
         QStringLiteral("Не удалось добавить запись")},
        {"updating a note", [&] { return await(knowledgeRepo.updateItem(note)).failure(); },
         QStringLiteral("Не удалось обновить запись")},
        {"reordering notes", [&] { return await(knowledgeRepo.reorderItems({note})).failure(); },
         QStringLiteral("Не удалось изменить порядок записей")},
        {"adding a tag", [&] { return await(tagRepo.addTag(Tag{.id = "u", .name = "У", .color = 1, .createdAt = at(9)})).failure(); },
         QStringLiteral("Не удалось добавить тег")},
        {"updating a tag", [&] { return await(tagRepo.updateTag(tag)).failure(); },
         QStringLiteral("Не удалось обновить тег")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool full : {true, false}) {
            // The flag selects the cause and the count arms the failure for this one write. Both
            // rounds run the same call, first with a full disk and then with another error.
            m_files->appendsFailForRoom = full;
            m_files->failAppendsToBox = 1000;
            const Failure failure = c.write();
            m_files->failAppendsToBox = 0;
            EXPECT_EQ(failure.diskFull(), full);
            // On a full disk the row for adding a tag reads "Не удалось добавить тег. Недостаточно
            // места на диске"; otherwise it ends after the first sentence.
            EXPECT_EQ(failure.message(), full ? c.message + QStringLiteral(". Недостаточно места на диске") : c.message);
        }
    }
    // Settings stand outside the table because only the flag is checked for them; the text of
    // their failure is not compared.
    m_files->appendsFailForRoom = true;
    m_files->failAppendsToBox = 1000;
    const auto settingsFailure = await(settingsRepo.updateSettings(Settings::defaults(m_clock))).failure();
    m_files->failAppendsToBox = 0;
    EXPECT_TRUE(settingsFailure.diskFull()) << "the settings screen tells it with its own message";
}

} // namespace
} // namespace orvane
