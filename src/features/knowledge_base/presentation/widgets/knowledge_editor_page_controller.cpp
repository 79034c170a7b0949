/*
 * Holds the values being edited on the knowledge page and decides when they are written. Changes
 * pass through scheduleAutosave(), which counts them in m_edits and starts the timer;
 * performSave() writes a snapshot and, once stored, records the count it covered in m_storedEdits.
 * Comparing the two counts tells closeWithWindow() whether anything is still unwritten. States
 * from the knowledge holder are taken over only if they are newer and no autosave is pending.
 * After m_deleted is set no new save starts, so closing the page cannot bring the entry back.
 */
#include "knowledge_editor_page_controller.h"

#include "core/utils/id_generator.h"
#include "core/utils/snackbar_utils.h"
#include "core/utils/text_prefix.h"
#include "core/utils/validators.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"
#include "features/knowledge_base/presentation/widgets/knowledge_editor_callbacks.h"
#include "features/tags/presentation/bloc/tags_bloc.h"
#include "knowledge_block_editor_controller.h"
#include "knowledge_details_panel.h"

#include <algorithm>

namespace orvane {
namespace {

using Editor = KnowledgeBlockEditorController;

const QUrl kCommandsSheet(QStringLiteral("qrc:/Orvane/EditorCommandsSheet.qml"));
const QUrl kDetailsDialog(QStringLiteral("qrc:/Orvane/KnowledgeDetailsDialog.qml"));
const QUrl kDetailsPage(QStringLiteral("qrc:/Orvane/KnowledgeDetailsPage.qml"));
constexpr double kDetailsBarrierAlpha = 0.45;
constexpr double kDetailsDialogAlignment = -0.15;

// What the page compares to know its own save when it comes back stamped by
// the repository.
bool sameValues(const KnowledgeItem& a, const KnowledgeItem& b)
{
    // updatedAt stays out, as the repository's stamp would make the page's own save look foreign.
    // sortOrder and isFullWidth are not compared either, and applyIncomingUpdate() does not copy
    // them.
    return a.title == b.title && a.content == b.content && a.isFavorite == b.isFavorite && a.tagIds == b.tagIds
        && a.iconName == b.iconName;
}

} // namespace

// Maps a button to one of three effects: text styles change the current block, standalone blocks
// are inserted at the end, and More leaves the switch to open the commands sheet.
KnowledgeEditorPageController::ToolbarEffect KnowledgeEditorPageController::toolbarEffect(EditorToolbarAction action)
{
    switch (action) {
    case EditorToolbar::Heading1:
        return ChangeType{Editor::Heading1};
    case EditorToolbar::Heading2:
        return ChangeType{Editor::Heading2};
    case EditorToolbar::Heading3:
        return ChangeType{Editor::Heading3};
    case EditorToolbar::BulletList:
        return ChangeType{Editor::BulletList};
    case EditorToolbar::NumberedList:
        return ChangeType{Editor::NumberedList};
    case EditorToolbar::CheckList:
        return ChangeType{Editor::Checkbox};
    case EditorToolbar::Table:
        return InsertAtEnd{Editor::Table};
    case EditorToolbar::Code:
        return InsertAtEnd{Editor::Code};
    case EditorToolbar::Divider:
        return InsertAtEnd{Editor::Divider};
    case EditorToolbar::CalloutInfo:
        return InsertAtEnd{Editor::CalloutInfo};
    case EditorToolbar::CalloutWarning:
        return InsertAtEnd{Editor::CalloutWarning};
    case EditorToolbar::CalloutSuccess:
        return InsertAtEnd{Editor::CalloutSuccess};
    case EditorToolbar::CalloutError:
        return InsertAtEnd{Editor::CalloutError};
    case EditorToolbar::More:
        break;
    }
    return OpenCommandsSheet{};
}

bool KnowledgeEditorPageController::toolbarShownIn(const SettingsState& state)
{
    const auto* loaded = std::get_if<SettingsLoaded>(&state);
    // The toolbar counts as shown until the settings are loaded.
    return loaded == nullptr || loaded->settings.showEditorToolbar;
}

KnowledgeEditorPageController::KnowledgeEditorPageController(QObject* parent)
    : KnowledgeEditorPageController(UiEnvironment::clock(), UiEnvironment::timers(), parent)
{
}

// The id and creation time are made up front for a new entry, so repeated saves of it carry the
// same ones. setCallbacks() replaces them when an existing item is opened.
KnowledgeEditorPageController::KnowledgeEditorPageController(const Clock& clock, TimerFactory& timers,
                                                             QObject* parent)
    : BackGuard(parent)
    , m_clock(clock)
    , m_autosave(timers.create())
    , m_id(IdGenerator(clock).newMillisecondId())
    , m_createdAt(clock.now())
{
}

KnowledgeEditorPageController::~KnowledgeEditorPageController()
{
    // The editor may already be half gone; the content it last reported is
    // what a pending autosave would write.
    m_editor = nullptr;
    // performSave() runs up to its first wait inside this call, with the values already copied
    // into the item. When it resumes, its QPointer is null and it ends without touching members.
    flush();
}

// Loads the route's item into the working values without going through the setters, as those would
// schedule an autosave for a page nobody has edited. Without an item the values stay as they are.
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
        // The baseline for applyIncomingUpdate(): only a stored copy newer than the opened one may
        // replace the values.
        m_lastSavedAt = m_item->updatedAt;
        m_title = m_item->title;
        m_content = m_item->content;
        m_tagIds = m_item->tagIds;
        m_favorite = m_item->isFavorite;
        m_fullWidth = m_item->isFullWidth;
        m_icon = AppIcons::iconFromName(m_item->iconName);
    }
    // Setting the opened values schedules nothing.
    emit loaded();
    emit titleChanged();
    emit contentChanged();
    emit favoriteChanged();
    emit fullWidthChanged();
    emit iconChanged();
    emit tagsChanged();
}

