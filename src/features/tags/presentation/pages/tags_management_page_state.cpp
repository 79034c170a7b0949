/*
 * Feeds the tags grid from a holder's state and turns card actions into edits, navigation and
 * questions. The page reaches the outside through the callbacks in Sources, handed in or built
 * from the page context once QML has completed the object. State comes in by one path, refresh(),
 * which takes a snapshot, updates the model and then signals the view. Actions go out by row: the
 * row is resolved to a copy of its tag, and the grid changes only when a later refresh brings a
 * new list.
 */
#include "features/tags/presentation/pages/tags_management_page_state.h"

#include "core/navigation/navigator.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"
#include "features/tags/presentation/pages/tag_editor_sheet_state.h"

#include <QColor>
#include <QQmlEngine>

#include <algorithm>

namespace orvane {

namespace {

// The delete button's position in askDelete's list, where cancel is 0; it must move with the
// list's order.
constexpr int kDeleteButton = 1;

// A free coroutine: it must not live in a callback the page may drop while
// the question is open.
QCoro::Task<bool> askDelete(QPointer<OverlayHost> host, Tag tag)
{
    auto asking = askTagQuestion(host, QStringLiteral("Удалить тег?"), TagsManagementPageState::deleteQuestion(tag),
                                 {QStringLiteral("Отмена"), QStringLiteral("Удалить")}, kDeleteButton);
    const int button = co_await std::move(asking);
    // Cancel (0) and a dialog closed without an answer (-1) both count as no.
    co_return button == kDeleteButton;
}

TagsManagementPageState::Sources sourcesOf(PageContext* context)
{
    TagsManagementPageState::Sources sources;
    // Without a context the callbacks stay empty, and calling an empty std::function throws, so
    // the page tests each one first.
    if (!context) {
        return sources;
    }
    QPointer<TagsBloc> tags = context->tagsBloc();
    sources.state = [tags] { return tags ? tags->state() : TagsState{}; };
    sources.edits = TagEdits::through(tags);
    QPointer<PageContext> shown = context;
    sources.openEditor = [shown](const std::optional<Tag>& tag) {
        if (shown) {
            showTagEditor(*shown, tag);
        }
    };
    QPointer<Navigator> router = context->router();
    sources.push = [router](const QString& location, const QVariant& extra) {
        if (router) {
            router->pushLocation(location, extra);
        }
    };
    sources.confirmDelete = [shown](const Tag& tag) { return askDelete(shown ? shown->overlayHost() : nullptr, tag); };
    return sources;
}

} // namespace

TagsGridModel::TagsGridModel(QObject* parent) : QAbstractListModel(parent) { }

int TagsGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TagsGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    const Tag& tag = m_tags.at(index.row());
    switch (role) {
    case TagIdRole:
        return tag.id;
    case NameRole:
        return tag.name;
    case ColorRole:
        // Read as 0xAARRGGBB, alpha included; the cast keeps the low 32 bits.
        return QColor::fromRgba(static_cast<QRgb>(tag.color));
    default:
        return {};
    }
}

QHash<int, QByteArray> TagsGridModel::roleNames() const
{
    return {{TagIdRole, "tagId"}, {NameRole, "name"}, {ColorRole, "tagColor"}};
}

std::optional<Tag> TagsGridModel::tagAt(int row) const
{
    if (row < 0 || row >= count()) {
        return std::nullopt;
    }
    return m_tags.at(row);
}

void TagsGridModel::setTags(QList<Tag> tags)
{
    // This form of std::equal compares lengths too: going from ids 1, 2 to 1, 2, 3 or to 2, 1
    // takes the reset below, so the in-place branch never changes the row count.
    const bool sameIds = std::equal(m_tags.begin(), m_tags.end(), tags.begin(), tags.end(),
                                    [](const Tag& a, const Tag& b) { return a.id == b.id; });
    if (sameIds) {
        // A renamed or recoloured card changes in place.
        const bool same = m_tags == tags;
        m_tags = std::move(tags);
        // An identical list emits nothing, and the empty check keeps count() - 1 from becoming row
        // -1.
        if (!same && !m_tags.isEmpty()) {
            emit dataChanged(index(0), index(count() - 1));
        }
        return;
    }
    beginResetModel();
    m_tags = std::move(tags);
    endResetModel();
    emit countChanged();
}

