#pragma once

#include "core/animations/ui_timer.h"
#include "core/utils/text_prefix.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/editor_bottom_toolbar.h"
#include "core/widgets/page_stack.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "features/tags/presentation/bloc/tags_bloc.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>

namespace orvane {

class KnowledgeBlockEditorController;
class KnowledgeDetailsPanel;
class KnowledgeEditorCallbacks;
class OverlayHost;
class PageStack;


// The editor page of one knowledge item: every rule of the page, its views
// only lay it out. It holds the title, the last content the editor
// reported, the icon, tags, favourite and full-width flags, and saves the
// whole item through the opener's callbacks 1500 ms after the last change
// and whenever the user leaves. However the page goes, what was typed is
// written (a pending autosave is flushed when its entry closes), unless the
// title is blank or too long (the page then stays, with a message, where it
// can) or the item was deleted. While open it takes over newer stored
// versions of its item from the knowledge holder.
class KnowledgeEditorPageController : public orvane::BackGuard {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("core/widgets/overlay_host.h")
    Q_MOC_INCLUDE("features/knowledge_base/presentation/widgets/knowledge_editor_callbacks.h")
    Q_MOC_INCLUDE("knowledge_block_editor_controller.h")
    Q_PROPERTY(orvane::KnowledgeEditorCallbacks* callbacks READ callbacks WRITE setCallbacks NOTIFY loaded)
    // The page's own entry: leaving closes it, back requests are asked here.
    Q_PROPERTY(orvane::PageEntry* entry READ entry WRITE setEntry NOTIFY wiringChanged)
    // The block editor while it is mounted; its operations are skipped when
    // there is none.
    Q_PROPERTY(orvane::KnowledgeBlockEditorController* editor READ editor WRITE setEditor NOTIFY wiringChanged)
    Q_PROPERTY(orvane::OverlayHost* overlayHost READ overlayHost WRITE setOverlayHost NOTIFY wiringChanged)
    Q_PROPERTY(orvane::PageStack* pageStack READ pageStack WRITE setPageStack NOTIFY wiringChanged)
    Q_PROPERTY(QObject* knowledgeBloc READ knowledgeBlocObject WRITE setKnowledgeBlocObject NOTIFY wiringChanged)
    Q_PROPERTY(QObject* settingsBloc READ settingsBlocObject WRITE setSettingsBlocObject NOTIFY wiringChanged)
    Q_PROPERTY(QObject* tagsBloc READ tagsBlocObject WRITE setTagsBlocObject NOTIFY wiringChanged)

    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    // The app bar's text: the trimmed title, or a placeholder when blank.
    Q_PROPERTY(QString appBarTitle READ appBarTitle NOTIFY titleChanged)
    // The title is still the stand-in a new note starts with: its field
    // selects it whole when it takes the focus, so what is typed replaces it.
    Q_PROPERTY(bool untitled READ isUntitled NOTIFY titleChanged)
    // The content given to the block editor.
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    // Kept for the views made before the page was split into rules.
    Q_PROPERTY(QString initialContent READ content NOTIFY contentChanged)
    Q_PROPERTY(bool newItem READ isNewItem NOTIFY loaded)
    Q_PROPERTY(bool favorite READ isFavorite NOTIFY favoriteChanged)
    Q_PROPERTY(bool fullWidth READ isFullWidth NOTIFY fullWidthChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY iconChanged)
    Q_PROPERTY(QStringList tagIds READ tagIds NOTIFY tagsChanged)
    Q_PROPERTY(bool toolbarShown READ isToolbarShown NOTIFY toolbarShownChanged)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY loaded)

public:
    static constexpr int kAutosaveMs = 1500;
    static constexpr qsizetype kAppBarTitleLength = kOneLineText;
    static inline const QString kNewTitle = QStringLiteral("Без названия");
    static inline const QString kNewPlaceholder = QStringLiteral("Новая запись");
    static inline const QString kExistingPlaceholder = QStringLiteral("Запись");
    static inline const QString kBlankTitleMessage = QStringLiteral("Пожалуйста, введите название");

