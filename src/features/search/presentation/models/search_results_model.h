#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "features/search/domain/search_context.h"
#include "features/search/domain/search_texts.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {

// The result list of the global search: activities or knowledge items that
// match the typed query. The source list is read from its holder whenever
// the query or the kind changes (read, not followed: the list does not
// change under the user while they type); a holder that has not loaded its
// list gives an empty one. What each entry is matched by (its texts case
// folded, a knowledge item's content read as plain text) is kept per entry
// and read again only when the entry changes; prepare() reads what is
// missing in the background, so that the first keystroke does not.
class SearchResultsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(orvane::search::SearchContext context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY contextChanged)
    Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY emptyTextChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY emptyTextChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,          // the knowledge title, or "Без названия" when empty
        SubtitleRole,       // the description, or one line of the content's text
        BadgeIconRole,      // Material Icons ligature of the row's badge
        StatusColorRole,    // palette role of an activity's status dot
        IsFavoriteRole,
        ActivityRole,       // the Activity, for opening or locating it
        KnowledgeItemRole,  // the KnowledgeItem, for opening it
    };
    Q_ENUM(Role)

    // What tapping an activity row does: on a narrow window the shell shows
    // it on the timeline (the locate button does the same, the open button
    // opens it); on a wide one the row and its open button both open it and
    // there is no locate button.
    enum class ActivityRowAction { showOnTimeline, openDetail };
    Q_ENUM(ActivityRowAction)
    Q_INVOKABLE static orvane::SearchResultsModel::ActivityRowAction activitySelectAction(bool wide)
    {
        return wide ? ActivityRowAction::openDetail : ActivityRowAction::showOnTimeline;
    }
    Q_INVOKABLE static bool showsLocateButton(bool wide) { return !wide; }

    // The narrow sheet's height limit: 70 % of the window less the keyboard,
    // raised to 200 when that is less, and never above 70 % of the window.
    Q_INVOKABLE static double mobileSheetMaxHeight(double windowHeight, double keyboardInset);

    using ActivitiesSource = std::function<QList<Activity>()>;
    using KnowledgeSource = std::function<QList<KnowledgeItem>()>;
    // Runs a piece of work on another thread; by default a thread of the
    // model's own at idle priority, so that reading ahead never holds up
    // what the user waits for.
    using Background = std::function<void(std::function<void()>)>;

    SearchResultsModel(ActivitiesSource activities, KnowledgeSource knowledge,
                       QObject* parent = nullptr, Background background = {});
    ~SearchResultsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    search::SearchContext context() const { return m_context; }
    void setContext(search::SearchContext context);
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    // The clear button: back to the empty query and the first entries.
    Q_INVOKABLE void clear() { setQuery(QString()); }
    // Reads the source list again and filters it.
    Q_INVOKABLE void refresh();
    // Reads in the background the search texts of the current kind's
    // entries (or of the given kind's) that have none or changed since; the
    // next search with a query takes them, reading itself what the
    // background has not begun and waiting for the rest.
    Q_INVOKABLE void prepare();
    void prepare(search::SearchContext kind);

    int count() const;
    QString hintText() const;
    QString emptyIcon() const;
    QString emptyText() const;
    QString emptyHint() const;

    const QList<Activity>& activities() const { return m_activities; }
    const QList<KnowledgeItem>& knowledgeItems() const { return m_items; }

    // The plain text of an item's content, kept while the content is the
    // same so that typing does not read every document again.
    QString contentText(const KnowledgeItem& item) const;

    // The texts kept, for their tests; null before the first search.
    const KnowledgeSearchTextSnapshot* knowledgeTexts() const { return m_knowledgeTexts.snapshot.get(); }
    const ActivitySearchTextSnapshot* activityTexts() const { return m_activityTexts.snapshot.get(); }

signals:
    void contextChanged();
    void queryChanged();
    void countChanged();
    void emptyTextChanged();

private:
    ActivitiesSource m_activitiesSource;
    KnowledgeSource m_knowledgeSource;
    search::SearchContext m_context = search::SearchContext::activities;
    QString m_query;
    QList<Activity> m_activities;
    QList<KnowledgeItem> m_items;

    // The latest snapshot of a kind's texts, and the reading of a newer
    // list, if one is under way.
    template <typename Entity, typename Texts>
    struct Kept {
        std::shared_ptr<const SearchTextSnapshot<Entity, Texts>> snapshot;
        std::shared_ptr<SearchTextReading<Entity, Texts>> reading;
    };
    template <typename Entity, typename Texts>
    void prepare(Kept<Entity, Texts>& kept, const QList<Entity>& list);
    // The texts of `list`, read now as far as nobody has.
    template <typename Entity, typename Texts>
    static const SearchTextSnapshot<Entity, Texts>& textsOf(Kept<Entity, Texts>& kept, const QList<Entity>& list);

    // Given up in the destructor, then waited for here: the pool waits for
    // the entries in hand.
    std::unique_ptr<QThreadPool> m_pool;
    Background m_background;
    Kept<Activity, ActivitySearchTexts> m_activityTexts;
    Kept<KnowledgeItem, KnowledgeSearchTexts> m_knowledgeTexts;
    // The plain text of each knowledge row.
    QStringList m_subtitles;
    // The plain texts the rows show, by the texts they were made from, so
    // that the next keystroke's rows, mostly the same, do not make them
    // again.
    struct Shown {
        KnowledgeSearchTextSnapshot::Entry texts;
        QString plain;
    };
    QHash<const KnowledgeSearchTexts*, Shown> m_shown;
    QString shownText(const KnowledgeItem& item, QHash<const KnowledgeSearchTexts*, Shown>& shown) const;
};

} // namespace orvane
