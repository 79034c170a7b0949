#pragma once

#include <QString>

namespace orvane {

class Clock;

// The id of a knowledge item made in the editor: the clock's time in
// milliseconds since the epoch, as text. Kept apart because the block
// editor's headers name their own id source the same way.
QString newKnowledgeItemId(const Clock& clock);

} // namespace orvane
