/*
 * Answers a view's requests for search rows and keeps the search texts behind them from one query
 * to the next. A change of query or kind ends in refresh(), which asks the source for its list,
 * gets the matching texts from textsOf() and filters both together. prepare() starts the same
 * reading earlier on another thread, and textsOf() joins it if the list is still the same one.
 * Each kind has one Kept: its snapshot serves searches and lends unchanged texts to the next
 * reading. A reading that has been given up must be dropped, since finish() on it could wait for
 * ever.
 */
#include "features/search/presentation/models/search_results_model.h"

#include "features/search/domain/search_filter.h"

#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace orvane {

using search::SearchContext;

namespace {

QString badgeIcon(ActivityType type)
{
    switch (type) {
    case ActivityType::habit:
        return QStringLiteral("repeat");
    case ActivityType::task:
        return QStringLiteral("check_circle_outline");
    case ActivityType::event:
        return QStringLiteral("event");
    }
    // Reached only for a value that none of the cases names.
    return QStringLiteral("event");
}

QString statusColor(ActivityStatus status)
{
    switch (status) {
    case ActivityStatus::notStarted:
        return QStringLiteral("statusNotStarted");
    case ActivityStatus::inProgress:
        return QStringLiteral("statusInProgress");
    case ActivityStatus::completed:
        return QStringLiteral("statusCompleted");
    case ActivityStatus::cancelled:
        return QStringLiteral("statusCancelled");
    }
    return QStringLiteral("statusNotStarted");
}

// One line of text under the title.
QString oneLine(QString text)
{
    // Most texts have no line break left: spare them the expression.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
        return text;
    }
    // The pair comes first in the pattern, so that "a\r\nb" becomes "a b" with one space and not
    // two. The expression is static and so built once.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    return text.replace(lineBreak, QStringLiteral(" "));
}

} // namespace

SearchResultsModel::SearchResultsModel(ActivitiesSource activities, KnowledgeSource knowledge,
                                       QObject* parent, Background background)
    : QAbstractListModel(parent)
    , m_activitiesSource(std::move(activities))
    , m_knowledgeSource(std::move(knowledge))
    , m_background(std::move(background))
{
    // An empty function means that the caller gave no way to run work. The lambda keeps a bare
    // pointer to the pool, which holds because m_pool is declared before m_background and so is
    // destroyed after it.
    if (!m_background) {
        m_pool = std::make_unique<QThreadPool>();
        m_pool->setMaxThreadCount(1);
        m_pool->setThreadPriority(QThread::IdlePriority);
        m_background = [pool = m_pool.get()](std::function<void()> work) { pool->start(std::move(work)); };
    }
    // The activities source, if there is one, is called right here, so it has to be usable before
    // the model is constructed.
    refresh();
}

