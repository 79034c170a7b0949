#pragma once

#include <QObject>

namespace orvane::search {
Q_NAMESPACE

// What the global search looks through: activities while the activities
// section is shown, knowledge items otherwise.
enum class SearchContext { activities, knowledge };
Q_ENUM_NS(SearchContext)

} // namespace orvane::search
