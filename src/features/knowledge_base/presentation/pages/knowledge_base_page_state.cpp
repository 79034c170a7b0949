/*
 * Reads knowledge items and tags through a set of callbacks, turns them into cards for a list
 * model, and sends opened items, stars and drops back through the same callbacks. A change in
 * either holder runs refresh(), which reads both lists again, applies the tag filter, marks the
 * cards stale and rebuilds them if they show. The card model then matches old and new rows by id,
 * so that views mostly see single rows removed, inserted or moved. User actions leave the held
 * list alone; a new order or star appears with a later refresh().
 */
#include "knowledge_base_page_state.h"

#include "core/navigation/navigator.h"
#include "core/utils/text_prefix.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/page_context.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/search/domain/knowledge_content_utils.h"
#include "features/tags/presentation/bloc/tags_bloc.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QQmlEngine>
#include <QRectF>
#include <QSet>

#include <algorithm>

namespace orvane {

namespace {

const QString kDocumentGlyph = QStringLiteral("description");

// The callbacks hold QPointers because they can outlive the holders and the router: once one is
// gone, reads give an empty list and sends do nothing. Without a context the callbacks stay empty,
// which is why refresh() and the sending methods test them first.
KnowledgeBasePageState::Sources sourcesOf(PageContext* context)
{
    KnowledgeBasePageState::Sources sources;
    if (!context) {
        return sources;
    }
    QPointer<KnowledgeBloc> knowledge = context->knowledgeBloc();
    sources.items = [knowledge] { return knowledge ? heldItems(knowledge->state()) : QList<KnowledgeItem>{}; };
    QPointer<TagsBloc> tags = context->tagsBloc();
    sources.tags = [tags] { return tags ? tags->state().tags : QList<Tag>{}; };
    sources.update = [knowledge](const KnowledgeItem& item) {
        if (knowledge) {
            knowledge->add(UpdateKnowledgeItemEvent{item});
        }
    };
    sources.reorder = [knowledge](const QList<KnowledgeItem>& items) {
        if (knowledge) {
            knowledge->add(ReorderKnowledgeItemsEvent{items});
        }
    };
    sources.editor = KnowledgeEditorActions::through(knowledge);
    QPointer<Navigator> router = context->router();
    sources.push = [router](const QString& location, const QVariant& extra) {
        if (router) {
            router->pushLocation(location, extra);
        }
    };
    return sources;
}

std::optional<KnowledgeItem> itemOf(const QVariant& value)
{
    // The type must match exactly. QVariant::value() alone gives a default-made item for a value
    // it cannot convert, and the callers would then act on an item nobody chose.
    if (value.metaType() != QMetaType::fromType<KnowledgeItem>()) {
        return std::nullopt;
    }
    return value.value<KnowledgeItem>();
}

} // namespace

std::optional<QList<KnowledgeItem>> KnowledgeGridOrder::moved(const QList<KnowledgeItem>& items,
                                                              const QString& draggedId, const QString& targetId)
{
    const auto indexOf = [&](const QString& id) {
        const auto it = std::find_if(items.begin(), items.end(), [&](const KnowledgeItem& item) { return item.id == id; });
        return it == items.end() ? qsizetype(-1) : qsizetype(it - items.begin());
    };
    const qsizetype from = indexOf(draggedId);
    const qsizetype to = indexOf(targetId);
    if (from < 0 || to < 0 || from == to) {
        return std::nullopt;
    }
    QList<KnowledgeItem> copy = items;
    // move() takes the item out and puts it at index `to` of the result, which covers both
    // directions. In [a, b, c, d], a dropped on c is move(0, 2) and gives [b, c, a, d]; d dropped
    // on b is move(3, 1) and gives [a, d, b, c].
    copy.move(from, to);
    return copy;
}

KnowledgeCard KnowledgeCard::of(const KnowledgeItem& item, const QList<Tag>& tags)
{
    KnowledgeCard card;
    card.item = item;
    card.glyph = AppIcons::ligatureFor(AppIcons::iconToName(AppIcons::iconFromName(item.iconName)).value_or(QString()));
    if (card.glyph.isEmpty()) {
        card.glyph = kDocumentGlyph;
    }
    // A card shows a line of the title.
    card.title = textPrefix(item.title, kOneLineText).toString();
    if (!item.tagIds.isEmpty()) {
        // The first tag id alone decides: if it is not in the tag list, the card has no tag, even
        // when a later id would be found.
        const QString& first = item.tagIds.first();
        const auto it = std::find_if(tags.begin(), tags.end(), [&](const Tag& tag) { return tag.id == first; });
        if (it != tags.end()) {
            card.tag = *it;
        }
    }
    return card;
}

const QString& KnowledgeCard::preview() const
{
    // The optional tells "not read yet" from "read and empty", so an empty preview is not worked
    // out twice. Cards from KnowledgeCard::of() start without one, so a rebuild picks up changed
    // content.
    if (!m_preview) {
        // Two lines of the preview at most are shown.
        m_preview = textPrefix(KnowledgeContentUtils::getContentPreview(item.content).value_or(QString()), kOneLineText)
                        .toString();
    }
    return *m_preview;
}

KnowledgeCardsModel::KnowledgeCardsModel(QObject* parent) : QAbstractListModel(parent) { }

int KnowledgeCardsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant KnowledgeCardsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    const KnowledgeCard& card = m_cards.at(index.row());
    switch (role) {
    case ItemIdRole:
        return card.item.id;
    case TitleRole:
        return card.title;
    case GlyphRole:
        return card.glyph;
    case PreviewRole:
        return card.preview();
    case HasTagRole:
        return card.tag.has_value();
    case TagNameRole:
        return card.tag ? card.tag->name : QString();
    case TagColorRole:
        // The stored number is read as 0xAARRGGBB, so its top byte is the opacity: 0x80FF0000 is a
        // half-transparent red. A card without a tag gives an invalid colour.
        return card.tag ? QColor::fromRgba(static_cast<QRgb>(card.tag->color)) : QColor();
    case FavoriteRole:
        return card.item.isFavorite;
    default:
        return {};
    }
}

