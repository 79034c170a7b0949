#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"

#include "features/search/domain/search_texts.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace orvane {

// The global search's filter over the lists the state holders hold.
class SearchFilter {
public:
    // Shown for an empty query, in source order.
    static constexpr int kInitialCount = 20;
    // At most this many matches, the first ones in source order.
    static constexpr int kMaxMatches = 30;

    // The text of a knowledge item's content that a query is matched
    // against.
    using ContentText = std::function<QString(const KnowledgeItem&)>;

    // An empty query gives the first kInitialCount activities. Otherwise an
    // activity matches when its title or description contains the query,
    // case folded for every alphabet; blanks are not trimmed.
    static QList<Activity> filterActivities(const QList<Activity>& source, const QString& query);

    // Like filterActivities over the title and the plain text of the
    // content (its preview text, never its stored markup).
    static QList<KnowledgeItem> filterKnowledge(const QList<KnowledgeItem>& source,
                                                const QString& query,
                                                const ContentText& contentText = plainContentText);

    // The same match over texts read ahead (SearchTextSnapshot::texts):
    // `texts[i]` is what `source[i]` is matched by.
    template <typename T, typename Texts>
    static QList<T> filterByTexts(const QList<T>& source, const QString& query,
                                  const std::vector<std::shared_ptr<const Texts>>& texts);

    // The content's preview text; empty for content that cannot be read.
    static QString plainContentText(const KnowledgeItem& item);

    // Whether `text` contains `foldedQuery` when both are case folded.
    static bool containsFolded(const QString& text, const QString& foldedQuery);

private:
    // The first kInitialCount entries for an empty query, else the first
    // kMaxMatches for which matches(index, folded query) holds.
    template <typename T, typename Matches>
    static QList<T> filterWith(const QList<T>& source, const QString& query, Matches matches);
};

template <typename T, typename Matches>
QList<T> SearchFilter::filterWith(const QList<T>& source, const QString& query, Matches matches)
{
    if (query.isEmpty()) {
        return source.mid(0, kInitialCount);
    }
    const QString folded = query.toCaseFolded();
    QList<T> result;
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (matches(i, folded)) {
            result.append(source[i]);
            if (result.size() == kMaxMatches) {
                break;
            }
        }
    }
    return result;
}

template <typename T, typename Texts>
QList<T> SearchFilter::filterByTexts(const QList<T>& source, const QString& query,
                                     const std::vector<std::shared_ptr<const Texts>>& texts)
{
    // Texts of another list would match the wrong entries.
    if (!query.isEmpty() && static_cast<qsizetype>(texts.size()) != source.size()) {
        return {};
    }
    const FoldedQuery folded(query);
    return filterWith(source, query, [&texts, &folded](qsizetype i, const QString&) {
        return texts[static_cast<std::size_t>(i)]->matches(folded);
    });
}

} // namespace orvane
