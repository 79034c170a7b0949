#pragma once

#include "core/animations/ui_timer.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane {

class KnowledgeEditorCallbacks;

// The editor page of one knowledge item: its title and the editor's content,
// saved through the route's callbacks on the save action and 1500 ms after
// the last change while the page is shown and the title is not blank.
class KnowledgeEditorPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("core/widgets/overlay_host.h")
    Q_MOC_INCLUDE("core/widgets/page_stack.h")
    Q_MOC_INCLUDE("app/shell/page_navigator.h")
    Q_PROPERTY(orvane::KnowledgeEditorCallbacks* callbacks READ callbacks WRITE setCallbacks NOTIFY loaded)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    // The content the editor starts from.
    Q_PROPERTY(QString initialContent READ initialContent NOTIFY loaded)
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)

public:
    static constexpr int kAutosaveMs = 1500;

    explicit KnowledgeEditorPageController(QObject* parent = nullptr);
    ~KnowledgeEditorPageController() override;

    KnowledgeEditorCallbacks* callbacks() const { return m_callbacks; }
    void setCallbacks(KnowledgeEditorCallbacks* callbacks);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString initialContent() const { return m_initialContent; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    // The editor reported new content.
    Q_INVOKABLE void contentEdited(const QString& content);
    // Saves now; false (and the message) while the title is blank.
    Q_INVOKABLE bool save();
    // The item a save sends.
    KnowledgeItem itemToSave() const;

signals:
    void loaded();
    void titleChanged();
    void shownChanged();
    void message(const QString& text);

private:
    void scheduleAutosave();

    QPointer<KnowledgeEditorCallbacks> m_callbacks;
    std::optional<KnowledgeItem> m_item;
    QString m_id;
    QDateTime m_createdAt;
    QString m_title = QStringLiteral("Без названия");
    QString m_initialContent;
    QString m_content;
    bool m_shown = true;
    std::unique_ptr<UiTimer> m_autosave;
};

} // namespace orvane
