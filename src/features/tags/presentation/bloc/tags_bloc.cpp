#include "features/tags/presentation/bloc/tags_bloc.h"

#include "core/utils/id_generator.h"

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
            emitState(state().copyWith(TagsStatus::loaded, &result.value()));
        } else {
            emitState(state().copyWith(TagsStatus::error, nullptr, result.failure().message()));
        }
    });
    on<TagAdded>([this](TagAdded e) -> QCoro::Task<> {
        Tag tag = e.tag;
        if (tag.id.isEmpty()) {
            Tag::Changes changes;
            changes.id = IdGenerator::newUuid();
            tag = tag.copyWith(changes);
        }
        auto adding = m_addTag.call(tag);
        const auto result = co_await adding;
        if (result.isSuccess()) {
            // The tag sent, not the stamped copy the repository gives back.
            QList<Tag> tags = state().tags;
            tags.append(tag);
            emitState(state().copyWith(std::nullopt, &tags));
        } else {
            emitState(state().copyWith(TagsStatus::error, nullptr, result.failure().message()));
        }
    });
    on<TagUpdated>([this](TagUpdated e) -> QCoro::Task<> {
        auto updating = m_updateTag.call(e.tag);
        const auto result = co_await updating;
        if (result.isSuccess()) {
            QList<Tag> tags = state().tags;
            for (auto& t : tags) {
                if (t.id == e.tag.id) {
                    t = e.tag;
                }
            }
            emitState(state().copyWith(std::nullopt, &tags));
        } else {
            emitState(state().copyWith(TagsStatus::error, nullptr, result.failure().message()));
        }
    });
    on<TagDeleted>([this](TagDeleted e) -> QCoro::Task<> {
        auto deleting = m_deleteTag.call(e.tagId);
        const auto result = co_await deleting;
        if (result.isSuccess()) {
            QList<Tag> tags = state().tags;
            tags.removeIf([&e](const Tag& t) { return t.id == e.tagId; });
            emitState(state().copyWith(std::nullopt, &tags));
        } else {
            emitState(state().copyWith(TagsStatus::error, nullptr, result.failure().message()));
        }
    });
}

} // namespace orvane