SearchResultsModel::~SearchResultsModel()
{
    // The pool then waits only for the entries in hand.
    if (m_activityTexts.reading) {
        m_activityTexts.reading->giveUp();
    }
    if (m_knowledgeTexts.reading) {
        m_knowledgeTexts.reading->giveUp();
    }
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

int SearchResultsModel::count() const
{
    return static_cast<int>(m_context == SearchContext::activities ? m_activities.size() : m_items.size());
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    // Turns away rows beyond the current list, so that the at() calls below stay in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto row = index.row();
    if (m_context == SearchContext::activities) {
        const Activity& activity = m_activities.at(row);
        switch (role) {
        case IdRole:
            return activity.id;
        case Qt::DisplayRole:
        case TitleRole:
            return activity.title;
        case SubtitleRole:
            return activity.description;
        case BadgeIconRole:
            return badgeIcon(activity.type);
        case StatusColorRole:
            return statusColor(activity.status);
        case IsFavoriteRole:
            return false;
        case ActivityRole:
            return QVariant::fromValue(activity);
        default:
            return {};
        }
    }
    const KnowledgeItem& item = m_items.at(row);
    switch (role) {
    case IdRole:
        return item.id;
    case Qt::DisplayRole:
    case TitleRole:
        return item.title.isEmpty() ? QStringLiteral("Без названия") : item.title;
    case SubtitleRole:
        // m_subtitles runs parallel to m_items and holds the whole text; line breaks are replaced
        // only when a row is asked for.
        return oneLine(m_subtitles.value(row));
    case BadgeIconRole:
        return QStringLiteral("article");
    case IsFavoriteRole:
        return item.isFavorite;
    case KnowledgeItemRole:
        return QVariant::fromValue(item);
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    return {
        {IdRole, "entryId"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {BadgeIconRole, "badgeIcon"},
        {StatusColorRole, "statusColorRole"},
        {IsFavoriteRole, "isFavorite"},
        {ActivityRole, "activity"},
        {KnowledgeItemRole, "knowledgeItem"},
    };
}

void SearchResultsModel::setContext(SearchContext context)
{
    if (context == m_context) {
        return;
    }
    m_context = context;
    emit contextChanged();
    refresh();
}

void SearchResultsModel::setQuery(const QString& query)
{
    // A null and an empty string compare equal, so clear() does nothing when the query is already
    // empty. Setting the same query does not read the source again; refresh() does.
    if (query == m_query) {
        return;
    }
    m_query = query;
    emit queryChanged();
    refresh();
}

void SearchResultsModel::refresh()
{
    const int before = count();
    beginResetModel();
    m_activities.clear();
    m_items.clear();
    m_subtitles.clear();
    // An empty query shows the first entries: no texts are needed for it.
    const std::vector<ActivitySearchTextSnapshot::Entry> noActivityTexts;
    const std::vector<KnowledgeSearchTextSnapshot::Entry> noKnowledgeTexts;
    if (m_context == SearchContext::activities) {
        if (m_activitiesSource) {
            // Held for the whole step, because filterByTexts() is given the entries and their
            // texts as two lists in the same order, and textsOf() knows a list by its shared data.
            const QList<Activity> source = m_activitiesSource();
            m_activities = SearchFilter::filterByTexts(
                source, m_query, m_query.isEmpty() ? noActivityTexts : textsOf(m_activityTexts, source).texts());
        }
    } else if (m_knowledgeSource) {
        const QList<KnowledgeItem> source = m_knowledgeSource();
        m_items = SearchFilter::filterByTexts(
            source, m_query, m_query.isEmpty() ? noKnowledgeTexts : textsOf(m_knowledgeTexts, source).texts());
        // Collects only the rows of this pass. m_shown has to stay until the loop is over, because
        // shownText() looks up the previous rows' texts in it; replacing it afterwards lets go of
        // the rows that are gone.
        QHash<const KnowledgeSearchTexts*, Shown> shown;
        for (const KnowledgeItem& item : std::as_const(m_items)) {
            m_subtitles.append(shownText(item, shown));
        }
        m_shown = std::move(shown);
    }
    endResetModel();
    if (count() != before) {
        emit countChanged();
    }
    // Sent even when the count stays the same, because the empty texts depend on the query and the
    // kind and not on the number of rows.
    emit emptyTextChanged();
}

// The snapshot may be older than the item, so its text is used only if title and content are still
// those it was made from. Otherwise the content is read anew, and the result is not kept.
QString SearchResultsModel::contentText(const KnowledgeItem& item) const
{
    if (const auto& snapshot = m_knowledgeTexts.snapshot) {
        if (const KnowledgeSearchTexts* texts = snapshot->find(item.id); texts != nullptr && texts->readFrom(item)) {
            return texts->plain();
        }
    }
    return SearchFilter::plainContentText(item);
}

// With an empty query the snapshot may be missing or out of date, and the content is then read
// directly. Looking up by the texts' address rather than by id means that an edited entry, which
// gets new texts, cannot be shown with its old plain text.
QString SearchResultsModel::shownText(const KnowledgeItem& item, QHash<const KnowledgeSearchTexts*, Shown>& shown) const
{
    const auto& snapshot = m_knowledgeTexts.snapshot;
    const KnowledgeSearchTextSnapshot::Entry* entry = snapshot ? snapshot->entryOf(item.id) : nullptr;
    if (entry == nullptr || !(*entry)->readFrom(item)) {
        return SearchFilter::plainContentText(item);
    }
    // Held here, its texts keep their address while they are a key.
    const auto before = m_shown.constFind(entry->get());
    QString plain = before != m_shown.constEnd() ? before->plain : (*entry)->plain();
    shown.insert(entry->get(), {*entry, plain});
    return plain;
}

void SearchResultsModel::prepare()
{
    prepare(m_context);
}

void SearchResultsModel::prepare(SearchContext kind)
{
    if (kind == SearchContext::activities) {
        if (m_activitiesSource) {
            prepare(m_activityTexts, m_activitiesSource());
        }
    } else if (m_knowledgeSource) {
        prepare(m_knowledgeTexts, m_knowledgeSource());
    }
}

template <typename Entity, typename Texts>
void SearchResultsModel::prepare(Kept<Entity, Texts>& kept, const QList<Entity>& list)
{
    // A reading done in the background becomes the snapshot the next one
    // keeps its texts from.
    if (kept.reading && kept.reading->isDone()) {
        kept.snapshot = kept.reading->finish();
        kept.reading.reset();
    }
    // The list is already read or being read, so calling prepare() again for an unchanged list
    // starts no second reading.
    if ((kept.snapshot && kept.snapshot->isOf(list)) || (kept.reading && kept.reading->isOf(list))) {
        return;
    }
    if (kept.reading) {
        kept.reading->giveUp();
    }
    // Only the snapshot is handed on, so entries that a given-up reading had finished are read
    // again. If one of 100 entries in the snapshot was edited, the new reading shares 99 texts and
    // makes one.
    kept.reading = std::make_shared<SearchTextReading<Entity, Texts>>(list, kept.snapshot);
    // The work owns a share of the reading, which therefore stays alive when kept.reading is reset
    // or the model is destroyed first.
    m_background([reading = kept.reading] { reading->take(); });
}

// The reference holds until kept.snapshot is next replaced, so it is for use at once and not for
// keeping.
template <typename Entity, typename Texts>
const SearchTextSnapshot<Entity, Texts>& SearchResultsModel::textsOf(Kept<Entity, Texts>& kept,
                                                                     const QList<Entity>& list)
{
    if (kept.snapshot && kept.snapshot->isOf(list)) {
        return *kept.snapshot;
    }
    if (!kept.reading || !kept.reading->isOf(list)) {
        if (kept.reading) {
            kept.reading->giveUp();
        }
        kept.reading = std::make_shared<SearchTextReading<Entity, Texts>>(list, kept.snapshot);
    }
    // This thread reads too, so the result comes even if the background has not started. Entries
    // already in hand there are waited for.
    kept.snapshot = kept.reading->finish();
    kept.reading.reset();
    return *kept.snapshot;
}

double SearchResultsModel::mobileSheetMaxHeight(double windowHeight, double keyboardInset)
{
    const double limit = 0.7 * windowHeight;
    // The floor is applied before the cap, so the cap wins in a low window. At height 800 the
    // limit is 560: a keyboard of 300 leaves 260, and one of 400 would leave 160, raised to 200.
    // At height 250 the result is 175.
    return std::min(std::max(limit - keyboardInset, 200.0), limit);
}

QString SearchResultsModel::hintText() const
{
    return m_context == SearchContext::activities ? QStringLiteral("Поиск активностей...")
                                                  : QStringLiteral("Поиск в базе знаний...");
}

QString SearchResultsModel::emptyIcon() const
{
    if (!m_query.isEmpty()) {
        return QStringLiteral("search_off");
    }
    return m_context == SearchContext::activities ? QStringLiteral("alarm") : QStringLiteral("school");
}

// The rows are not looked at: a text comes back even when there are results, and showing it only
// for an empty list is up to the caller.
QString SearchResultsModel::emptyText() const
{
    const bool activities = m_context == SearchContext::activities;
    if (m_query.isEmpty()) {
        return activities ? QStringLiteral("Нет активностей") : QStringLiteral("Нет записей");
    }
    return activities ? QStringLiteral("Ничего не найдено среди активностей")
                      : QStringLiteral("Ничего не найдено в базе знаний");
}

QString SearchResultsModel::emptyHint() const
{
    return m_query.isEmpty() ? QString() : QStringLiteral("Попробуйте изменить запрос");
}

} // namespace orvane
