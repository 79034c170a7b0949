/*
 * Builds a fresh IdGenerator on the caller's clock for each new id.
 */
#include "new_knowledge_item_id.h"

#include "core/utils/id_generator.h"

namespace orvane {

QString newKnowledgeItemId(const Clock& clock)
{
    return IdGenerator(clock).newMillisecondId();
}

} // namespace orvane