void KnowledgeEditorPageController::setEntry(PageEntry* entry)
{
    if (entry == m_entry) {
        return;
    }
    // The old entry has to let go of this guard and its connection, or its finish would still
    // flush the page.
    if (m_entry) {
        disconnect(m_entryConnection);
        m_entry->setBackGuard(nullptr);
    }
    m_entry = entry;
    if (entry != nullptr) {
        entry->setBackGuard(this);
        // Window closed, route replaced, a pop from elsewhere: the entry
        // closes before anything of the page goes.
        m_entryConnection = connect(entry, &HostedEntry::finished, this, [this] { flush(); });
    }
    emit wiringChanged();
}

void KnowledgeEditorPageController::setEditor(KnowledgeBlockEditorController* editor)
{
    if (editor != m_editor) {
        m_editor = editor;
        emit wiringChanged();
    }
}

void KnowledgeEditorPageController::setOverlayHost(OverlayHost* host)
{
    if (host != m_overlayHost) {
        m_overlayHost = host;
        emit wiringChanged();
    }
}

void KnowledgeEditorPageController::setPageStack(PageStack* stack)
{
    if (stack != m_pageStack) {
        m_pageStack = stack;
        emit wiringChanged();
    }
}

void KnowledgeEditorPageController::setKnowledgeBloc(KnowledgeBloc* bloc)
{
    if (bloc == m_knowledgeBloc) {
        return;
    }
    disconnect(m_knowledgeConnection);
    m_knowledgeBloc = bloc;
    // Only states emitted while the page is open count, not the current one.
    if (bloc != nullptr) {
        m_knowledgeConnection = connect(bloc, &StateHolder::stateChanged, this, [this] {
            if (m_knowledgeBloc) {
                applyIncomingUpdate(m_knowledgeBloc->state());
            }
        });
    }
    emit wiringChanged();
}

void KnowledgeEditorPageController::setSettingsBloc(SettingsBloc* bloc)
{
    if (bloc == m_settingsBloc) {
        return;
    }
    disconnect(m_settingsConnection);
    m_settingsBloc = bloc;
    if (bloc != nullptr) {
        m_settingsConnection = connect(bloc, &StateHolder::stateChanged, this, [this] { followSettings(); });
    }
    // Unlike the knowledge holder, the settings count from their current state, so the toolbar is
    // right before the first change arrives.
    followSettings();
    emit wiringChanged();
}

