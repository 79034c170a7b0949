/*
 * Checks the states TagsBloc passes through when tags are loaded, added, changed and deleted, and
 * what stays on screen after a failure. The fake repository answers without suspending, so the
 * result of an event can be read right after add. The fixture also collects emitted states in
 * seen, for the steps that bloc.state() alone would miss.
 */
#include "features/tags/presentation/bloc/tags_bloc.h"

#include <QCoreApplication>
#include <QUuid>
#include <gtest/gtest.h>

namespace orvane {
namespace {

class FakeTagsRepository final : public TagsRepository {
public:
    QList<Tag> stored;
    std::optional<QString> failAdd;
    std::optional<QString> failGet;

    QCoro::Task<Result<QList<Tag>>> getTags() override
    {
        if (failGet) {
            co_return CacheFailure(*failGet);
        }
        co_return QList<Tag>(stored);
    }
    lodex::Stream<QList<Tag>> watchTags() override { return m_tags.stream(); }
    QCoro::Task<Result<Tag>> addTag(Tag tag) override
    {
        if (failAdd) {
            co_return CacheFailure(*failAdd);
        }
        // Keeps the tag as it was sent, while the returned copy carries an update time. A test can
        // therefore tell which of the two the bloc shows.
        stored.append(tag);
        Tag::Changes stamp;
        stamp.updatedAt = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
        co_return tag.copyWith(stamp);
    }
    QCoro::Task<Result<Tag>> updateTag(Tag tag) override { co_return Tag(tag); }
    // Succeeds for any id and leaves stored alone, so the checks after an update or a delete look
    // at the bloc's own list.
    QCoro::Task<Result<void>> deleteTag(QString) override { co_return Result<void>(); }

private:
    lodex::StreamController<QList<Tag>> m_tags;
};

Tag tag(const QString& id, const QString& name)
{
    Tag t;
    t.id = id;
    t.name = name;
    t.color = 0xFF2196F3;
    return t;
}

class ServicesTagsBloc : public ::testing::Test {
protected:
    FakeTagsRepository repository;
    GetTags getTags{repository};
    AddTag addTag{repository};
    UpdateTag updateTag{repository};
    DeleteTag deleteTag{repository};
    WatchTags watchTags{repository};
    TagsBloc bloc{getTags, addTag, updateTag, deleteTag, watchTags};
    std::vector<TagsState> seen;
    // Declared after seen, which its callback fills, so the subscription ends before the vector is
    // destroyed.
    lodex::Subscription sub = bloc.stream().listen([this](const TagsState& s) { seen.push_back(s); });
};

TEST_F(ServicesTagsBloc, LoadPassesThroughLoadingAndKeepsTheOldErrorMessage)
{
    repository.stored = {tag("t1", "Работа")};
    bloc.add(LoadTagsEvent{});
    // Two states and no more: the initial one is not replayed to the listener.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].status, TagsStatus::loading);
    EXPECT_EQ(seen[1], (TagsState{TagsStatus::loaded, {tag("t1", "Работа")}, std::nullopt}));

    repository.failAdd = QStringLiteral("Failed to add tag: disk full");
    bloc.add(TagAdded{tag("t2", "Дом")});
    EXPECT_EQ(bloc.state().status, TagsStatus::error);
    // The tag that could not be stored is not shown either.
    EXPECT_EQ(bloc.state().tags.size(), 1); // the list stays

    bloc.add(LoadTagsEvent{});
    EXPECT_EQ(bloc.state().status, TagsStatus::loaded);
    // A successful load changes the status but leaves the message of the earlier failure, so views
    // have to go by the status.
    EXPECT_EQ(bloc.state().errorMessage, QStringLiteral("Failed to add tag: disk full"));
    EXPECT_EQ(bloc.property("status").toInt(), 2);
}

TEST_F(ServicesTagsBloc, AddStampsAFreshIdAndAppendsTheTagSent)
{
    bloc.add(LoadTagsEvent{});
    bloc.add(TagAdded{tag("", "Новый")});
    ASSERT_EQ(bloc.state().tags.size(), 1);
    const Tag shown = bloc.state().tags.front();
    // The shown id must be a random UUID, and the repository must have received the same one, so
    // it is set before the write.
    EXPECT_EQ(QUuid::fromString(shown.id).version(), QUuid::Random);
    EXPECT_FALSE(shown.updatedAt.has_value()); // not the repository's stamped copy
    EXPECT_EQ(repository.stored.front().id, shown.id);

    bloc.add(TagUpdated{tag(shown.id, "Переименован")});
    EXPECT_EQ(bloc.state().tags.front().name, "Переименован");
    // The repository reports success here, yet the list must not change for an id it does not
    // hold.
    bloc.add(TagDeleted{"missing"});
    EXPECT_EQ(bloc.state().tags.size(), 1);
    bloc.add(TagDeleted{shown.id});
    EXPECT_TRUE(bloc.state().tags.isEmpty());
    EXPECT_EQ(bloc.state().status, TagsStatus::loaded);
}

TEST_F(ServicesTagsBloc, FailedLoadSetsErrorAndKeepsTheList)
{
    repository.stored = {tag("t1", "Работа")};
    bloc.add(LoadTagsEvent{});
    repository.failGet = QStringLiteral("Failed to load tags: broken");
    bloc.add(LoadTagsEvent{});
    // The whole state is compared: the tag from the first load remains beside the error and its
    // message.
    EXPECT_EQ(bloc.state(), (TagsState{TagsStatus::error, {tag("t1", "Работа")}, "Failed to load tags: broken"}));
}

} // namespace
} // namespace orvane
