/*
 * Keeps working copies of a knowledge entry's tags, icon and full width while its details panel is
 * open. QML changes the copies through the invokables and the fullWidth property; the page gets
 * them when the panel's entry finishes, or earlier through handOver(). setEntry() has to follow
 * construction, because it makes the connection that reports the close. The icon menu, tag picker
 * and delete question run as coroutines that wait for a sheet or dialog, then check through a
 * QPointer that the panel still exists before they touch it.
 */
#include "knowledge_details_panel.h"

#include "core/widgets/icon_menu_sheet.h"
#include "core/widgets/overlay_host.h"
#include "features/activities/presentation/detail/link_picker_state.h"
#include "features/knowledge_base/presentation/widgets/knowledge_editor_callbacks.h"
#include "features/tags/presentation/bloc/tags_bloc.h"
#include "features/tags/presentation/widgets/tag_chip.h"
#include "knowledge_block_editor_controller.h"
#include "knowledge_editor_page_controller.h"

namespace orvane {
namespace {

const QUrl kTagPicker(QStringLiteral("qrc:/Orvane/KnowledgeTagPickerSheet.qml"));
const QUrl kQuestionDialog(QStringLiteral("qrc:/Orvane/QuestionDialog.qml"));
constexpr double kTagPickerHeightFraction = 0.6;
constexpr double kSheetTopRadius = 20;
// Index into the button list of the delete question, where 0 is "Отмена" and 1 is "Удалить".
// Reordering that list means changing this number too.
constexpr int kDeleteButton = 1;

} // namespace

// Picks among three word forms: 1 takes the first, 2 to 4 the second, larger counts the third. So
// 3 gives "3 тега выбрано" and 5 gives "5 тегов выбрано".
QString KnowledgeDetailsPanel::tagCountText(int count)
{
    if (count <= 0) {
        return kNoTagsText;
    }
    const char* word = count == 1 ? "тег выбран" : count <= 4 ? "тега выбрано" : "тегов выбрано";
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(word));
}

// Ids that match no known tag drop out here, so the chips and the count can be shorter than
// m_tagIds, which still keeps those ids and hands them back.
QList<Tag> KnowledgeDetailsPanel::selectedTags(const QList<Tag>& tags, const QStringList& ids)
{
    QList<Tag> selected;
    for (const Tag& tag : tags) {
        if (ids.contains(tag.id)) {
            selected.append(tag);
        }
    }
    return selected;
}

KnowledgeDetailsPanel::KnowledgeDetailsPanel(KnowledgeEditorPageController& page, bool desktop, QObject* parent)
    : QObject(parent)
    , m_page(&page)
    , m_tagsBloc(page.tagsBloc())
    , m_tagIds(page.tagIds())
    , m_icon(page.icon())
    , m_fullWidth(page.isFullWidth())
    , m_desktop(desktop)
    , m_canDelete(page.canDelete())
{
    // The chips and the count are built from the holder's tags on each read, so a change there has
    // to reach QML as tagsChanged.
    if (m_tagsBloc) {
        connect(m_tagsBloc, &StateHolder::stateChanged, this, &KnowledgeDetailsPanel::tagsChanged);
    }
}

void KnowledgeDetailsPanel::setEntry(HostedEntry* entry)
{
    m_entry = entry;
    if (entry != nullptr) {
        // The entry becomes the owner, so the panel lives as long as what shows it.
        setParent(entry);
        connect(entry, &HostedEntry::finished, this, &KnowledgeDetailsPanel::closed);
    }
}

void KnowledgeDetailsPanel::closed()
{
    // The values go back once; a second finish must not overwrite what the page has changed since.
    if (m_applied) {
        return;
    }
    m_applied = true;
    if (m_page) {
        m_page->detailsClosed(m_tagIds, m_icon, m_fullWidth);
    }
}

// Leaves m_applied unset, so the entry's later finish still calls detailsClosed(); the page
// recognises the repeated values by itself.
void KnowledgeDetailsPanel::handOver()
{
    // While the picker sheet is open its toggles live only in the picker, as runTagPicker() copies
    // them after the sheet closes.
    if (m_picker) {
        m_tagIds = m_picker->chosen();
        emit tagsChanged();
    }
    if (m_page && !m_applied) {
        m_page->detailsHandedOver(m_tagIds, m_icon, m_fullWidth);
    }
}

void KnowledgeDetailsPanel::close()
{
    if (m_entry) {
        m_entry->close();
    }
}

QString KnowledgeDetailsPanel::iconGlyph() const
{
    if (!m_icon) {
        return kDefaultIconGlyph;
    }
    // An icon without a name or ligature falls back to the default glyph, though hasIcon() still
    // says true.
    const QString glyph = AppIcons::ligatureFor(AppIcons::iconToName(m_icon).value_or(QString()));
    return glyph.isEmpty() ? kDefaultIconGlyph : glyph;
}

