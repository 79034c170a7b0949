#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"

#include <QList>
#include <QString>

#include <functional>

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

    // The content's preview text; empty for content that cannot be read.
    static QString plainContentText(const KnowledgeItem& item);

    // Whether `text` contains `foldedQuery` when both are case folded.
    static bool containsFolded(const QString& text, const QString& foldedQuery);
};

} // namespace orvane