QHash<int, QByteArray> KnowledgeCardsModel::roleNames() const
{
    return {
        {ItemIdRole, "itemId"},   {TitleRole, "title"},     {GlyphRole, "glyph"},
        {PreviewRole, "preview"}, {HasTagRole, "hasTag"},   {TagNameRole, "tagName"},
        {TagColorRole, "tagColor"}, {FavoriteRole, "favorite"},
    };
}

// Works in three steps: drop the rows whose id is gone, walk the new list from the top to insert
// or move rows into place, then swap in the new cards for their contents. Rows are matched by id,
// so ids must be unique for the row signals to add up to the final count. From [a, b, c] to [c, a,
// d]: b is removed, c moves from row 1 to row 0, a stays, and d is inserted at row 2.
void KnowledgeCardsModel::setCards(QList<KnowledgeCard> cards)
{
    // Rows are removed, inserted and moved rather than reset, so that the
    // cells keep their delegates and a scrolled grid stays where it is
    // after a drop, an addition or a deletion.
    const int before = count();
    if (before == 0 || cards.isEmpty()) {
        // Nothing to keep: one reset, not a row at a time.
        beginResetModel();
        m_cards = std::move(cards);
        endResetModel();
        if (count() != before) {
            emit countChanged();
        }
        return;
    }
    QSet<QString> wanted;
    for (const KnowledgeCard& card : std::as_const(cards)) {
        wanted.insert(card.item.id);
    }
    // Goes from the bottom up, so that a removal does not shift the rows still to be checked.
    for (int row = count() - 1; row >= 0; --row) {
        if (!wanted.contains(m_cards.at(row).item.id)) {
            beginRemoveRows({}, row, row);
            m_cards.removeAt(row);
            endRemoveRows();
        }
    }
    for (int row = 0; row < cards.size(); ++row) {
        const QString& id = cards.at(row).item.id;
        if (row < count() && m_cards.at(row).item.id == id) {
            continue;
        }
        // The rows above are in place, so the card is looked for below only.
        int found = -1;
        for (int i = row + 1; i < count() && found < 0; ++i) {
            if (m_cards.at(i).item.id == id) {
                found = i;
            }
        }
        if (found < 0) {
            beginInsertRows({}, row, row);
            m_cards.insert(row, cards.at(row));
            endInsertRows();
            continue;
        }
        // Qt reads the destination as the row to move in front of. As found is greater than row
        // here, that is also the index where m_cards.move() puts the card.
        beginMoveRows({}, found, found, {}, row);
        m_cards.move(found, row);
        endMoveRows();
    }
    // A title, a preview or a star changes in place.
    m_cards = std::move(cards);
    if (!m_cards.isEmpty()) {
        // No roles are named, so views read the rows afresh in full.
        emit dataChanged(index(0), index(count() - 1));
    }
    if (count() != before) {
        emit countChanged();
    }
}

