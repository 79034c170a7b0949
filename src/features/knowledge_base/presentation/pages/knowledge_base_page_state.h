#pragma once

#include "core/navigation/route_args.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "features/knowledge_base/presentation/bloc/knowledge_editor_actions.h"
#include "features/tags/domain/entities/tag.h"

#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane {

class PageContext;

// The grid's reorder: the dragged item takes the target's place (after it
// when moving forwards, before it when moving backwards). None when either
// id is missing or both are the same.
struct KnowledgeGridOrder {
    static std::optional<QList<KnowledgeItem>> moved(const QList<KnowledgeItem>& items, const QString& draggedId,
                                                     const QString& targetId);
};

// What a knowledge card shows of one item, as the cards read it.
struct KnowledgeCard {
    KnowledgeItem item;
    QString title;   // the start of the item's title that a card shows
    QString glyph;   // the item's icon, or the document icon
    std::optional<Tag> tag; // the tag of the item's first tag id, when known

    static KnowledgeCard of(const KnowledgeItem& item, const QList<Tag>& tags);
    // The content's first text (may be empty), read from the content when
    // first asked for: of a grid of 2,000 notes a few dozen cells show.
    const QString& preview() const;

private:
    mutable std::optional<QString> m_preview;
};

// The cards of the list, the grid or the favourites, in item order.
class KnowledgeCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by KnowledgeBasePageState")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The number of cards the model was made with.
    Q_PROPERTY(int openedCount READ openedCount CONSTANT)

public:
    enum Role { ItemIdRole = Qt::UserRole + 1, TitleRole, GlyphRole, PreviewRole, HasTagRole, TagNameRole, TagColorRole, FavoriteRole };

    explicit KnowledgeCardsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_cards.size()); }
    int openedCount() const { return m_openedCount; }
    const QList<KnowledgeCard>& cards() const { return m_cards; }
    // Replaces the cards: rows change in place when the ids stay in order.
    void setCards(QList<KnowledgeCard> cards);
    // The item (a KnowledgeItem) of a row, or none.
    Q_INVOKABLE QVariant itemAt(int row) const;
    Q_INVOKABLE int indexOf(const QString& itemId) const;
    Q_INVOKABLE void removeItem(const QString& itemId);

signals:
    void countChanged();

private:
    friend class KnowledgeBasePageState;
    QList<KnowledgeCard> m_cards;
    int m_openedCount = 0;
};

// The knowledge section's state: the graph or cards switch, the items the
// graph and the cards show, and what taps, long presses, swipes and drops
// send to the knowledge holder. It owns no data: it reads the holders and
// sends them events.
class KnowledgeBasePageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // False: the graph; true: the cards (a list when narrow, a grid when
    // wide). Kept across sections and widths.
    Q_PROPERTY(bool showList READ showList WRITE setShowList NOTIFY showListChanged)
    // The section is on screen; a hidden section builds no cards.
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)
    // The items for the graph (a QList<KnowledgeItem>).
    Q_PROPERTY(QVariant graphItems READ graphItems NOTIFY itemsChanged)
    Q_PROPERTY(orvane::KnowledgeCardsModel* cards READ cards CONSTANT)
    Q_PROPERTY(int favoriteCount READ favoriteCount NOTIFY itemsChanged)
    // The number of items shown.
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    // A tag id: only the items carrying it are shown (the tag's page).
    // Empty shows every item.
    Q_PROPERTY(QString tagFilter READ tagFilter WRITE setTagFilter NOTIFY tagFilterChanged)
    // What a shown virtual keyboard covers; the favourites sheet rises by it.
    Q_PROPERTY(double keyboardInset READ keyboardInset NOTIFY keyboardInsetChanged)

public:
    struct Sources {
        // The holders' current item list (empty unless loaded) and tags.
        std::function<QList<KnowledgeItem>()> items;
        std::function<QList<Tag>()> tags;
        std::function<void(const KnowledgeItem&)> update;
        std::function<void(const QList<KnowledgeItem>&)> reorder;
        // The editor's save and delete.
        KnowledgeEditorActions editor;
        // Pushes a page with the fade-and-scale transition.
        std::function<void(const QString& location, const QVariant& extra)> push;
    };

    explicit KnowledgeBasePageState(QObject* parent = nullptr);
    KnowledgeBasePageState(Sources sources, QObject* parent = nullptr);
    ~KnowledgeBasePageState() override;

    void classBegin() override { }
    void componentComplete() override;

    bool showList() const { return m_showList; }
    void setShowList(bool showList);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    QVariant graphItems() const { return QVariant::fromValue(m_items); }
    const QList<KnowledgeItem>& items() const { return m_items; }
    KnowledgeCardsModel* cards() { return &m_cards; }
    int favoriteCount() const;
    int itemCount() const { return static_cast<int>(m_items.size()); }
    QString tagFilter() const { return m_tagFilter; }
    void setTagFilter(const QString& tagId);
    // The items whose tagIds hold the tag, in list order.
    static QList<KnowledgeItem> itemsWithTag(const QList<KnowledgeItem>& items, const QString& tagId);
    double keyboardInset() const;
    // Reads and sends through other sources than the context's.
    void setSources(Sources sources);

    // The narrow list button sets the cards, the wide one flips; the
    // return button does the same back.
    Q_INVOKABLE void toggleList() { setShowList(!m_showList); }
    // Reads the holders again.
    Q_INVOKABLE void refresh();
    // The favourites as they are now, for a dialog or sheet that keeps
    // them while it is open; owned by `owner`.
    Q_INVOKABLE orvane::KnowledgeCardsModel* favoritesSnapshot(QObject* owner) const;
    // Opens the editor on the item with that id, or on the given item.
    Q_INVOKABLE void open(const QString& itemId);
    Q_INVOKABLE void openItem(const QVariant& item);
    Q_INVOKABLE void toggleFavorite(const QVariant& item);
    Q_INVOKABLE void removeFavorite(const QVariant& item);
    Q_INVOKABLE void reorder(const QString& draggedId, const QString& targetId);

signals:
    void showListChanged();
    void shownChanged();
    void itemsChanged();
    void keyboardInsetChanged();
    void tagFilterChanged();

private:
    void follow();
    void rebuildCards();

    QPointer<PageContext> m_context;
    Sources m_sources;
    QList<KnowledgeItem> m_items;
    QList<Tag> m_tags;
    QString m_tagFilter;
    KnowledgeCardsModel m_cards{this};
    bool m_showList = false;
    bool m_shown = true;
    bool m_cardsStale = true;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace orvane
