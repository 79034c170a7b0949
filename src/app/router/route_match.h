#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace orvane {

// One named route: a path whose segments starting with ":" are parameters
// ("/activities/:id"). acceptsExtra, when set, tells whether the route can
// build its page from an extra value; a refused value gives the error page.
struct RouteDefinition {
    QString path;
    QString name;
    std::function<bool(const QVariant& extra)> acceptsExtra;
};

// A location resolved against the routes. A location that matches no route,
// or whose extra value its route refuses, is an error match (no name) that
// the view shows as the error page.
struct RouteMatch {
    QString location; // the path part of the location, without query or fragment
    QString name;
    QString path; // the route's pattern
    QVariantMap pathParameters;
    QVariantMap queryParameters;
    QVariant extra;
    QString error;

    bool isError() const { return name.isEmpty(); }

    // For the view: "location", "name", "path", "pathParameters",
    // "queryParameters", "extra" and, on an error page, "error".
    QVariantMap toVariantMap() const;
};

} // namespace orvane