void KnowledgeEditorPageController::setTagsBloc(TagsBloc* bloc)
{
    if (bloc != m_tagsBloc) {
        m_tagsBloc = bloc;
        emit wiringChanged();
    }
}

QObject* KnowledgeEditorPageController::knowledgeBlocObject() const
{
    return m_knowledgeBloc;
}

void KnowledgeEditorPageController::setKnowledgeBlocObject(QObject* bloc)
{
    // An object of another type casts to null, which unsets the holder.
    setKnowledgeBloc(qobject_cast<KnowledgeBloc*>(bloc));
}

QObject* KnowledgeEditorPageController::settingsBlocObject() const
{
    return m_settingsBloc;
}

void KnowledgeEditorPageController::setSettingsBlocObject(QObject* bloc)
{
    setSettingsBloc(qobject_cast<SettingsBloc*>(bloc));
}

QObject* KnowledgeEditorPageController::tagsBlocObject() const
{
    return m_tagsBloc;
}

void KnowledgeEditorPageController::setTagsBlocObject(QObject* bloc)
{
    setTagsBloc(qobject_cast<TagsBloc*>(bloc));
}

void KnowledgeEditorPageController::followSettings()
{
    const bool shown = m_settingsBloc ? toolbarShownIn(m_settingsBloc->state()) : true;
    if (shown != m_toolbarShown) {
        m_toolbarShown = shown;
        emit toolbarShownChanged();
    }
}

void KnowledgeEditorPageController::setTitle(const QString& title)
{
    if (title == m_title) {
        return;
    }
    m_title = title;
    // Once the title is valid again the warning is re-armed, so a title that later becomes too
    // long is reported anew. The check reads m_title and must come after the assignment.
    if (!titleProblem()) {
        m_titleProblemShown = false;
    }
    emit titleChanged();
    scheduleAutosave();
}

void KnowledgeEditorPageController::titleEdited(const QString& text)
{
    setTitle(text);
}

// A caret move counts as an edit although no value changes, so it also makes closeWithWindow()
// save first.
void KnowledgeEditorPageController::titleCaretMoved()
{
    scheduleAutosave();
}

QString KnowledgeEditorPageController::appBarTitle() const
{
    const QString trimmed = m_title.trimmed();
    if (!trimmed.isEmpty()) {
        // The bar shows one elided line.
        return textPrefix(trimmed, kAppBarTitleLength).toString();
    }
    return m_item ? kExistingPlaceholder : kNewPlaceholder;
}

bool KnowledgeEditorPageController::canDelete() const
{
    return m_item.has_value() && m_callbacks && m_callbacks->canDelete();
}

void KnowledgeEditorPageController::contentEdited(const QString& content)
{
    // Kept without telling the editor: it already shows it.
    m_content = content;
    scheduleAutosave();
}

void KnowledgeEditorPageController::toggleFavorite()
{
    m_favorite = !m_favorite;
    emit favoriteChanged();
    scheduleAutosave();
}

// The single way in for edits. It raises the count that closeWithWindow() compares and withdraws
// an earlier permission to close, since there is something new to write.
void KnowledgeEditorPageController::scheduleAutosave()
{
    if (m_deleted) {
        return;
    }
    m_windowLetGo = false;
    ++m_edits;
    m_autosave->start(kAutosaveMs, [this] { autosave(); });
}

void KnowledgeEditorPageController::autosave()
{
    if (const std::optional<QString> problem = titleProblem()) {
        // Blank says nothing (the user is still choosing); too long says so
        // once, since nothing else would tell the user it is not saved.
        if (!m_title.trimmed().isEmpty() && !m_titleProblemShown) {
            m_titleProblemShown = true;
            showMessage(*problem);
        }
        return;
    }
    performSave(false);
}

