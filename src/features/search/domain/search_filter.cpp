#include "features/search/domain/search_filter.h"

#include "features/search/domain/knowledge_content_utils.h"

namespace orvane {

namespace {

template <typename T, typename Matches>
QList<T> filterList(const QList<T>& source, const QString& query, Matches matches)
{
    if (query.isEmpty()) {
        return source.mid(0, SearchFilter::kInitialCount);
    }
    const QString folded = query.toCaseFolded();
    QList<T> result;
    for (const T& entry : source) {
        if (matches(entry, folded)) {
            result.append(entry);
            if (result.size() == SearchFilter::kMaxMatches) {
                break;
            }
        }
    }
    return result;
}

} // namespace

bool SearchFilter::containsFolded(const QString& text, const QString& foldedQuery)
{
    return text.toCaseFolded().contains(foldedQuery);
}

QList<Activity> SearchFilter::filterActivities(const QList<Activity>& source, const QString& query)
{
    return filterList(source, query, [](const Activity& activity, const QString& folded) {
        return containsFolded(activity.title, folded) || containsFolded(activity.description, folded);
    });
}

QList<KnowledgeItem> SearchFilter::filterKnowledge(const QList<KnowledgeItem>& source,
                                                   const QString& query,
                                                   const ContentText& contentText)
{
    return filterList(source, query, [&contentText](const KnowledgeItem& item, const QString& folded) {
        return containsFolded(item.title, folded) || containsFolded(contentText(item), folded);
    });
}

QString SearchFilter::plainContentText(const KnowledgeItem& item)
{
    return KnowledgeContentUtils::getContentPreview(item.content).value_or(QString());
}

} // namespace orvane
