#pragma once

#include <QString>

#include <functional>

namespace orvane {

// Where new block and record ids come from. Injected so that tests get
// repeatable ids and so the program can hand in its shared id source.
using IdGenerator = std::function<QString()>;

// A random UUID version 4, lower case, without braces.
QString newRandomUuid();

// The generator used when none is given: newRandomUuid.
const IdGenerator& randomUuidGenerator();

} // namespace orvane
