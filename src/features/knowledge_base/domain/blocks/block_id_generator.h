#pragma once

#include <QString>

#include <functional>

namespace orvane {

// Where the reader and the editor take the ids of new blocks from. Injected
// so that tests get repeatable ids; the program hands in
// IdGenerator::newUuid (core/utils/id_generator.h), the one id source.
using BlockIdSource = std::function<QString()>;

} // namespace orvane
