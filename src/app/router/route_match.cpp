/*
 * Flattens a match into a map for the view. The "error" key is added only for an error match, so
 * its presence tells the two kinds apart.
 */
#include "app/router/route_match.h"

namespace orvane {

QVariantMap RouteMatch::toVariantMap() const
{
    QVariantMap map{
        {QStringLiteral("location"), location},
        {QStringLiteral("name"), name},
        {QStringLiteral("path"), path},
        {QStringLiteral("pathParameters"), pathParameters},
        {QStringLiteral("queryParameters"), queryParameters},
        {QStringLiteral("extra"), extra},
    };
    if (isError()) {
        map.insert(QStringLiteral("error"), error);
    }
    return map;
}

} // namespace orvane
