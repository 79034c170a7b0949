/*
 * Names a failure by its kind alone; the last return serves a value outside the three enumerators.
 */
#include "core/error/failure.h"

namespace orvane {

QString Failure::toString() const
{
    switch (m_kind) {
    case Kind::Database:
        return QStringLiteral("DatabaseFailure");
    case Kind::Cache:
        return QStringLiteral("CacheFailure");
    case Kind::Validation:
        return QStringLiteral("ValidationFailure");
    }
    return QStringLiteral("Failure");
}

} // namespace orvane
