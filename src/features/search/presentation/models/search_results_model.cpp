#include "features/search/presentation/models/search_results_model.h"

#include "features/search/domain/search_filter.h"

#include <QRegularExpression>
#include <QThreadPool>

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
    if (!m_background) {
        m_background = [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); };
    }
    refresh();
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

int SearchResultsModel::count() const
{
    return static_cast<int>(m_context == SearchContext::activities ? m_activities.size() : m_items.size());
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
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
        return oneLine(contentText(item));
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
    // An empty query shows the first entries: no texts are needed for it.
    if (m_context == SearchContext::activities) {
        if (m_activitiesSource) {
            const QList<Activity> source = m_activitiesSource();
            if (!m_query.isEmpty()) {
                takePending(m_activityTexts, m_pendingActivities);
                m_activityTexts.update(source);
            }
            m_activities = SearchFilter::filterByTexts(source, m_query, m_activityTexts.inListOrder());
        }
    } else if (m_knowledgeSource) {
        const QList<KnowledgeItem> source = m_knowledgeSource();
        if (!m_query.isEmpty()) {
            takePending(m_knowledgeTexts, m_pendingKnowledge);
            m_knowledgeTexts.update(source);
        }
        m_items = SearchFilter::filterByTexts(source, m_query, m_knowledgeTexts.inListOrder());
    }
    endResetModel();
    if (count() != before) {
        emit countChanged();
    }
    emit emptyTextChanged();
}

QString SearchResultsModel::contentText(const KnowledgeItem& item) const
{
    return m_knowledgeTexts.textsOf(item).plain;
}

void SearchResultsModel::prepare()
{
    if (m_context == SearchContext::activities) {
        if (m_activitiesSource) {
            prepare(m_activityTexts, m_pendingActivities, m_activitiesSource());
        }
    } else if (m_knowledgeSource) {
        prepare(m_knowledgeTexts, m_pendingKnowledge, m_knowledgeSource());
    }
}

template <typename Entity, typename Texts>
void SearchResultsModel::prepare(SearchTextCache<Entity, Texts>& cache, Pending<Entity, Texts>& pending,
                                 const QList<Entity>& list)
{
    takePending(cache, pending);
    QList<Entity> stale = cache.stale(list);
    if (stale.isEmpty()) {
        return;
    }
    pending = std::make_shared<SharedTextReading<Entity, Texts>>(std::move(stale));
    m_background([reading = pending] { reading->take(); });
}

template <typename Entity, typename Texts>
void SearchResultsModel::takePending(SearchTextCache<Entity, Texts>& cache, Pending<Entity, Texts>& pending)
{
    if (pending) {
        cache.adopt(pending->finish());
        pending.reset();
    }
}

double SearchResultsModel::mobileSheetMaxHeight(double windowHeight, double keyboardInset)
{
    const double limit = 0.7 * windowHeight;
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
