/*
 * Gives each tag operation its own small object, so that a caller such as TagsBloc depends on
 * single operations and not on the repository. Results and failures come back exactly as the
 * repository produced them.
 */
#pragma once

#include "core/usecases/usecase.h"
#include "features/tags/domain/repositories/tags_repository.h"

namespace orvane {

// Pass-throughs to the tags repository.
class GetTags final : public UseCase<QList<Tag>, NoParams> {
public:
    explicit GetTags(TagsRepository& repository) : m_repository(repository) { }
    // Not a coroutine itself: it returns the repository's own task, so nothing here runs after the
    // call.
    QCoro::Task<Result<QList<Tag>>> call(NoParams) override { return m_repository.getTags(); }

private:
    // Held by reference, as in the classes below, so the repository must outlive the use case.
    TagsRepository& m_repository;
};

class AddTag final : public UseCase<Tag, Tag> {
public:
    explicit AddTag(TagsRepository& repository) : m_repository(repository) { }
    // The tag arrives by value and is moved on, so the repository's coroutine has its own copy,
    // independent of the caller's.
    QCoro::Task<Result<Tag>> call(Tag tag) override { return m_repository.addTag(std::move(tag)); }

private:
    TagsRepository& m_repository;
};

class UpdateTag final : public UseCase<Tag, Tag> {
public:
    explicit UpdateTag(TagsRepository& repository) : m_repository(repository) { }
    QCoro::Task<Result<Tag>> call(Tag tag) override { return m_repository.updateTag(std::move(tag)); }

private:
    TagsRepository& m_repository;
};

class DeleteTag final : public UseCase<void, QString> {
public:
    explicit DeleteTag(TagsRepository& repository) : m_repository(repository) { }
    QCoro::Task<Result<void>> call(QString id) override { return m_repository.deleteTag(std::move(id)); }

private:
    TagsRepository& m_repository;
};

// Returns a stream and not a task. Nothing is delivered on subscription, so a listener that needs
// the current list has to get it through GetTags.
class WatchTags final : public StreamUseCase<QList<Tag>, NoParams> {
public:
    explicit WatchTags(TagsRepository& repository) : m_repository(repository) { }
    lodex::Stream<QList<Tag>> call(NoParams) override { return m_repository.watchTags(); }

private:
    TagsRepository& m_repository;
};

} // namespace orvane