// Gives the item in the form that openItem(), toggleFavorite() and removeFavorite() accept. A row
// out of range gives an invalid value, which they ignore.
QVariant KnowledgeCardsModel::itemAt(int row) const
{
    if (row < 0 || row >= count()) {
        return {};
    }
    return QVariant::fromValue(m_cards.at(row).item);
}

int KnowledgeCardsModel::indexOf(const QString& itemId) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_cards.at(i).item.id == itemId) {
            return i;
        }
    }
    return -1;
}

// Changes this model alone and sends nothing to the sources. openedCount() keeps its value, so a
// snapshot still knows how many cards it began with.
void KnowledgeCardsModel::removeItem(const QString& itemId)
{
    const int row = indexOf(itemId);
    if (row < 0) {
        return;
    }
    beginRemoveRows({}, row, row);
    m_cards.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

namespace {

// The inset depends on the keyboard's visibility as well as its rectangle, so both signals are
// passed on. The state is the receiver, so Qt drops the connections when it is destroyed.
void followKeyboard(KnowledgeBasePageState* state)
{
    if (QInputMethod* input = QGuiApplication::inputMethod()) {
        QObject::connect(input, &QInputMethod::visibleChanged, state, &KnowledgeBasePageState::keyboardInsetChanged);
        QObject::connect(input, &QInputMethod::keyboardRectangleChanged, state,
                         &KnowledgeBasePageState::keyboardInsetChanged);
    }
}

} // namespace

KnowledgeBasePageState::KnowledgeBasePageState(QObject* parent) : QObject(parent)
{
    followKeyboard(this);
}

// Given sources are read at once, while the other constructor leaves the lists empty until
// componentComplete(), setSources() or a refresh().
KnowledgeBasePageState::KnowledgeBasePageState(Sources sources, QObject* parent)
    : QObject(parent), m_sources(std::move(sources))
{
    followKeyboard(this);
    refresh();
}

double KnowledgeBasePageState::keyboardInset() const
{
    const QInputMethod* input = QGuiApplication::inputMethod();
    return input != nullptr && input->isVisible() ? input->keyboardRectangle().height() : 0.0;
}

KnowledgeBasePageState::~KnowledgeBasePageState()
{
    // QObject's own destructor would cut these connections only after the members are gone.
    // Cutting them here keeps a late state change from running refresh() on destroyed lists.
    for (const auto& connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
}

// QML may set properties such as tagFilter before this runs, when the sources are still empty. The
// refresh at the end of follow() then reads the real sources with those values in place.
void KnowledgeBasePageState::componentComplete()
{
    m_context = PageContext::installedOn(qmlEngine(this));
    m_sources = sourcesOf(m_context);
    follow();
}

void KnowledgeBasePageState::follow()
{
    if (m_context) {
        // Both holders lead to the same full refresh, since a card mixes item and tag data.
        const auto changed = [this] { refresh(); };
        if (auto* bloc = m_context->knowledgeBloc()) {
            m_connections.append(connect(bloc, &StateHolder::stateChanged, this, changed));
        }
        if (auto* bloc = m_context->tagsBloc()) {
            m_connections.append(connect(bloc, &StateHolder::stateChanged, this, changed));
        }
    }
    refresh();
}

void KnowledgeBasePageState::setSources(Sources sources)
{
    m_sources = std::move(sources);
    refresh();
}

void KnowledgeBasePageState::setShowList(bool showList)
{
    if (showList == m_showList) {
        return;
    }
    // Set before the rebuild, because rebuildCards() tests it. If the section is hidden, the
    // rebuild returns early and the cards stay stale until setShown().
    m_showList = showList;
    // The cards are ready before the views that show them are made.
    if (m_cardsStale) {
        rebuildCards();
    }
    emit showListChanged();
}

void KnowledgeBasePageState::setShown(bool shown)
{
    if (shown == m_shown) {
        return;
    }
    // Hiding keeps the cards already built; it is a refresh() while hidden that makes them stale,
    // and showing the section again then rebuilds them.
    m_shown = shown;
    if (m_cardsStale) {
        rebuildCards();
    }
    emit shownChanged();
}

// Counts within the filtered items: with 5 starred items of which 2 carry the filter's tag, it
// gives 2.
int KnowledgeBasePageState::favoriteCount() const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const KnowledgeItem& item) { return item.isFavorite; }));
}

