/*
 * Turns tag events into use case calls and mirrors the outcome in its state. A load replaces the
 * list; add and update both run through write(), which edits the list only after the repository
 * has succeeded; a delete removes the id in its own handler. Failures set the error status and
 * leave the list as it was. The event handlers for writes also emit writeFailed, while store()
 * hands the message to its caller.
 */
#include "features/tags/presentation/bloc/tags_bloc.h"

#include "core/utils/id_generator.h"

#include <QPointer>

namespace orvane {

TagsBloc::TagsBloc(GetTags& getTags, AddTag& addTag, UpdateTag& updateTag, DeleteTag& deleteTag,
                   WatchTags& watchTags, QObject* parent)
    : Bloc<TagsState>(TagsState{}, parent),
      m_getTags(getTags),
      m_addTag(addTag),
      m_updateTag(updateTag),
      m_deleteTag(deleteTag),
      m_watchTags(watchTags)
{
    on<LoadTagsEvent>([this](LoadTagsEvent) -> QCoro::Task<> {
        emitState(state().copyWith(TagsStatus::loading));
        auto loading = m_getTags.call(NoParams{});
        const auto result = co_await loading;
        if (result.isSuccess()) {
            // The list is passed by pointer but copied inside copyWith, so the state does not
            // depend on the local result.
            emitState(state().copyWith(TagsStatus::loaded, &result.value()));
        } else {
            emitState(state().copyWith(TagsStatus::error, nullptr, result.failure().message()));
        }
    });
    on<TagAdded>([this](TagAdded e) -> QCoro::Task<> {
        auto writing = write(e.tag, true);
        const auto result = co_await writing;
        if (result.isFailure()) {
            emit writeFailed(result.failure().message());
        }
    });
    on<TagUpdated>([this](TagUpdated e) -> QCoro::Task<> {
        auto writing = write(e.tag, false);
        const auto result = co_await writing;
        if (result.isFailure()) {
            emit writeFailed(result.failure().message());
        }
    });
    on<TagDeleted>([this](TagDeleted e) -> QCoro::Task<> {
        auto deleting = m_deleteTag.call(e.tagId);
        const auto result = co_await deleting;
        if (result.isSuccess()) {
            QList<Tag> tags = state().tags;
            // Edits a copy of the list, since the state changes only through emitState.
            tags.removeIf([&e](const Tag& t) { return t.id == e.tagId; });
            emitState(state().copyWith(std::nullopt, &tags));
        } else {
            emitState(state().copyWith(TagsStatus::error, nullptr, result.failure().message()));
            emit writeFailed(result.failure().message());
        }
    });
}

// Shared by the event handlers and store(). It reports a failure both in the state and in its
// result, and leaves it to the caller whether writeFailed is emitted.
QCoro::Task<Result<void>> TagsBloc::write(Tag tag, bool add)
{
    QPointer<StateHolder> self(this);
    // The id is set before the call so that the stored tag and the one appended below share it.
    // Tags made by TagEditorForm already have one.
    if (add && tag.id.isEmpty()) {
        Tag::Changes changes;
        changes.id = IdGenerator::newUuid();
        tag = tag.copyWith(changes);
    }
    Result<void> written;
    if (add) {
        auto adding = m_addTag.call(tag);
        const auto result = co_await adding;
        if (result.isFailure()) {
            written = result.failure();
        }
    } else {
        auto updating = m_updateTag.call(tag);
        const auto result = co_await updating;
        if (result.isFailure()) {
            written = result.failure();
        }
    }
    // The bloc may have been destroyed during the wait. The result lives in the coroutine's own
    // frame and can still be returned, but the state must not be touched.
    if (!self) {
        co_return written;
    }
    if (written.isFailure()) {
        emitState(state().copyWith(TagsStatus::error, nullptr, written.failure().message()));
        co_return written;
    }
    // The tag sent, not the stamped copy the repository gives back.
    QList<Tag> tags = state().tags;
    if (add) {
        // A tag from the editor has no sort order and the latest creation time, so the end is
        // normally also where the repository's sort puts it.
        tags.append(tag);
    } else {
        // The tag keeps its position in the list. An id that is not in the list changes nothing
        // here.
        for (auto& t : tags) {
            if (t.id == tag.id) {
                t = tag;
            }
        }
    }
    emitState(state().copyWith(std::nullopt, &tags));
    co_return written;
}

QCoro::Task<std::optional<QString>> TagsBloc::store(Tag tag, bool add)
{
    // Has to be paired with handlerFinished() below, which is skipped only when the bloc itself is
    // gone.
    handlerStarted();
    QPointer<StateHolder> self(this);
    auto writing = write(std::move(tag), add);
    const auto result = co_await writing;
    if (self) {
        handlerFinished();
    }
    co_return result.isFailure() ? std::optional<QString>(result.failure().message()) : std::nullopt;
}

} // namespace orvane
