#pragma once

#include "core/widgets/app_icons.h"
#include "core/widgets/hosted_entry.h"
#include "features/tags/presentation/bloc/tags_bloc.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

class KnowledgeEditorPageController;
class LinkPickerState;



// The details panel of the knowledge editor page, as a pushed page or a
// dialog: the title (edited on the page's own title), and working copies of
// the icon, the tags and full width, handed back to the page every time the
// panel closes, however it closes. Deletion asks first, then goes through
// the page, which closes the panel's entry and its own.
class KnowledgeDetailsPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the knowledge editor page")
    Q_MOC_INCLUDE("knowledge_editor_page_controller.h")
    Q_PROPERTY(orvane::KnowledgeEditorPageController* page READ page CONSTANT)
    Q_PROPERTY(orvane::HostedEntry* entry READ entry CONSTANT)
    Q_PROPERTY(bool desktop READ isDesktop CONSTANT)
    Q_PROPERTY(QString iconGlyph READ iconGlyph NOTIFY iconChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY iconChanged)
    Q_PROPERTY(QString iconText READ iconText NOTIFY iconChanged)
    Q_PROPERTY(QString tagText READ tagText NOTIFY tagsChanged)
    // Each a map: tagId, name, color.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY tagsChanged)
    Q_PROPERTY(bool fullWidth READ isFullWidth WRITE setFullWidth NOTIFY fullWidthChanged)
    Q_PROPERTY(bool showFullWidthCard READ isDesktop CONSTANT)
    Q_PROPERTY(bool showDeleteCard READ showDeleteCard CONSTANT)

public:
    static inline const QString kNoTagsText = QStringLiteral("Выберите теги");
    static inline const QString kNoIconText = QStringLiteral("Выберите иконку");
    static inline const QString kIconText = QStringLiteral("Иконка выбрана");
    static inline const QString kDefaultIconGlyph = QStringLiteral("interests");

    // "3 тега выбрано": the whole count decides the word, not its last digit.
    static QString tagCountText(int count);
    // The tags of `tags` named in `ids`, in the order of `tags`.
    static QList<Tag> selectedTags(const QList<Tag>& tags, const QStringList& ids);

    KnowledgeDetailsPanel(KnowledgeEditorPageController& page, bool desktop, QObject* parent = nullptr);

    KnowledgeEditorPageController* page() const { return m_page; }
    HostedEntry* entry() const { return m_entry; }
    // The entry showing the panel; its close hands the working values back.
    void setEntry(HostedEntry* entry);
    bool isDesktop() const { return m_desktop; }
    QString iconGlyph() const;
    bool hasIcon() const { return m_icon.has_value(); }
    QString iconText() const { return m_icon ? kIconText : kNoIconText; }
    QString tagText() const;
    QVariantList chips() const;
    bool isFullWidth() const { return m_fullWidth; }
    void setFullWidth(bool fullWidth);
    bool showDeleteCard() const { return m_canDelete; }
    QStringList workingTagIds() const { return m_tagIds; }
    std::optional<IconData> workingIcon() const { return m_icon; }

    // "Готово", the system back, the barrier: every close applies.
    Q_INVOKABLE void close();
    // The window is closing with the panel open: what it holds, with the
    // toggles of an open tag picker, goes to the page now.
    void handOver();
    Q_INVOKABLE void clearIcon();
    Q_INVOKABLE void removeChip(const QString& tagId);
    Q_INVOKABLE void pickIcon();
    Q_INVOKABLE void openTagPicker();
    Q_INVOKABLE void confirmDelete();

signals:
    void iconChanged();
    void tagsChanged();
    void fullWidthChanged();

private:
    QList<Tag> allTags() const;
    QCoro::Task<> runIconMenu();
    QCoro::Task<> runTagPicker();
    QCoro::Task<> runDeleteConfirmation();
    void closed();

    QPointer<KnowledgeEditorPageController> m_page;
    QPointer<TagsBloc> m_tagsBloc;
    QPointer<HostedEntry> m_entry;
    QPointer<LinkPickerState> m_picker;
    QStringList m_tagIds;
    std::optional<IconData> m_icon;
    bool m_fullWidth = false;
    bool m_desktop = false;
    bool m_canDelete = false;
    bool m_applied = false;
};

} // namespace orvane
