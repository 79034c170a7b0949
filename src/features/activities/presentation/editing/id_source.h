#pragma once

#include <QString>

#include <functional>

namespace orvane {

// Gives the id of a new record. Injected so tests can name what they make.
using IdSource = std::function<QString()>;

// A random UUID version 4, lower case, without braces.
QString randomUuid();

} // namespace orvane
