/*
 * Makes random UUIDs as text without braces and offers that function as one shared generator
 * object.
 */
#include "features/knowledge_base/domain/blocks/block_id_generator.h"

#include <QUuid>

namespace orvane {

QString newRandomUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

const IdGenerator& randomUuidGenerator()
{
    static const IdGenerator generator = &newRandomUuid;
    return generator;
}

} // namespace orvane