std::optional<QString> KnowledgeEditorPageController::titleProblem() const
{
    const QString trimmed = m_title.trimmed();
    if (trimmed.isEmpty()) {
        return kBlankTitleMessage;
    }
    return Validators::validateTitle(trimmed);
}

// Returns whether a save was started, not whether it was stored; a failure is shown later by
// performSave(). The timer stops first, so the pending autosave does not write the same values
// again.
bool KnowledgeEditorPageController::trySave(bool popAfter)
{
    m_autosave->stop();
    if (m_deleted) {
        return false;
    }
    if (const std::optional<QString> problem = titleProblem()) {
        showMessage(*problem);
        return false;
    }
    performSave(popAfter);
    return true;
}

// The page does not close here: performSave() closes the entry after the store succeeds, so a
// failed write keeps the page and its text open.
bool KnowledgeEditorPageController::goBack()
{
    return trySave(true);
}

bool KnowledgeEditorPageController::allowBack()
{
    trySave(false);
    return false;
}

bool KnowledgeEditorPageController::save()
{
    return trySave(false);
}

KnowledgeItem KnowledgeEditorPageController::itemToSave(const QDateTime& now) const
{
    KnowledgeItem item;
    item.id = m_id;
    item.title = m_title.trimmed();
    // The live editor may hold text it has not reported yet; m_content is the last reported text
    // and serves when there is no editor.
    item.content = m_editor ? m_editor->currentContent() : m_content;
    item.iconName = AppIcons::iconToName(m_icon);
    item.tagIds = m_tagIds;
    item.createdAt = m_createdAt;
    item.updatedAt = now;
    // The page does not edit the order, so the opened item's value is carried through; a new entry
    // has none.
    item.sortOrder = m_item ? m_item->sortOrder : std::nullopt;
    item.isFavorite = m_favorite;
    item.isFullWidth = m_fullWidth;
    return item;
}

// Writes a snapshot and waits for the result. Callers that drop the returned task still get the
// write, since the coroutine starts at once.
QCoro::Task<> KnowledgeEditorPageController::performSave(bool popAfter)
{
    const QDateTime now = m_clock.now();
    m_lastSavedAt = now;
    // Taken before the wait, so edits made during the write stay unsaved. If the write starts at 5
    // and the user types once, m_edits is 6 while m_storedEdits becomes 5, and the closing window
    // saves again.
    const quint64 edits = m_edits;
    KnowledgeItem item = itemToSave(now);
    // Set before the store is called, because the holder may emit the new state before the wait
    // ends and applyIncomingUpdate() must recognise it.
    m_lastSaved = item;
    std::optional<QString> failure;
    if (m_callbacks) {
        QPointer<KnowledgeEditorPageController> self(this);
        auto storing = m_callbacks->store(std::move(item));
        failure = co_await storing;
        if (!self) {
            co_return;
        }
    }
    if (failure) {
        // Not stored: the next save must not take the stored copy for its own.
        m_lastSaved.reset();
        showMessage(*failure);
        co_return;
    }
    // Writes can overlap and finish out of order: if the one covering 7 edits ends before the one
    // covering 5, the count stays at 7.
    m_storedEdits = std::max(m_storedEdits, edits);
    if (popAfter && m_entry) {
        m_entry->close();
    }
}

// Writes a pending autosave at once. Both the entry's finish and the destructor come here, and
// m_flushed lets only the first of them write. An idle timer means nothing is waiting, and a title
// with a problem is not written.
void KnowledgeEditorPageController::flush()
{
    if (m_flushed || m_deleted || !m_autosave->isActive()) {
        return;
    }
    m_flushed = true;
    m_autosave->stop();
    if (!titleProblem()) {
        performSave(false);
    }
}