TagsManagementPageState::TagsManagementPageState(QObject* parent) : QObject(parent) { }

TagsManagementPageState::TagsManagementPageState(Sources sources, QObject* parent)
    : QObject(parent), m_sources(std::move(sources))
{
    // Nothing can be connected to stateChanged yet, but sources.failed is already called here if
    // the state is an error.
    refresh();
}

TagsManagementPageState::~TagsManagementPageState()
{
    // ~QObject would cut these as well, but only after m_tags and the other members are destroyed.
    for (const auto& connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
}

void TagsManagementPageState::componentComplete()
{
    // The engine is not yet known in the constructor, so the lookup waits until here. It replaces
    // any sources set before.
    m_context = PageContext::installedOn(qmlEngine(this));
    m_sources = sourcesOf(m_context);
    if (m_context) {
        if (auto* bloc = m_context->tagsBloc()) {
            m_connections.append(connect(bloc, &StateHolder::stateChanged, this, &TagsManagementPageState::refresh));
        }
    }
    // The signal tells only of later changes, so the present state is read once here.
    refresh();
}

void TagsManagementPageState::setSources(Sources sources)
{
    m_sources = std::move(sources);
    refresh();
}

QString TagsManagementPageState::deleteQuestion(const Tag& tag)
{
    return QStringLiteral("Тег «") + tag.name + QStringLiteral("» будет удалён. Активности и записи с этим тегом не удаляются.");
}

void TagsManagementPageState::refresh()
{
    const TagsState state = m_sources.state ? m_sources.state() : TagsState{};
    // Must be worked out before m_status and m_failure are overwritten. Error "A" is reported
    // once, a second refresh with "A" is not, and "B", or "A" again after a loading state, is.
    const bool failedNow = state.status == TagsStatus::error
                           && (m_status != TagsStatus::error || state.errorMessage.value_or(QString()) != m_failure);
    m_status = state.status;
    m_failure = state.errorMessage.value_or(QString());
    m_loading = state.status == TagsStatus::loading;
    m_tags.setTags(state.tags);
    emit stateChanged();
    // Comes last, so the callback finds the page and its model already updated.
    if (failedNow && m_sources.failed) {
        m_sources.failed(m_failure);
    }
}

void TagsManagementPageState::create()
{
    if (m_sources.openEditor) {
        m_sources.openEditor(std::nullopt);
    }
}

void TagsManagementPageState::edit(int row)
{
    const auto tag = m_tags.tagAt(row);
    if (tag && m_sources.openEditor) {
        m_sources.openEditor(tag);
    }
}

void TagsManagementPageState::confirmDelete(int row)
{
    if (const auto tag = m_tags.tagAt(row)) {
        // The task is dropped here, but a QCoro coroutine runs on without it.
        askThenDelete(*tag);
    }
}

QCoro::Task<> TagsManagementPageState::askThenDelete(Tag tag)
{
    if (!m_sources.confirmDelete) {
        co_return;
    }
    // The page may be destroyed while the question is open, so after the await it is reached only
    // through self. The tag is a copy, so the id removed is the one asked about even if a refresh
    // has moved the rows meanwhile.
    QPointer<TagsManagementPageState> self(this);
    auto asking = m_sources.confirmDelete(tag);
    const bool confirmed = co_await std::move(asking);
    if (self && confirmed && self->m_sources.edits.remove) {
        self->m_sources.edits.remove(tag.id);
    }
}

void TagsManagementPageState::open(int row)
{
    const auto tag = m_tags.tagAt(row);
    if (tag && m_sources.push) {
        // The path carries the id and the extra the whole tag: id "t7" gives /tags/t7.
        m_sources.push(QStringLiteral("/tags/") + tag->id, QVariant::fromValue(*tag));
    }
}

} // namespace orvane
