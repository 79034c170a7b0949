/*
 * Connects three blocs to repositories that live in memory, through the command objects each bloc
 * takes. KnowledgeHolders owns the whole chain: start() prepares the stored values and gives each
 * bloc its opening event, and stored() later pushes a new list into the knowledge stream.
 * Knowledge writes are recorded for the test, while settings and tag writes just hand their
 * argument back. No write reaches a watch stream by itself.
 */
#pragma once

// The knowledge, settings and tags holders over repositories in memory, for
// the knowledge editor page's tests: what the page saves goes to the
// knowledge repository, and a test plays the watch streams.
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "features/tags/presentation/bloc/tags_bloc.h"
#include "support/fake_clock.h"

#include <QList>

namespace orvane::test {

// Each write succeeds and is kept in call order. Watchers hear nothing until the test adds to
// changes, and getItems() stays empty even after addItem(), so a test decides when a saved item
// comes back.
class MemoryKnowledgeRepository final : public KnowledgeRepository {
public:
    QList<KnowledgeItem> added;
    QList<KnowledgeItem> updated;
    QStringList deleted;
    lodex::StreamController<Result<QList<KnowledgeItem>>> changes;

    QCoro::Task<Result<QList<KnowledgeItem>>> getItems() override { co_return QList<KnowledgeItem>{}; }
    lodex::Stream<Result<QList<KnowledgeItem>>> watchItems() override { return changes.stream(); }
    QCoro::Task<Result<void>> addItem(KnowledgeItem item) override
    {
        added.append(item);
        co_return Result<void>();
    }
    QCoro::Task<Result<void>> updateItem(KnowledgeItem item) override
    {
        updated.append(item);
        co_return Result<void>();
    }
    QCoro::Task<Result<void>> deleteItem(QString id) override
    {
        deleted.append(id);
        co_return Result<void>();
    }
    QCoro::Task<Result<void>> reorderItems(QList<KnowledgeItem>) override { co_return Result<void>(); }
    // Counts calls, not distinct items: one add and two updates of the same item give 3. Deletions
    // are left out.
    int writes() const { return static_cast<int>(added.size() + updated.size()); }
};

// updateSettings() returns what it was given but leaves stored as it was, so a later getSettings()
// still gives the values the test set.
class MemorySettingsRepository final : public SettingsRepository {
public:
    Settings stored;
    lodex::StreamController<Settings> changes;

    QCoro::Task<Result<Settings>> getSettings() override { co_return Settings(stored); }
    lodex::Stream<Settings> watchSettings() override { return changes.stream(); }
    QCoro::Task<Result<Settings>> updateSettings(Settings s) override { co_return Settings(s); }
};

// Reads come from tags, which only the test fills. Adding, updating or deleting succeeds without
// changing that list.
class MemoryTagsRepository final : public TagsRepository {
public:
    QList<Tag> tags;
    lodex::StreamController<QList<Tag>> changes;

    QCoro::Task<Result<QList<Tag>>> getTags() override { co_return QList<Tag>(tags); }
    lodex::Stream<QList<Tag>> watchTags() override { return changes.stream(); }
    QCoro::Task<Result<Tag>> addTag(Tag tag) override { co_return Tag(tag); }
    QCoro::Task<Result<Tag>> updateTag(Tag tag) override { co_return Tag(tag); }
    QCoro::Task<Result<void>> deleteTag(QString) override { co_return Result<void>(); }
};

// Member order matters: repositories come first, then the commands that refer to them, then the
// bloc built from those commands. Destruction runs the other way, so a bloc is gone before what it
// uses.
struct KnowledgeHolders {
    // settings is built here because it needs the clock. Its three commands are declared above it
    // and so already exist at this point.
    explicit KnowledgeHolders(const Clock& clock) : settings{getSettings, updateSettings, watchSettings, clock} { }

    // Loads the settings (with the toolbar shown or not), the tags and an
    // empty knowledge list.
    void start(bool showEditorToolbar = true, QList<Tag> tagList = {})
    {
        // Set before the event is added, so a handler that reads the repository finds the chosen
        // toolbar value. The tag list below follows the same order.
        settingsRepository.stored.showEditorToolbar = showEditorToolbar;
        settings.add(WatchSettingsStarted{});
        tagsRepository.tags = std::move(tagList);
        tags.add(LoadTagsEvent{});
        knowledge.add(WatchKnowledgeItemsEvent{});
        // Sent after the watch event, so the bloc has been told to listen before the first list
        // goes out.
        knowledgeRepository.changes.add(QList<KnowledgeItem>{});
    }
    // The repository's watch brings this list.
    void stored(const QList<KnowledgeItem>& items) { knowledgeRepository.changes.add(items); }

    MemoryKnowledgeRepository knowledgeRepository;
    AddKnowledgeItem add{knowledgeRepository};
    UpdateKnowledgeItem update{knowledgeRepository};
    DeleteKnowledgeItem remove{knowledgeRepository};
    GetKnowledgeItems get{knowledgeRepository};
    WatchKnowledgeItems watch{knowledgeRepository};
    ReorderKnowledgeItems reorder{knowledgeRepository};
    KnowledgeBloc knowledge{add, update, remove, get, watch, reorder};

    MemorySettingsRepository settingsRepository;
    GetSettings getSettings{settingsRepository};
    UpdateSettings updateSettings{settingsRepository};
    WatchSettings watchSettings{settingsRepository};
    SettingsBloc settings;

    MemoryTagsRepository tagsRepository;
    GetTags getTags{tagsRepository};
    AddTag addTag{tagsRepository};
    UpdateTag updateTag{tagsRepository};
    DeleteTag deleteTag{tagsRepository};
    WatchTags watchTags{tagsRepository};
    TagsBloc tags{getTags, addTag, updateTag, deleteTag, watchTags};
};

} // namespace orvane::test
