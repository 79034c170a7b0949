#pragma once

#include "core/bloc/bloc.h"
#include "features/tags/domain/usecases/tag_usecases.h"

#include <optional>

namespace orvane {

enum class TagsStatus { initial, loading, loaded, error };

struct TagsState {
    TagsStatus status = TagsStatus::initial;
    QList<Tag> tags;
    std::optional<QString> errorMessage;

    // A field not given keeps its value, so an error message stays until
    // the next failure replaces it.
    // (A list pointer rather than an optional list: g++ 12 warns falsely
    // about an optional QList being read uninitialised.)
    TagsState copyWith(std::optional<TagsStatus> newStatus, const QList<Tag>* newTags = nullptr,
                       std::optional<QString> newError = std::nullopt) const
    {
        TagsState next = *this;
        if (newStatus) {
            next.status = *newStatus;
        }
        if (newTags) {
            next.tags = *newTags;
        }
        if (newError) {
            next.errorMessage = std::move(newError);
        }
        return next;
    }

    friend bool operator==(const TagsState&, const TagsState&) = default;
};

struct LoadTagsEvent {
    friend bool operator==(const LoadTagsEvent&, const LoadTagsEvent&) = default;
};
struct TagAdded {
    Tag tag;
};
struct TagUpdated {
    Tag tag;
};
struct TagDeleted {
    QString tagId;
};

// The live tags: loaded once, then kept by editing its own copy after each
// successful change (it does not follow the repository's stream).
class TagsBloc final : public Bloc<TagsState> {
    Q_OBJECT
    Q_PROPERTY(int status READ statusIndex NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)

public:
    TagsBloc(GetTags& getTags, AddTag& addTag, UpdateTag& updateTag, DeleteTag& deleteTag, WatchTags& watchTags,
             QObject* parent = nullptr);

    int statusIndex() const { return static_cast<int>(state().status); }
    QString errorMessage() const { return state().errorMessage.value_or(QString()); }

    // The tag added or stored in place of its old one, for a screen that
    // stays open until it is stored: the failure's message or none (the
    // error status is entered as for an event, but writeFailed is not
    // emitted: the caller shows it). Counted among the running handlers.
    QCoro::Task<std::optional<QString>> store(Tag tag, bool add);

private:
    // The write of TagAdded or TagUpdated, and the list on its success.
    QCoro::Task<Result<void>> write(Tag tag, bool add);

    GetTags& m_getTags;
    AddTag& m_addTag;
    UpdateTag& m_updateTag;
    DeleteTag& m_deleteTag;
    WatchTags& m_watchTags; // held for the registration; the list is not followed
};

} // namespace orvane
