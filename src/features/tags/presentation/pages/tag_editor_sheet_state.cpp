/*
 * Runs the tag editor sheet from opening to closing. showTagEditor() hands the bloc and tag to the
 * sheet as properties, and componentComplete() then fills in the sources not already set. An
 * explicit save, a dismissal and a closing window all end in send(), which builds the tag through
 * TagEditorForm and either waits for the write or just sends it. m_sent keeps one sheet from
 * sending twice, and coroutines check that the sheet still exists after each wait.
 */
#include "features/tags/presentation/pages/tag_editor_sheet_state.h"

#include "core/utils/clock.h"
#include "core/utils/snackbar_utils.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"
#include "features/tags/presentation/bloc/tags_bloc.h"
#include "features/tags/presentation/pages/tag_editor_form.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QQmlEngine>

namespace orvane {

namespace {

const QUrl kSheet(QStringLiteral("qrc:/Orvane/TagEditorSheet.qml"));
constexpr double kTopRadius = 20;
// The position of "Закрыть" in the list of labels passed below, counted from 0. Any other answer
// keeps the sheet open.
constexpr int kDiscardButton = 1;

// A free coroutine: it must not live in a callback the sheet may drop while
// the question is open.
QCoro::Task<bool> askDiscard(QPointer<OverlayHost> host)
{
    auto asking = askTagQuestion(host, QStringLiteral("Закрыть без сохранения?"),
                                 QStringLiteral("Тег без названия не сохраняется."),
                                 {QStringLiteral("Отмена"), QStringLiteral("Закрыть")}, kDiscardButton);
    const int button = co_await std::move(asking);
    co_return button == kDiscardButton;
}

} // namespace

void showTagEditor(PageContext& context, const std::optional<Tag>& tag)
{
    OverlayHost* host = context.overlayHost();
    if (host == nullptr) {
        return;
    }
    OverlayEntry::Options options;
    options.kind = OverlayEntry::Sheet;
    // As tall as it needs: it rises with an on-screen keyboard.
    options.maxHeightFraction = 1.0;
    options.topRadius = kTopRadius;
    // What was typed is kept or asked about, however the sheet is closed.
    options.contentHandlesDismiss = true;
    QVariantMap properties{{QStringLiteral("tagsBloc"), QVariant::fromValue<QObject*>(context.tagsBloc())}};
    // Without this property the sheet's tag stays empty, which is what makes it an editor for a
    // new tag.
    if (tag) {
        properties.insert(QStringLiteral("tag"), QVariant::fromValue(*tag));
    }
    host->open(std::move(options), kSheet, properties);
}

TagEditorSheetState::TagEditorSheetState(QObject* parent) : QObject(parent), m_color(TagEditorForm::kNewTagColor)
{
    // The inset depends on both visibility and rectangle, so either signal has to announce it.
    if (QInputMethod* input = QGuiApplication::inputMethod()) {
        connect(input, &QInputMethod::visibleChanged, this, &TagEditorSheetState::keyboardInsetChanged);
        connect(input, &QInputMethod::keyboardRectangleChanged, this, &TagEditorSheetState::keyboardInsetChanged);
    }
}

double TagEditorSheetState::keyboardInset()
{
    const QInputMethod* input = QGuiApplication::inputMethod();
    // A hidden keyboard counts as 0, whatever rectangle the input method still reports.
    return input != nullptr && input->isVisible() ? input->keyboardRectangle().height() : 0.0;
}

TagEditorSheetState::~TagEditorSheetState() = default;

// QML calls this after the initial properties are assigned, so the opener's bloc is already known.
// Each source is filled only if empty, which lets setSources() supply its own beforehand.
void TagEditorSheetState::componentComplete()
{
    m_context = PageContext::installedOn(qmlEngine(this));
    // The add function stands for the whole group: if it is set, the update and store functions
    // are left as given too.
    if (!m_sources.edits.add) {
        auto* bloc = qobject_cast<TagsBloc*>(m_tagsBloc.data());
        // The bloc given by the opener comes first; the context's is used when that is missing or
        // of another type.
        if (bloc == nullptr && m_context) {
            bloc = m_context->tagsBloc();
        }
        m_sources.edits = TagEdits::through(bloc);
    }
    if (!m_sources.now) {
        // The callback holds a guarded pointer to the context, so it falls back to the system time
        // once the context is gone.
        QPointer<PageContext> context = m_context;
        m_sources.now = [context] { return context ? context->clock().now() : QDateTime::currentDateTime(); };
    }
    if (!m_sources.confirmDiscard) {
        QPointer<PageContext> context = m_context;
        m_sources.confirmDiscard = [context] { return askDiscard(context ? context->overlayHost() : nullptr); };
    }
}

QVariant TagEditorSheetState::tagValue() const
{
    return m_tag ? QVariant::fromValue(*m_tag) : QVariant();
}

void TagEditorSheetState::setTagValue(const QVariant& tag)
{
    setTag(tag.metaType() == QMetaType::fromType<Tag>() ? std::optional<Tag>(tag.value<Tag>()) : std::nullopt);
}

// Starts the editing afresh: name and colour are reset to the tag's own or to the defaults, so
// changed() is false afterwards and earlier typing is dropped.
void TagEditorSheetState::setTag(const std::optional<Tag>& tag)
{
    m_tag = tag;
    m_name = tag ? tag->name : QString();
    m_color = tag ? tag->color : TagEditorForm::kNewTagColor;
    emit tagChanged();
    emit nameChanged();
    emit colorChanged();
}

void TagEditorSheetState::setTagsBloc(QObject* bloc)
{
    if (bloc != m_tagsBloc) {
        // The edits are built from the bloc in componentComplete(), so a bloc set after that does
        // not replace them.
        m_tagsBloc = bloc;
        emit tagChanged();
    }
}

void TagEditorSheetState::setEntry(OverlayEntry* entry)
{
    if (entry != m_entry) {
        m_entry = entry;
        emit entryChanged();
    }
}

void TagEditorSheetState::setName(const QString& name)
{
    if (name != m_name) {
        m_name = name;
        emit nameChanged();
    }
}

QString TagEditorSheetState::title() const
{
    return isNew() ? QStringLiteral("Новый тег") : QStringLiteral("Редактировать тег");
}

QString TagEditorSheetState::buttonLabel() const
{
    return isNew() ? QStringLiteral("Создать тег") : QStringLiteral("Сохранить");
}

QVariantList TagEditorSheetState::swatches()
{
    QVariantList colors;
    // Keeps the order of kSwatches, because pick() and selectedIndex() use positions in that
    // array.
    for (const qint64 argb : TagEditorForm::kSwatches) {
        colors.append(QColor::fromRgba(static_cast<QRgb>(argb)));
    }
    return colors;
}

QColor TagEditorSheetState::selectedColor() const
{
    return QColor::fromRgba(static_cast<QRgb>(m_color));
}

int TagEditorSheetState::selectedIndex() const
{
    return TagEditorForm::selectedSwatch(m_color);
}

void TagEditorSheetState::pick(int index)
{
    if (index < 0 || index >= static_cast<int>(TagEditorForm::kSwatches.size())) {
        return;
    }
    const qint64 color = TagEditorForm::kSwatches[static_cast<std::size_t>(index)];
    if (color != m_color) {
        m_color = color;
        emit colorChanged();
    }
}

bool TagEditorSheetState::save()
{
    return send(true);
}

// True means that the tag was accepted for sending, now or earlier, not that it has been stored.
// False means a blank name, and then m_sent stays unset so that the user can go on editing.
bool TagEditorSheetState::send(bool waitForWrite)
{
    if (m_sent) {
        return true;
    }
    const QDateTime now = m_sources.now ? m_sources.now() : QDateTime::currentDateTime();
    const std::optional<Tag> tag = TagEditorForm::save(m_tag, m_name, m_color, now);
    if (!tag) {
        return false;
    }
    // Set before the write starts: a second press of the button or a dismissal during the wait
    // then sends nothing more.
    m_sent = true;
    if (waitForWrite && m_sources.edits.store) {
        // The task is not awaited. A QCoro coroutine starts at once and runs on after its task
        // object is dropped, closing the sheet itself when the write succeeds.
        storeThenClose(*tag, isNew());
        return true;
    }
    // Reached when the window is closing or no store function is set. The outcome is not known
    // here, so the sheet closes at once.
    const auto& sendTag = m_tag ? m_sources.edits.update : m_sources.edits.add;
    if (sendTag) {
        sendTag(*tag);
    }
    close();
    return true;
}

QCoro::Task<> TagEditorSheetState::storeThenClose(Tag tag, bool add)
{
    QPointer<TagEditorSheetState> self(this);
    auto storing = m_sources.edits.store(tag, add);
    const std::optional<QString> failure = co_await std::move(storing);
    // The sheet can be destroyed while the write is running, so members are used only after this
    // check.
    if (!self) {
        co_return;
    }
    if (!failure) {
        self->close();
        co_return;
    }
    // Nothing was stored: the sheet stays with what was typed, and says why.
    self->m_sent = false;
    if (OverlayHost* host = self->m_context ? self->m_context->overlayHost() : nullptr) {
        SnackbarUtils::showError(*host, *failure);
    }
}

// Compares with the starting values, not with a history of edits: picking another swatch and then
// the original one again counts as unchanged.
bool TagEditorSheetState::changed() const
{
    const QString initialName = m_tag ? m_tag->name : QString();
    const qint64 initialColor = m_tag ? m_tag->color : TagEditorForm::kNewTagColor;
    return m_name != initialName || m_color != initialColor;
}

void TagEditorSheetState::dismiss()
{
    // A write is already under way; storeThenClose() will close the sheet or give it back for
    // editing.
    if (m_sent) {
        return;
    }
    if (!changed()) {
        close();
        return;
    }
    // Fails only for a blank name, so the steps below deal with that case alone.
    if (save()) {
        return;
    }
    // Only a colour picked for a new tag: nothing typed to keep.
    if (isNew() && m_name.isEmpty()) {
        close();
        return;
    }
    // Left are an existing tag whose name was emptied and a new one with only spaces typed: "  "
    // is not empty, yet it trims to nothing.
    askThenClose();
}

void TagEditorSheetState::flush()
{
    // The window is closing: the change is sent, not waited for.
    if (!m_sent && changed()) {
        // The result is ignored: with a blank name nothing is sent, and no question is asked as
        // the window goes.
        send(false);
    }
}

void TagEditorSheetState::close()
{
    // The entry is a guarded pointer, so closing is a no-op when none was set or it has already
    // been destroyed.
    if (m_entry) {
        m_entry->close();
    }
}

QCoro::Task<> TagEditorSheetState::askThenClose()
{
    if (!m_sources.confirmDiscard) {
        co_return;
    }
    QPointer<TagEditorSheetState> self(this);
    auto asking = m_sources.confirmDiscard();
    const bool discard = co_await std::move(asking);
    // Without a yes the sheet stays as it is, and m_sent is still unset, so the user can type a
    // name and save.
    if (self && discard) {
        self->close();
    }
}

} // namespace orvane