void KnowledgeEditorPageController::applyIncomingUpdate(const KnowledgeState& state)
{
    const auto* loaded = std::get_if<KnowledgeLoaded>(&state);
    // A running timer means the user has unsaved changes, which must not be overwritten by a
    // stored copy.
    if (!m_item || loaded == nullptr || m_deleted || m_autosave->isActive()) {
        return;
    }
    const auto it = std::find_if(loaded->items.begin(), loaded->items.end(),
                                 [this](const KnowledgeItem& item) { return item.id == m_id; });
    if (it == loaded->items.end() || !it->updatedAt) {
        return;
    }
    const KnowledgeItem& stored = *it;
    // Only a strictly newer copy passes: with m_lastSavedAt at 10:00:05, a copy stamped 10:00:05
    // is ignored and one stamped 10:00:06 goes on.
    if (m_lastSavedAt && !(*stored.updatedAt > *m_lastSavedAt)) {
        return;
    }
    // Moved forward even for the page's own save, so the repository's stamp becomes the new
    // baseline.
    m_lastSavedAt = stored.updatedAt;
    // The copy of this page's own save, stamped by the repository: nothing
    // to show, and setting the title again would move its caret.
    if (m_lastSaved && sameValues(stored, *m_lastSaved)) {
        return;
    }
    // Has to be worked out before m_title is overwritten below.
    const bool titleDiffers = stored.title != m_title;
    m_title = stored.title;
    m_content = stored.content;
    m_favorite = stored.isFavorite;
    m_tagIds = stored.tagIds;
    m_icon = AppIcons::iconFromName(stored.iconName);
    emit contentChanged();
    emit favoriteChanged();
    emit tagsChanged();
    emit iconChanged();
    if (titleDiffers) {
        emit titleChanged();
        // The title field's listener hears of it like any change.
        scheduleAutosave();
    }
}

void KnowledgeEditorPageController::handleToolbarAction(int action)
{
    // The number comes in as a plain int, so its range is checked before the cast to the enum.
    if (!m_editor || action < 0 || action >= EditorToolbar::kActionCount) {
        return;
    }
    const ToolbarEffect effect = toolbarEffect(static_cast<EditorToolbarAction>(action));
    if (const auto* insert = std::get_if<InsertAtEnd>(&effect)) {
        m_editor->insertBlockAtEnd(insert->insertType);
    } else if (const auto* change = std::get_if<ChangeType>(&effect)) {
        m_editor->changeCurrentBlockType(change->textType);
    } else {
        showCommandsSheet();
    }
}

void KnowledgeEditorPageController::showCommandsSheet()
{
    runCommandsSheet();
}

QCoro::Task<> KnowledgeEditorPageController::runCommandsSheet()
{
    QPointer<OverlayHost> host = m_overlayHost;
    if (!host) {
        co_return;
    }
    OverlayEntry::Options options;
    options.kind = OverlayEntry::Sheet;
    options.maxHeightFraction = 1.0;
    options.topRadius = 20;
    QPointer<KnowledgeEditorPageController> self(this);
    auto shown = host->show(options, kCommandsSheet);
    const QVariant chosen = co_await std::move(shown);
    // The editor can go away while the sheet is open, so it is checked again here. A dismissed
    // sheet gives an invalid value and inserts nothing.
    if (self && self->m_editor && chosen.isValid()) {
        self->m_editor->insertBlockAtEnd(chosen.toInt());
    }
}

// Shows the panel as a dialog on desktop and as a pushed page elsewhere; without an overlay host
// it counts as not desktop.
void KnowledgeEditorPageController::openDetailsPanel()
{
    if (m_deleted) {
        return;
    }
    const bool desktop = m_overlayHost && m_overlayHost->isDesktop();
    auto* panel = new KnowledgeDetailsPanel(*this, desktop);
    HostedEntry* entry = nullptr;
    const QVariantMap properties{{QStringLiteral("panel"), QVariant::fromValue(panel)}};
    if (desktop) {
        OverlayEntry::Options options;
        options.kind = OverlayEntry::Dialog;
        options.barrierColor = QColor::fromRgbF(0, 0, 0, static_cast<float>(kDetailsBarrierAlpha));
        options.barrierDismissible = true;
        options.verticalAlignment = kDetailsDialogAlignment;
        entry = m_overlayHost->open(options, kDetailsDialog, properties);
    } else if (m_pageStack) {
        entry = m_pageStack->push(kDetailsPage, properties, PageEntry::FadeScale);
    }
    // Nothing took the panel in, and it has no parent yet, so it is deleted here. Otherwise
    // setEntry() passes it to the entry.
    if (entry == nullptr) {
        delete panel;
        return;
    }
    panel->setEntry(entry);
    m_details = panel;
    emit detailsOpened(panel);
}