void KnowledgeBasePageState::setTagFilter(const QString& tagId)
{
    if (tagId == m_tagFilter) {
        return;
    }
    m_tagFilter = tagId;
    // Sent before the items are read again, so a handler of this signal still sees the old
    // filter's items; itemsChanged marks the new ones.
    emit tagFilterChanged();
    refresh();
}

QList<KnowledgeItem> KnowledgeBasePageState::itemsWithTag(const QList<KnowledgeItem>& items, const QString& tagId)
{
    QList<KnowledgeItem> tagged;
    for (const KnowledgeItem& item : items) {
        if (item.tagIds.contains(tagId)) {
            tagged.append(item);
        }
    }
    return tagged;
}

void KnowledgeBasePageState::refresh()
{
    m_items = m_sources.items ? m_sources.items() : QList<KnowledgeItem>{};
    if (!m_tagFilter.isEmpty()) {
        m_items = itemsWithTag(m_items, m_tagFilter);
    }
    m_tags = m_sources.tags ? m_sources.tags() : QList<Tag>{};
    // Set before the rebuild, which may return early; the flag then tells setShowList() and
    // setShown() that a rebuild is owed.
    m_cardsStale = true;
    rebuildCards();
    // Sent even when no cards were built, because graphItems and the counts read m_items directly.
    emit itemsChanged();
}

void KnowledgeBasePageState::rebuildCards()
{
    // Hidden cards are built once they show.
    if (!m_shown || !m_showList) {
        return;
    }
    QList<KnowledgeCard> cards;
    cards.reserve(m_items.size());
    for (const KnowledgeItem& item : std::as_const(m_items)) {
        cards.append(KnowledgeCard::of(item, m_tags));
    }
    m_cards.setCards(std::move(cards));
    m_cardsStale = false;
}

// Builds a separate model from the items as they are now. No holder is connected to it, so a later
// refresh() does not change its rows.
KnowledgeCardsModel* KnowledgeBasePageState::favoritesSnapshot(QObject* owner) const
{
    auto* model = new KnowledgeCardsModel(owner);
    QList<KnowledgeCard> cards;
    for (const KnowledgeItem& item : m_items) {
        if (item.isFavorite) {
            cards.append(KnowledgeCard::of(item, m_tags));
        }
    }
    // Fixed before the model is handed out, as the property is declared CONSTANT and has no change
    // signal.
    model->m_openedCount = static_cast<int>(cards.size());
    model->setCards(std::move(cards));
    // Keeps the QML engine from garbage-collecting the model, so that its parent decides how long
    // it lives.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

void KnowledgeBasePageState::open(const QString& itemId)
{
    // Searches the filtered items, so an id hidden by the tag filter opens nothing.
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const KnowledgeItem& item) { return item.id == itemId; });
    if (it != m_items.end()) {
        openItem(QVariant::fromValue(*it));
    }
}

void KnowledgeBasePageState::openItem(const QVariant& value)
{
    const std::optional<KnowledgeItem> item = itemOf(value);
    if (!item || !m_sources.push) {
        return;
    }
    // An item with id n7 is pushed as /knowledge/n7, with the editor's extra data beside it.
    m_sources.push(QStringLiteral("/knowledge/") + item->id, m_sources.editor.extraFor(*item));
}

void KnowledgeBasePageState::toggleFavorite(const QVariant& value)
{
    const std::optional<KnowledgeItem> item = itemOf(value);
    if (item && m_sources.update) {
        // The new star is the opposite of the one in the given copy, not of what the holder has by
        // now, so callers should pass a current item.
        m_sources.update(item->copyWith({.isFavorite = !item->isFavorite}));
    }
}

void KnowledgeBasePageState::removeFavorite(const QVariant& value)
{
    const std::optional<KnowledgeItem> item = itemOf(value);
    if (item && m_sources.update) {
        // Sends a fixed false rather than a flip, so repeating it cannot bring the star back.
        m_sources.update(item->copyWith({.isFavorite = false}));
    }
}

void KnowledgeBasePageState::reorder(const QString& draggedId, const QString& targetId)
{
    // The result is sent but not stored in m_items, so the cards keep their order until a
    // refresh() reads a new one.
    const auto moved = KnowledgeGridOrder::moved(m_items, draggedId, targetId);
    if (moved && m_sources.reorder) {
        m_sources.reorder(*moved);
    }
}

} // namespace orvane
