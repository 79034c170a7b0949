/*
 * Builds editor callbacks that reach a bloc through a guarded pointer, and packs them with an item
 * into the map that travels with a route push. Save and delete hand the bloc an event and return
 * at once, while the store callback returns a task whose result the caller can wait for.
 */
#include "features/knowledge_base/presentation/bloc/knowledge_editor_actions.h"

#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"

namespace orvane {

namespace {

// Takes its arguments by value: the callback that started it may be gone
// before the write is.
QCoro::Task<std::optional<QString>> storeThrough(QPointer<KnowledgeBloc> knowledge, KnowledgeItem item)
{
    if (!knowledge) {
        co_return std::nullopt;
    }
    // The bloc is used before the wait and not after it: the task sits in a local of this
    // coroutine, and `knowledge` is not read again once it resumes.
    auto storing = knowledge->store(std::move(item), false);
    co_return co_await storing;
}

} // namespace

KnowledgeEditorActions KnowledgeEditorActions::through(QPointer<KnowledgeBloc> knowledge)
{
    return {
        [knowledge](const KnowledgeItem& item) {
            if (knowledge) {
                knowledge->add(UpdateKnowledgeItemEvent{item});
            }
        },
        [knowledge](const QString& id) {
            if (knowledge) {
                knowledge->add(DeleteKnowledgeItemEvent{id});
            }
        },
        [knowledge](const KnowledgeItem& item) { return storeThrough(knowledge, item); },
    };
}

QVariantMap KnowledgeEditorActions::extraFor(const KnowledgeItem& item) const
{
    QVariantMap extra{{QStringLiteral("item"), QVariant::fromValue(item)}};
    if (onSave) {
        extra.insert(QStringLiteral("onSave"), QVariant::fromValue(onSave));
    }
    if (onDelete) {
        extra.insert(QStringLiteral("onDelete"), QVariant::fromValue(onDelete));
    }
    if (onStore) {
        extra.insert(QStringLiteral("onStore"), QVariant::fromValue(onStore));
    }
    return extra;
}

} // namespace orvane