void KnowledgeEditorPageController::detailsClosed(const QStringList& tagIds, const std::optional<IconData>& icon,
                                                  bool fullWidth)
{
    if (m_deleted) {
        return;
    }
    // The panel goes with the window after handing everything over.
    if (m_windowLetGo && tagIds == m_tagIds && icon == m_icon && fullWidth == m_fullWidth) {
        return;
    }
    m_tagIds = tagIds;
    emit tagsChanged();
    // Runs even if tags and icon are unchanged, so closing the panel normally counts as an edit
    // and leads to a save.
    scheduleAutosave();
    m_icon = icon;
    emit iconChanged();
    scheduleAutosave();
    // Written by the next save; no timer of its own.
    if (fullWidth != m_fullWidth) {
        m_fullWidth = fullWidth;
        emit fullWidthChanged();
    }
}

void KnowledgeEditorPageController::detailsHandedOver(const QStringList& tagIds, const std::optional<IconData>& icon,
                                                      bool fullWidth)
{
    // Unchanged values are dropped here, as detailsClosed() would raise m_edits and make the
    // window wait for a needless write.
    if (tagIds != m_tagIds || icon != m_icon || fullWidth != m_fullWidth) {
        detailsClosed(tagIds, icon, fullWidth);
    }
}

// Returns true if the window may close now. False keeps it open, either because a message needs
// the user or because saveThenCloseWindow() will close it after the write. Open dialogs and the
// panel hand in their values first, since these can raise m_edits, which is compared next.
bool KnowledgeEditorPageController::closeWithWindow()
{
    // A block's open dialog (a gallery card, a board's new column) stores
    // what was typed into it first; one that refuses it shows its message
    // and keeps the window.
    if (m_overlayHost && !m_overlayHost->settleKeepers()) {
        return false;
    }
    if (m_details) {
        m_details->handOver();
    }
    if (m_deleted || m_edits == m_storedEdits) {
        // Stored: the closes that follow (the panel's among them) write
        // nothing into boxes that are about to close.
        m_autosave->stop();
        m_windowLetGo = true;
        return true;
    }
    // A repeated attempt to close during the write must not start a second one.
    if (m_savingForWindow) {
        return false; // its write is still on the way
    }
    m_autosave->stop();
    if (const std::optional<QString> problem = titleProblem()) {
        showMessage(*problem);
        return false;
    }
    saveThenCloseWindow();
    return false;
}

QCoro::Task<> KnowledgeEditorPageController::saveThenCloseWindow()
{
    QPointer<KnowledgeEditorPageController> self(this);
    m_savingForWindow = true;
    auto saving = performSave(false);
    co_await std::move(saving);
    if (!self) {
        co_return;
    }
    m_savingForWindow = false;
    // A failure has been shown and the window stays.
    if (m_edits == m_storedEdits) {
        closeWindowSoon(m_overlayHost);
    }
}

void KnowledgeEditorPageController::deleteConfirmed(HostedEntry* panelEntry)
{
    if (m_deleted || !m_item) {
        return;
    }
    // Set before anything closes: the panel's finish leads to detailsClosed() and the page's to
    // flush(), and both return on this flag instead of saving the deleted entry again.
    m_deleted = true;
    m_autosave->stop();
    if (m_callbacks) {
        m_callbacks->remove(m_item->id);
    }
    if (panelEntry != nullptr) {
        panelEntry->close();
    }
    if (m_entry) {
        m_entry->close();
    }
}

void KnowledgeEditorPageController::showMessage(const QString& text)
{
    if (m_overlayHost) {
        SnackbarUtils::showError(*m_overlayHost, text);
    }
    // Sent even without an overlay host, so listeners get the text either way.
    emit message(text);
}

} // namespace orvane
