#pragma once

#include <QString>

#include <functional>

namespace orvane {

// Gives the id of a new record; the app passes IdGenerator::newUuid, tests
// a counter, so they can name what is made.
using IdSource = std::function<QString()>;

} // namespace orvane
