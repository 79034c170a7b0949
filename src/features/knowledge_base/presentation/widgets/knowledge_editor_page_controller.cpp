#include "knowledge_editor_page_controller.h"

#include "app/shell/page_navigator.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"

namespace orvane {

KnowledgeEditorPageController::KnowledgeEditorPageController(QObject* parent)
    : QObject(parent),
      m_id(QString::number(UiEnvironment::clock().now().toMSecsSinceEpoch())),
      m_createdAt(UiEnvironment::clock().now()),
      m_autosave(UiEnvironment::timers().create())
{
}

KnowledgeEditorPageController::~KnowledgeEditorPageController() = default;

void KnowledgeEditorPageController::setCallbacks(KnowledgeEditorCallbacks* callbacks)
{
    if (callbacks == m_callbacks) {
        return;
    }
    m_callbacks = callbacks;
    m_item = callbacks != nullptr ? callbacks->args().item : std::nullopt;
    if (m_item) {
        m_id = m_item->id;
        m_createdAt = m_item->createdAt;
        m_title = m_item->title;
        m_initialContent = m_item->content;
        m_content = m_item->content;
    }
    emit loaded();
    emit titleChanged();
}

void KnowledgeEditorPageController::setTitle(const QString& title)
{
    if (title == m_title) {
        return;
    }
    m_title = title;
    emit titleChanged();
    scheduleAutosave();
}

void KnowledgeEditorPageController::setShown(bool shown)
{
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    emit shownChanged();
}

void KnowledgeEditorPageController::contentEdited(const QString& content)
{
    m_content = content;
    scheduleAutosave();
}

void KnowledgeEditorPageController::scheduleAutosave()
{
    m_autosave->start(kAutosaveMs, [this] {
        if (m_shown && !m_title.trimmed().isEmpty()) {
            save();
        }
    });
}

KnowledgeItem KnowledgeEditorPageController::itemToSave() const
{
    KnowledgeItem item;
    item.id = m_id;
    item.title = m_title.trimmed();
    item.content = m_content;
    if (m_item) {
        item.iconName = m_item->iconName;
        item.tagIds = m_item->tagIds;
        item.categoryId = m_item->categoryId;
        item.sortOrder = m_item->sortOrder;
        item.isFavorite = m_item->isFavorite;
        item.isFullWidth = m_item->isFullWidth;
    }
    item.createdAt = m_createdAt;
    item.updatedAt = UiEnvironment::clock().now();
    return item;
}

bool KnowledgeEditorPageController::save()
{
    if (m_title.trimmed().isEmpty()) {
        emit message(QStringLiteral("Пожалуйста, введите название"));
        return false;
    }
    m_autosave->stop();
    if (m_callbacks) {
        m_callbacks->save(itemToSave());
    }
    return true;
}

} // namespace orvane
