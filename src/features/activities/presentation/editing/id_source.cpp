/*
 * Makes random UUID strings for record ids, without the surrounding braces.
 */
#include "features/activities/presentation/editing/id_source.h"

#include <QUuid>

namespace orvane {

QString randomUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace orvane
