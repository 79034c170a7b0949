/*
 * Routes the editor's saves and deletes either to the callbacks the route was given or, for saves,
 * to the knowledge holder as an add or update. save() sends and forgets, while store() can be
 * awaited and returns a failure message or nothing.
 */
#include "features/knowledge_base/presentation/widgets/knowledge_editor_callbacks.h"

#include "core/utils/logger.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"

namespace orvane {

namespace {

Logger& navigationLogger()
{
    static Logger logger(QStringLiteral("Navigation"));
    return logger;
}

} // namespace

KnowledgeEditorCallbacks::KnowledgeEditorCallbacks(KnowledgeEditorArgs args, KnowledgeBloc* knowledgeBloc,
                                                   QObject* parent)
    : QObject(parent)
    , m_args(std::move(args))
    , m_knowledgeBloc(knowledgeBloc)
{
}

void KnowledgeEditorCallbacks::save(const KnowledgeItem& item) const
{
    if (m_args.save == KnowledgeEditorArgs::Save::given) {
        m_args.onSave(item);
        return;
    }
    if (!m_knowledgeBloc) {
        navigationLogger().warning(QStringLiteral("No knowledge holder to save the item to"));
        return;
    }
    if (m_args.save == KnowledgeEditorArgs::Save::update) {
        m_knowledgeBloc->add(UpdateKnowledgeItemEvent{item});
    } else {
        m_knowledgeBloc->add(AddKnowledgeItemEvent{item});
    }
}

// Takes the item by value so that it stays alive in the coroutine across the wait. An onStore
// callback wins over the other ways, whatever the save mode says.
QCoro::Task<std::optional<QString>> KnowledgeEditorCallbacks::store(KnowledgeItem item) const
{
    if (m_args.onStore) {
        auto storing = m_args.onStore(item);
        co_return co_await storing;
    }
    if (m_args.save == KnowledgeEditorArgs::Save::given || !m_knowledgeBloc) {
        save(item);
        co_return std::nullopt;
    }
    auto storing = m_knowledgeBloc->store(std::move(item), m_args.save == KnowledgeEditorArgs::Save::add);
    co_return co_await storing;
}

void KnowledgeEditorCallbacks::save(const QVariant& item) const
{
    // Only a variant holding exactly a KnowledgeItem is saved; other types are ignored without
    // conversion.
    if (item.metaType() == QMetaType::fromType<KnowledgeItem>()) {
        save(item.value<KnowledgeItem>());
    }
}

void KnowledgeEditorCallbacks::remove(const QString& id) const
{
    if (m_args.onDelete) {
        m_args.onDelete(id);
    }
}

} // namespace orvane
