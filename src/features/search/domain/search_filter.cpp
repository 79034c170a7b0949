/*
 * Supplies the match tests for activities and knowledge items, while the shared filterWith folds
 * the query once, walks the list in order and stops at the cap. The tests receive an index, so
 * they capture the source list by reference.
 */
#include "features/search/domain/search_filter.h"

#include "features/search/domain/knowledge_content_utils.h"

namespace orvane {

bool SearchFilter::containsFolded(const QString& text, const QString& foldedQuery)
{
    // Only the text is folded here: an unfolded query "Note" would miss the text "Note", which
    // becomes "note".
    return text.toCaseFolded().contains(foldedQuery);
}

QList<Activity> SearchFilter::filterActivities(const QList<Activity>& source, const QString& query)
{
    return filterWith(source, query, [&source](qsizetype i, const QString& folded) {
        const Activity& activity = source[i];
        return containsFolded(activity.title, folded) || containsFolded(activity.description, folded);
    });
}

QList<KnowledgeItem> SearchFilter::filterKnowledge(const QList<KnowledgeItem>& source,
                                                   const QString& query,
                                                   const ContentText& contentText)
{
    return filterWith(source, query, [&source, &contentText](qsizetype i, const QString& folded) {
        const KnowledgeItem& item = source[i];
        // The title goes first, so the content's text is extracted only when the title misses.
        return containsFolded(item.title, folded) || containsFolded(contentText(item), folded);
    });
}

QString SearchFilter::plainContentText(const KnowledgeItem& item)
{
    // Content without a preview becomes empty text, so such an item is still found by its title.
    return KnowledgeContentUtils::getContentPreview(item.content).value_or(QString());
}

} // namespace orvane