    // What a toolbar action asks of the block editor.
    struct OpenCommandsSheet {
        bool operator==(const OpenCommandsSheet&) const = default;
    };
    struct InsertAtEnd {
        int insertType; // KnowledgeBlockEditorController::InsertType
        bool operator==(const InsertAtEnd&) const = default;
    };
    struct ChangeType {
        int textType; // KnowledgeBlockEditorController::TextType
        bool operator==(const ChangeType&) const = default;
    };
    using ToolbarEffect = std::variant<OpenCommandsSheet, InsertAtEnd, ChangeType>;
    static ToolbarEffect toolbarEffect(EditorToolbarAction action);
    // Toolbars show in every settings state but a loaded record that turns
    // them off.
    static bool toolbarShownIn(const SettingsState& state);

    explicit KnowledgeEditorPageController(QObject* parent = nullptr);
    KnowledgeEditorPageController(const Clock& clock, TimerFactory& timers, QObject* parent = nullptr);
    // Flushes a pending autosave the page's entry did not see (no entry).
    ~KnowledgeEditorPageController() override;

    KnowledgeEditorCallbacks* callbacks() const { return m_callbacks; }
    void setCallbacks(KnowledgeEditorCallbacks* callbacks);
    PageEntry* entry() const { return m_entry; }
    void setEntry(PageEntry* entry);
    KnowledgeBlockEditorController* editor() const { return m_editor; }
    void setEditor(KnowledgeBlockEditorController* editor);
    OverlayHost* overlayHost() const { return m_overlayHost; }
    void setOverlayHost(OverlayHost* host);
    PageStack* pageStack() const { return m_pageStack; }
    void setPageStack(PageStack* stack);
    KnowledgeBloc* knowledgeBloc() const { return m_knowledgeBloc; }
    void setKnowledgeBloc(KnowledgeBloc* bloc);
    void setSettingsBloc(SettingsBloc* bloc);
    TagsBloc* tagsBloc() const { return m_tagsBloc; }
    void setTagsBloc(TagsBloc* bloc);

    QString title() const { return m_title; }
    // A change of the title field's text; an equal text changes nothing.
    void setTitle(const QString& title);
    QString appBarTitle() const;
    bool isUntitled() const { return m_title == kNewTitle; }
    QString content() const { return m_content; }
    bool isNewItem() const { return !m_item.has_value(); }
    bool isFavorite() const { return m_favorite; }
    bool isFullWidth() const { return m_fullWidth; }
    QString iconName() const { return AppIcons::iconToName(m_icon).value_or(QString()); }
    std::optional<IconData> icon() const { return m_icon; }
    QStringList tagIds() const { return m_tagIds; }
    bool isToolbarShown() const { return m_toolbarShown; }
    bool canDelete() const;
    bool isDeleted() const { return m_deleted; }
    bool isAutosavePending() const { return m_autosave->isActive(); }

    // The title field's text changed, or its caret moved: both restart the
    // autosave.
    Q_INVOKABLE void titleEdited(const QString& text);
    Q_INVOKABLE void titleCaretMoved();
    // The editor reported new content.
    Q_INVOKABLE void contentEdited(const QString& content);
    Q_INVOKABLE void toggleFavorite();
    // The app bar's back button: saves and closes, or shows why not and
    // stays.
    Q_INVOKABLE bool goBack();
    // A back request (Escape, the mouse's back button): saves and stays.
    bool allowBack() override;
    // Saves now and stays; false (and the message) when the title is blank
    // or too long.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void handleToolbarAction(int action);
    // The commands sheet: the block picked there is inserted at the end.
    Q_INVOKABLE void showCommandsSheet();
    // The details panel: a dialog in a wide window, else a pushed page.
    Q_INVOKABLE void openDetailsPanel();
    // The window is closing: true when everything is stored, and nothing is
    // written after. An open block dialog and the open details panel (and
    // its tag picker) hand over what they hold first; an edit not yet
    // stored is saved instead, and the window must stay until then: false,
    // and the window is closed again once the write is stored. A refused title or a failed write shows its
    // message and the window stays with what was typed.
    Q_INVOKABLE bool closeWithWindow();