QList<Tag> KnowledgeDetailsPanel::allTags() const
{
    return m_tagsBloc ? m_tagsBloc->state().tags : QList<Tag>();
}

QString KnowledgeDetailsPanel::tagText() const
{
    return tagCountText(static_cast<int>(selectedTags(allTags(), m_tagIds).size()));
}

QVariantList KnowledgeDetailsPanel::chips() const
{
    QVariantList chips;
    for (const Tag& tag : selectedTags(allTags(), m_tagIds)) {
        chips.append(QVariantMap{
            {QStringLiteral("tagId"), tag.id},
            {QStringLiteral("name"), tag.name},
            {QStringLiteral("color"), TagChip::tagColor(tag)},
        });
    }
    return chips;
}

void KnowledgeDetailsPanel::setFullWidth(bool fullWidth)
{
    if (fullWidth != m_fullWidth) {
        m_fullWidth = fullWidth;
        emit fullWidthChanged();
    }
}

void KnowledgeDetailsPanel::clearIcon()
{
    if (m_icon) {
        m_icon.reset();
        emit iconChanged();
    }
}

void KnowledgeDetailsPanel::removeChip(const QString& tagId)
{
    if (m_tagIds.removeOne(tagId)) {
        emit tagsChanged();
    }
}

void KnowledgeDetailsPanel::pickIcon()
{
    runIconMenu();
}

QCoro::Task<> KnowledgeDetailsPanel::runIconMenu()
{
    QPointer<OverlayHost> host = m_page ? m_page->overlayHost() : nullptr;
    if (!host) {
        co_return;
    }
    // The panel can be destroyed while the sheet is open, so after the wait members are reached
    // only through this pointer.
    QPointer<KnowledgeDetailsPanel> self(this);
    auto shown = showIconMenuSheet(*host, m_icon);
    const std::optional<IconData> chosen = co_await std::move(shown);
    // A dismissal keeps the icon.
    if (self && chosen) {
        self->m_icon = chosen;
        emit self->iconChanged();
    }
}

void KnowledgeDetailsPanel::openTagPicker()
{
    runTagPicker();
}

QCoro::Task<> KnowledgeDetailsPanel::runTagPicker()
{
    QPointer<OverlayHost> host = m_page ? m_page->overlayHost() : nullptr;
    if (!host) {
        co_return;
    }
    // A snapshot: the sheet does not follow later changes of the tags.
    QList<LinkPickerState::Candidate> candidates;
    for (const Tag& tag : allTags()) {
        candidates.append({tag.id, tag.name, TagChip::tagColor(tag)});
    }
    auto* picker = new LinkPickerState(LinkPickerState::kTagsTitle, candidates, m_tagIds, host->isDesktop());
    OverlayEntry::Options options;
    options.kind = OverlayEntry::Sheet;
    options.maxHeightFraction = kTagPickerHeightFraction;
    options.topRadius = kSheetTopRadius;
    QPointer<OverlayEntry> entry = host->open(options, kTagPicker, {{QStringLiteral("picker"), QVariant::fromValue(picker)}});
    // The picker is made without a parent; from here the sheet's entry owns it, and the pointer
    // below tells whether it outlived the wait.
    picker->setParent(entry);
    m_picker = picker;
    QPointer<LinkPickerState> alive(picker);
    QPointer<KnowledgeDetailsPanel> self(this);
    auto closed = entry->waitForResult();
    co_await std::move(closed);
    // However the sheet closed, its toggles count.
    if (self && alive) {
        self->m_tagIds = alive->chosen();
        emit self->tagsChanged();
    }
}

void KnowledgeDetailsPanel::confirmDelete()
{
    runDeleteConfirmation();
}

QCoro::Task<> KnowledgeDetailsPanel::runDeleteConfirmation()
{
    QPointer<OverlayHost> host = m_page ? m_page->overlayHost() : nullptr;
    if (!host || !m_canDelete) {
        co_return;
    }
    OverlayEntry::Options options;
    options.kind = OverlayEntry::Dialog;
    const QVariantMap properties{
        {QStringLiteral("title"), QStringLiteral("Удалить запись?")},
        {QStringLiteral("content"), QStringLiteral("Это действие нельзя отменить. Запись будет удалена навсегда.")},
        {QStringLiteral("buttons"), QStringList{QStringLiteral("Отмена"), QStringLiteral("Удалить")}},
        {QStringLiteral("errorColouredButton"), kDeleteButton},
    };
    QPointer<KnowledgeDetailsPanel> self(this);
    auto asked = host->show(options, kQuestionDialog, properties);
    const QVariant button = co_await std::move(asked);
    // A dialog closed without an answer gives an invalid value and deletes nothing. The page gets
    // the panel's entry along, to close it before its own.
    if (self && self->m_page && button.isValid() && button.toInt() == kDeleteButton) {
        self->m_page->deleteConfirmed(self->m_entry);
    }
}

} // namespace orvane