    // What the details panel hands back on every close.
    void detailsClosed(const QStringList& tagIds, const std::optional<IconData>& icon, bool fullWidth);
    // What the details panel holds while it stays open: a change is taken
    // as its close would take it.
    void detailsHandedOver(const QStringList& tagIds, const std::optional<IconData>& icon, bool fullWidth);
    // The user confirmed deletion in the panel: the item is deleted, the
    // panel's entry and the page's own entry close, and nothing is saved
    // after.
    void deleteConfirmed(HostedEntry* panelEntry);

    // The item a save sends.
    KnowledgeItem itemToSave(const QDateTime& now) const;

signals:
    void loaded();
    void wiringChanged();
    void titleChanged();
    void contentChanged();
    void favoriteChanged();
    void fullWidthChanged();
    void iconChanged();
    void tagsChanged();
    void toolbarShownChanged();
    void message(const QString& text);
    // The panel the page opened, for tests and views that follow it.
    void detailsOpened(orvane::KnowledgeDetailsPanel* panel);

private:
    QObject* knowledgeBlocObject() const;
    void setKnowledgeBlocObject(QObject* bloc);
    QObject* settingsBlocObject() const;
    void setSettingsBlocObject(QObject* bloc);
    QObject* tagsBlocObject() const;
    void setTagsBlocObject(QObject* bloc);

    void scheduleAutosave();
    void autosave();
    // The title's message when it may not be saved, else none.
    std::optional<QString> titleProblem() const;
    bool trySave(bool popAfter);
    // Closes the page after the write only when it was stored; a failure
    // is shown and the page stays with what was typed.
    QCoro::Task<> performSave(bool popAfter);
    QCoro::Task<> saveThenCloseWindow();
    // The page is going whichever way: a pending autosave is written.
    void flush();
    void applyIncomingUpdate(const KnowledgeState& state);
    void followSettings();
    void showMessage(const QString& text);
    QCoro::Task<> runCommandsSheet();

    const Clock& m_clock;
    std::unique_ptr<UiTimer> m_autosave;
    QPointer<KnowledgeEditorCallbacks> m_callbacks;
    QPointer<PageEntry> m_entry;
    QPointer<KnowledgeBlockEditorController> m_editor;
    QPointer<OverlayHost> m_overlayHost;
    QPointer<PageStack> m_pageStack;
    QPointer<KnowledgeBloc> m_knowledgeBloc;
    QPointer<SettingsBloc> m_settingsBloc;
    QPointer<TagsBloc> m_tagsBloc;
    QPointer<KnowledgeDetailsPanel> m_details;
    QMetaObject::Connection m_entryConnection;
    QMetaObject::Connection m_knowledgeConnection;
    QMetaObject::Connection m_settingsConnection;

    std::optional<KnowledgeItem> m_item;
    QString m_id;
    QDateTime m_createdAt;
    QString m_title = kNewTitle;
    QString m_content;
    QStringList m_tagIds;
    std::optional<IconData> m_icon;
    bool m_favorite = false;
    bool m_fullWidth = false;
    std::optional<QDateTime> m_lastSavedAt;
    // What the last save here wrote, to know its copy when it comes back.
    std::optional<KnowledgeItem> m_lastSaved;
    bool m_toolbarShown = true;
    bool m_deleted = false;
    bool m_flushed = false;
    // Edits made, and the count the last stored write held: equal when
    // nothing is left to write (a failed write leaves them apart).
    quint64 m_edits = 0;
    quint64 m_storedEdits = 0;
    bool m_savingForWindow = false;
    // The window's close found everything stored; the next edit ends it.
    bool m_windowLetGo = false;
    // A too-long title is reported once by the autosave, until it is mended.
    bool m_titleProblemShown = false;
};

} // namespace orvane
